#include "scenes/scenes.h"

#include "scenes/gallery.h"

namespace scenes {

// Each scene file adds its builder here as it lands.
void RegisterGameScenes() {
  RegisterGallery();
}

}  // namespace scenes
