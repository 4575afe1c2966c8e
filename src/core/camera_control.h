// Raises or lowers its object once, when the column has been built, so that
// its target sits within the camera's view with a margin.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"

namespace core {

class CameraControl : public engine::Component {
 public:
  engine::Vec3 startPoint;              // where the object stood when Active ran
  engine::Transform* target = nullptr;  // the reference point; set by the scene builder
  float offSet = 0;                     // margin added to the distance to the target

  // Moves the object so that the target is in view with the margin (the column calls it once built).
  void Active();
};

}  // namespace core
