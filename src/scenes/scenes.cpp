#include "scenes/scenes.h"

#include "scenes/gallery.h"
#include "scenes/kit_scene.h"

namespace scenes {

// Each scene file adds its builder here as it lands.
void RegisterGameScenes() {
  RegisterGallery();
  RegisterKit();
}

}  // namespace scenes
