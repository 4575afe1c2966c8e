/*
 * Moves the camera with the player and steps its zoom once per frame in LateTick. The public calls
 * only set the state and the hold time; ZoomStep does the resizing, always between bounds derived
 * from the base size taken in FirstFrame.
 */
#include "core/camera_follow.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace core {

void CameraFollow::ZoomIn() {
  timeRefresh = 1.5f;
  if (stateCamera != 1) stateCamera = 1;
}

void CameraFollow::FirstFrame() {
  mainCamera = Object().GetComponent<engine::Camera>();
  // Whatever sets the camera's normal size must have run by now, as every zoom returns to this
  // value.
  baseSize = mainCamera ? mainCamera->OrthographicSize() : baseSize;
  engine::GameObject* player = GetWorld().FindWithTag("Player");
  target = player ? &player->GetTransform() : nullptr;
  stateCamera = 0;
  follow1 = true;
  timeRefresh = 0;
}

void CameraFollow::LateTick() {
  if (follow1) {
    if (!target) {
      if (engine::GameObject* player = GetWorld().FindWithTag("Player")) target = &player->GetTransform();
      return;
    }
    const engine::Vec3 t = target->Position();
    // std::clamp needs yMin to be no greater than yMax.
    GetTransform().SetPosition({t.x, std::clamp(t.y, yMin, yMax), GetTransform().Position().z});
  }
  ZoomStep();
}

// Without a camera on this object the zoom does nothing, though following still works.
void CameraFollow::ZoomStep() {
  if (!mainCamera) return;
  float s = mainCamera->OrthographicSize();
  const float zoomed = baseSize - zoomSize;
  const float ended = baseSize - zoomSize - zoomSizeEnd;
  switch (stateCamera) {
    case 1:
      s = std::clamp(s - speedZoom, zoomed, baseSize);
      // Exact comparison works because std::clamp returns the bound itself once it is reached;
      // only then does the hold time run down.
      if (s == zoomed) {
        timeRefresh -= engine::time::Delta();
        if (timeRefresh <= 0) stateCamera = 2;
      }
      break;
    case 2:
      if (s == baseSize)
        stateCamera = 0;
      else
        s = std::clamp(s + speedZoom, zoomed, baseSize);
      break;
    // Has no exit of its own: the view stays at `ended` until ResetCamera or ZoomIn changes the
    // state.
    case 3:
      s = std::clamp(s - speedZoom, ended, baseSize);
      break;
    case 4:
      if (s == baseSize)
        stateCamera = 0;
      else
        s = std::clamp(s + speedZoom, ended, baseSize);
      break;
    default:
      break;
  }
  mainCamera->SetOrthographicSize(s);
}

}  // namespace core
