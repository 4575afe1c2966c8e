/*
 * Relays camera movement to the layers: the first frame subscribes to the camera's reporter and
 * collects the layers, and each reported movement then goes to every collected layer.
 */
#include "core/parallax_background.h"

#include <string>

#include "core/parallax_camera.h"
#include "core/parallax_layer.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace core {

void ParallaxBackground::FirstFrame() {
  if (!parallaxCamera)
    if (engine::Camera* main = engine::Camera::Main()) parallaxCamera = main->Object().GetComponent<ParallaxCamera>();
  if (parallaxCamera)
    parallaxCamera->onCameraTranslate.push_back([this](float dx, float dy) { Move(dx, dy); });
  SetLayers();
}

void ParallaxBackground::SetLayers() {
  parallaxLayers.clear();
  engine::Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    engine::GameObject& child = t.Child(i).Object();
    if (ParallaxLayer* layer = child.GetComponent<ParallaxLayer>()) {
      // The index counts children without a layer too: layer, plain, layer gives Layer-0 and
      // Layer-2.
      child.SetName("Layer-" + std::to_string(i));
      parallaxLayers.push_back(layer);
    }
  }
}

// Walks the children instead of parallaxLayers, so it also works before FirstFrame has filled that
// list.
void ParallaxBackground::SeenFrom(float left, float right) {
  engine::Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i)
    if (ParallaxLayer* layer = t.Child(i).Object().GetComponent<ParallaxLayer>()) layer->SeenFrom(left, right);
}

void ParallaxBackground::Move(float deltaX, float deltaY) {
  for (ParallaxLayer* layer : parallaxLayers) layer->Move(deltaX, deltaY);
}

}  // namespace core
