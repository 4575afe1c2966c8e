// Coins on the column, and the effects that leave their owner for a while.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Rigidbody2D;
}

namespace core {

// An effect that detaches from its owner, plays, and returns to it.
class BackToMaster : public engine::Component {
 public:
  engine::Transform* master = nullptr;
  // Leaves the parent at its world place, unrotated, for `time` seconds.
  void Active(engine::Transform& trans, float time);
  // Back under `master` at its origin, inactive.
  void Dead();
};

// A coin riding on the column; `id` is its slot.
class Coin : public engine::Component {
 public:
  BackToMaster* effect = nullptr;  // the pickup sparkle, a child of the coin
  int id = 0;
  // Collected by the boxer: sparkle, back to the spares, one gold, sound.
  void Dead();
};

// A piece knocked off the column: flies with `force` and is parked after 0.5 s.
class ObjectForce : public engine::Component {
 public:
  engine::Vec2 force;
  void Active();
  void Died();

 private:
  engine::Rigidbody2D* body_ = nullptr;
};

}  // namespace core
