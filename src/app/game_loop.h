// The game's frame loop: the world with its systems in their running order,
// the first scene, then one frame after another, each stepped by the clock
// (or the fixed step), with the screenshots asked for, until the window
// closes, a quit signal comes or the asked number of frames is done.
#pragma once

#include "app/options.h"

namespace engine {
class Graphics;
class PlatformSession;
class World;
}  // namespace engine

namespace app {

// Registers the game's and the demonstration's scenes (Main with the bot
// when `options.autoplay`) and adds the game's systems to `world` in their
// running order, drawing with `graphics`: the world every run plays in.
void AssembleGame(const Options& options, engine::World& world, engine::Graphics& graphics);

// Registers the game's and the demonstration's scenes and runs the frames on
// `platform` (its screen open). Answers the exit status: 0, 1 when a
// screenshot could not be written, 2 when there is no scene of the first
// scene's name. The summary's "scene" and "frames" are set at the end. In the
// browser this never returns (engine::RunFrames).
int RunGameLoop(const Options& options, engine::PlatformSession& platform);

}  // namespace app
