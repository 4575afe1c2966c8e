#include "scenes/scenes.h"

#include "scenes/gallery.h"
#include "scenes/kit_scene.h"
#include "scenes/main_scene.h"

#include "engine/world.h"

namespace scenes {

// Each scene file adds its builder here as it lands.
void RegisterGameScenes() {
  RegisterGallery();
  RegisterKit();
  engine::World::RegisterScene("Main", BuildMainScene);
}

}  // namespace scenes
