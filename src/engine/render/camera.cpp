/*
 * Converts between world units and screen pixels and picks the camera through which the current
 * world is seen. Activation appends a camera to one list shared by all worlds, and deactivation or
 * destruction removes it, so list order decides when no tagged camera serves. Both point
 * conversions scale by PixelsPerUnit() and undo each other, up to rounding.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Active cameras in the order they became active.
std::vector<Camera*>& ActiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

void Forget(Camera* camera) { std::erase(ActiveCameras(), camera); }

}  // namespace

Camera* Camera::Main() {
  World* world = World::Current();
  if (!world) return nullptr;
  // A tagged object whose camera is absent or disabled falls through to the list.
  if (GameObject* tagged = world->FindWithTag("MainCamera"))
    if (Camera* camera = tagged->GetComponent<Camera>(); camera && camera->Enabled()) return camera;
  for (Camera* camera : ActiveCameras())
    if (&camera->GetWorld() == world && camera->IsActiveAndEnabled()) return camera;
  return nullptr;
}

int Camera::PixelWidth() { return screen::Width(); }
int Camera::PixelHeight() { return screen::Height(); }

float Camera::PixelsPerUnit() const {
  // A 720-pixel-high screen at size 5 gives 720 / 10 = 72; the floor keeps a zero size from
  // dividing by zero.
  return static_cast<float>(screen::Height()) / (2.0f * std::max(orthographicSize_, 1e-4f));
}

Vec2 Camera::HalfExtents() const {
  const float h = orthographicSize_;
  return {h * static_cast<float>(screen::Width()) / static_cast<float>(screen::Height()), h};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 eye = GetTransform().Position();
  const float ppu = PixelsPerUnit();
  return {static_cast<float>(screen::Width()) * 0.5f + (world.x - eye.x) * ppu,
          static_cast<float>(screen::Height()) * 0.5f - (world.y - eye.y) * ppu, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
  const Vec3 eye = GetTransform().Position();
  const float ppu = PixelsPerUnit();
  return {eye.x + (point.x - static_cast<float>(screen::Width()) * 0.5f) / ppu,
          eye.y - (point.y - static_cast<float>(screen::Height()) * 0.5f) / ppu, point.z};
}

Component* Camera::CloneTo(GameObject& target) const { return &target.AddComponent<Camera>(*this); }

void Camera::Activated() {
  auto& cameras = ActiveCameras();
  // A camera already listed keeps its place, so repeated activation neither duplicates nor
  // reorders it.
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}
void Camera::Deactivated() { Forget(this); }
// The list holds raw pointers, which must not outlive their cameras; erasing an absent one does
// nothing.
void Camera::Destroyed() { Forget(this); }

}  // namespace engine
