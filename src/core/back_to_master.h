// An effect that leaves its owner for a while: it detaches at its world
// place, plays, and returns under its owner inactive (the coin's sparkle).
#pragma once

#include "engine/scene/component.h"

namespace core {

class BackToMaster : public engine::Component {
 public:
  engine::Transform* master = nullptr;  // where the effect returns; null until the first Active
  // Leaves the parent at its world place, unrotated, for `time` seconds.
  void Active(engine::Transform& trans, float time);
  // Back under `master` at its origin, inactive.
  void Dead();
};

}  // namespace core
