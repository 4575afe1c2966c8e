// Registers the builders of every scene of the game with the World.
#pragma once

#include "scenes/main_scene.h"

namespace scenes {

// Registers "Main" (built with `options`) and the game's other scenes.
void RegisterGameScenes(const MainSceneOptions& options = {});

}  // namespace scenes
