// A 2D rigid body: its object is moved by the physics step (velocity,
// gravity, pushes of solid colliders) and the object's transform follows the
// body after each step. A position set on the object by game code moves the
// body there at the next step, keeping its velocity. Colliders on the same
// object move with it.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"

class b2Body;

namespace engine {

class PhysicsSystem;

enum class BodyType {
  Dynamic,    // moved by velocity, gravity and contacts
  Kinematic,  // moved by its velocity only, pushes dynamic bodies
};

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;
  Component* CloneTo(GameObject& target) const override;

  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1;      // times the world's gravity (zero unless set)
  bool fixedRotation = false;  // contacts never turn it

  // Linear velocity in world units per second; set before the first step, it
  // applies when the body joins the simulation.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Turning speed in degrees per second (counter-clockwise).
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

 protected:
  void Wake() override;
  void Destroyed() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  b2Body* body_ = nullptr;
  Vec2 velocity_{};        // kept while no body exists
  float angularVelocity_ = 0;
  Vec3 writtenPosition_{};  // the transform as the last step left it
  float writtenRotation_ = 0;
};

}  // namespace engine
