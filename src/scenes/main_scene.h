// The gameplay scene "Main": the column, the boxer, the camera with the
// parallax background, and the HUD.
#pragma once

#include "engine/scene/world.h"

namespace scenes {

// How "Main" is built, from the command line.
struct MainSceneOptions {
  bool autoplay = false;  // the bot plays (--autoplay)
};

// Builds "Main" into `world`, whose scene is being loaded, with default options.
void BuildMainScene(engine::World& world);
// The builder of "Main" with `options`, for World::RegisterScene.
engine::SceneBuilder MainSceneBuilder(const MainSceneOptions& options);
// The effect templates the catalogue names, registered by name.
void RegisterMainTemplates();

}  // namespace scenes
