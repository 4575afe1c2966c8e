// An orthographic 2D camera: it looks down the z axis from its transform's
// position; its size is half the visible height in world units. Screen
// coordinates are pixels from the top-left, y down; world y is up.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  // The camera tagged "MainCamera", else the camera that became active first;
  // null when the current world has none.
  static Camera* Main();

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  // The drawn screen in pixels (engine::screen).
  static int PixelWidth();
  static int PixelHeight();
  // Screen pixels per world unit at this size.
  float PixelsPerUnit() const;

  // World point to screen pixels (z kept as given, for sorting).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Screen pixels to the world point on the plane z = `screen.z`.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Half the visible width and height in world units.
  Vec2 HalfExtents() const;

  Component* CloneTo(GameObject& target) const override;

 protected:
  void Activated() override;
  void Deactivated() override;
  void Destroyed() override;

 private:
  float orthographicSize_ = 5;
  Color background_{0.12f, 0.12f, 0.16f, 1};
};

}  // namespace engine
