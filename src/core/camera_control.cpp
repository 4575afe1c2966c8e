/*
 * Shifts its object vertically so that the distance to the target plus the margin equals the
 * camera's orthographic size.
 */
#include "core/camera_control.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace core {

void CameraControl::Active() {
  startPoint = GetTransform().Position();
  if (!target) return;
  const float d = std::fabs(target->Position().y - startPoint.y);
  const engine::Camera* camera = engine::Camera::Main();
  const float s = camera ? camera->OrthographicSize() : 5;
  if (d + offSet >= std::fabs(startPoint.y - s)) {
    // `k` is 1 with the target below and -1 with it above, so an excess always moves the object
    // towards it.
    const float k = startPoint.y > target->Position().y ? 1.0f : -1.0f;
    GetTransform().SetPosition({startPoint.x, startPoint.y + (s - (d + offSet)) * k, startPoint.z});
  }
}

}  // namespace core
