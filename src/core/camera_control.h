// Raises or lowers its object once, when the column has been built, so that
// its target sits within the camera's view with a margin.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace core {

class CameraControl : public engine::Component {
 public:
  engine::Vec3 startPoint;
  engine::Transform* target = nullptr;  // the reference point
  float offSet = 0;                     // margin added to the distance to the target

  void Active();
};

}  // namespace core
