#include "scenes/scenes.h"

#include "engine/world.h"

namespace scenes {

// Each scene file adds its builder here as it lands.
void RegisterGameScenes(const MainSceneOptions& options) {
  engine::World::RegisterScene("Main", MainSceneBuilder(options));
}

}  // namespace scenes
