/*
 * Gathers the demonstration scenes' registrations so that one call covers both.
 */
#include "demo/demo_scenes.h"

#include "demo/gallery.h"
#include "demo/kit_scene.h"

namespace demo {

void RegisterDemoScenes() {
  RegisterGallery();
  RegisterKit();
}

}  // namespace demo
