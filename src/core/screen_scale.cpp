/*
 * Sets the orthographic size once on waking, falling back to a camera on this object; with the
 * default fields a 720 x 1600 screen gets 6.25.
 */
#include "core/screen_scale.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"

namespace core {

void ScreenScale::Wake() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) camera = Object().GetComponent<engine::Camera>();
  if (!camera) return;
  const engine::Vec2 screen = engine::screen::Size();
  camera->SetOrthographicSize(SizeFor(screen.x, screen.y));
}

}  // namespace core
