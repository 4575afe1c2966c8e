#include "scenes/scenes.h"

#include "engine/world.h"

namespace scenes {

// Each scene file adds its builder here as it lands.
void RegisterGameScenes(const MainSceneOptions& options) {
  engine::World::RegisterScene("Main", [options](engine::World& world) { BuildMainScene(world, options); });
}

}  // namespace scenes
