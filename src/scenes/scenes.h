// Registers the builders of every scene of the game with the World.
#pragma once

namespace scenes {

void RegisterGameScenes();

}  // namespace scenes
