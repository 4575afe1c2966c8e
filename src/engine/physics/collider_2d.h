// 2D colliders: a box or a circle on a scene object, placed by the object's
// world position, rotation and scale (a negative x scale mirrors the offset),
// solid or a trigger. A trigger reports the beginning of a contact with any
// other collider to the components of both objects
// (Component::TriggerBegin), carrying the other collider, and so its object
// and tag; see physics_system.h for when contacts are seen.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& other) : Component(other), offset(other.offset), isTrigger(other.isTrigger) {}
  ~Collider2D() override;

  Vec2 offset{};           // centre relative to the object's origin, in its own units
  bool isTrigger = false;  // reports contacts, pushes nothing

  // The rigid body this collider moves with (one on its own object), or null.
  Rigidbody2D* AttachedRigidbody() const;

  // The shape in its body's frame under the object's scale.
  struct Shape {
    bool circle = false;
    Vec2 center{};
    Vec2 halfSize{};  // box half extents; for a circle, x is the radius
    bool trigger = false;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  virtual Shape ShapeAt(Vec2 scale) const = 0;

 protected:
  void Wake() override;
  void Destroyed() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  b2Body* body_ = nullptr;        // the body its fixture hangs on
  b2Fixture* fixture_ = nullptr;  // null while inactive
  bool ownsBody_ = false;         // a body of its own (no rigid body on the object)
  Shape built_;
  Vec3 syncedPosition_{};
  float syncedRotation_ = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size, Vec2 offset = {}, bool isTrigger = false) : size(size) {
    this->offset = offset;
    this->isTrigger = isTrigger;
  }
  BoxCollider2D(const BoxCollider2D&) = default;
  Component* CloneTo(GameObject& target) const override;
  Shape ShapeAt(Vec2 scale) const override;

  Vec2 size{1, 1};  // full width and height, in the object's own units
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius, Vec2 offset = {}, bool isTrigger = false) : radius(radius) {
    this->offset = offset;
    this->isTrigger = isTrigger;
  }
  CircleCollider2D(const CircleCollider2D&) = default;
  Component* CloneTo(GameObject& target) const override;
  // The radius grows with the larger of the two scales.
  Shape ShapeAt(Vec2 scale) const override;

  float radius = 0.5f;
};

}  // namespace engine
