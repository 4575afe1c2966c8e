// The overlay every scene carries above its own interface (GameMasterUI): the
// fade backdrop, the message dialog, the bottom gift offer, the more-games
// panel on the left, the level panel, the promotion banner of our other games
// and the animator that pops the four panels. Build it after the scene's own
// canvas so that it lies in front; then register the scene's gift givers.
#pragma once

#include <vector>

#include "ui/common/another_game.h"

namespace engine {
class World;
}

namespace hud {
class GameMasterUI;
}

namespace scenes {

// The overlay on a canvas of its own, named "Overlay".
hud::GameMasterUI& BuildOverlay(engine::World& world);

// Our other games, shown by the banner and the more-games panel.
std::vector<hud::AnotherGame> OurOtherGames();

}  // namespace scenes
