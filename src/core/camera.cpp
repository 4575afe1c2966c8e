/*
 * Sets the camera's size for the screen, shifts an object to bring its target into range, and
 * follows the player with a stepwise zoom. ScreenScale sets the orthographic size that
 * CameraFollow takes as its base on the first frame, so the scaling must come first.
 */
#include <algorithm>
#include <cmath>

#include "core/camera_control.h"
#include "core/camera_follow.h"
#include "core/screen_scale.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/time.h"
#include "engine/world.h"

namespace core {

// Falls back to the camera on its own object when there is no main camera.
void ScreenScale::Wake() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) camera = Object().GetComponent<engine::Camera>();
  if (!camera) return;
  const engine::Vec2 screen = engine::screen::Size();
  camera->SetOrthographicSize(SizeFor(screen.x, screen.y));
}

void CameraControl::Active() {
  startPoint = GetTransform().Position();
  if (!target) return;
  const float d = std::fabs(target->Position().y - startPoint.y);
  const engine::Camera* camera = engine::Camera::Main();
  const float s = camera ? camera->OrthographicSize() : 5;
  // With the object at y 0, the target at -4, a margin of 2 and size 5, the sum 6 exceeds 5, so
  // the object moves by 5 - 6 = -1 towards the target.
  if (d + offSet >= std::fabs(startPoint.y - s)) {
    const float k = startPoint.y > target->Position().y ? 1.0f : -1.0f;
    GetTransform().SetPosition({startPoint.x, startPoint.y + (s - (d + offSet)) * k, startPoint.z});
  }
}

// The hold time restarts even during a zoom, so repeated calls prolong it.
void CameraFollow::ZoomIn() {
  timeRefresh = 1.5f;
  if (stateCamera != 1) stateCamera = 1;
}

void CameraFollow::FirstFrame() {
  mainCamera = Object().GetComponent<engine::Camera>();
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
      // The zoom waits too while there is no target; a player found here is followed from the next
      // frame.
      return;
    }
    const engine::Vec3 t = target->Position();
    GetTransform().SetPosition({t.x, std::clamp(t.y, yMin, yMax), GetTransform().Position().z});
  }
  ZoomStep();
}

void CameraFollow::ZoomStep() {
  if (!mainCamera) return;
  float s = mainCamera->OrthographicSize();
  // With the default sizes and base 5, the zoom-in stops at 4.6 and the game-over zoom at 2.8.
  const float zoomed = baseSize - zoomSize;
  const float ended = baseSize - zoomSize - zoomSizeEnd;
  switch (stateCamera) {
    case 1:
      s = std::clamp(s - speedZoom, zoomed, baseSize);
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
    case 3:
      s = std::clamp(s - speedZoom, ended, baseSize);
      break;
    // Uses the lower bound `ended` so that a return from 2.8 climbs step by step instead of
    // jumping to 4.6.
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
