/*
 * Sends listeners the last reported position minus the current one, so moving from x 3 to 5
 * reports -2.
 */
#include "core/parallax_camera.h"

namespace core {

void ParallaxCamera::FirstFrame() {
  const engine::Vec3 p = GetTransform().Position();
  oldPositionX = p.x;
  oldPositionY = p.y + tilt;
}

void ParallaxCamera::Tick() {
  const engine::Vec3 p = GetTransform().Position();
  if (p.x == oldPositionX && p.y + tilt == oldPositionY) return;
  for (const Listener& listener : onCameraTranslate) listener(oldPositionX - p.x, oldPositionY - (p.y + tilt));
  oldPositionX = p.x;
  oldPositionY = p.y + tilt;
  // Changed after oldPositionY is stored, so the next frame reports deltaY -2 even from a still
  // camera.
  if (tilt == 0) tilt = 2;
}

}  // namespace core
