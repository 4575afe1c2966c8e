/*
 * Ties each scene name to the function that builds it; only the builder of "Main" is made from the
 * options.
 */
#include "scenes/scenes.h"

#include "engine/scene/world.h"
#include "scenes/dressing_room.h"
#include "scenes/menu_scene.h"

namespace scenes {

void RegisterGameScenes(const MainSceneOptions& options) {
  engine::World::RegisterScene("Menu", BuildMenuScene);
  engine::World::RegisterScene("Main", MainSceneBuilder(options));
  engine::World::RegisterScene("Menu_Characters", BuildDressingRoom);
}

}  // namespace scenes
