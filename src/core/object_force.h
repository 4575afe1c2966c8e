// A piece knocked off the column: it flies with `force` and is parked after
// half a second.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"

namespace engine {
class Rigidbody2D;
}

namespace core {

class ObjectForce : public engine::Component {
 public:
  engine::Vec2 force;
  // Sets the body's velocity to `force`; Died runs 0.5 s later.
  void Active();
  // Parks the piece with the column (ObjectManager::RemoveObj, RemovalKind::Piece).
  void Died();

 private:
  engine::Rigidbody2D* body_ = nullptr;
};

}  // namespace core
