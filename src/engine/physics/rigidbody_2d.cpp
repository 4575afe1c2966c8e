/*
 * Keeps the velocities in the component until a Box2D body exists, then reads them from that body.
 * Wake registers the component with the world's PhysicsSystem and Destroyed takes it out again.
 * Angular speeds are in degrees here and in radians in Box2D.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

// Reads through the getters, so a copy of a moving body starts at its present speed; system_ and
// body_ start null, and the copy registers on its own.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      bodyType(other.bodyType),
      gravityScale(other.gravityScale),
      fixedRotation(other.fixedRotation),
      velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

Rigidbody2D::~Rigidbody2D() = default;

Component* Rigidbody2D::CloneTo(GameObject& target) const { return &target.AddComponent<Rigidbody2D>(*this); }

void Rigidbody2D::Wake() {
  system_ = GetWorld().GetSystem<PhysicsSystem>();
  if (!system_) {
    log::Error("Rigid body on \"" + Object().Name() +
               "\": the world has no PhysicsSystem, so it never moves; add one at start-up");
    return;
  }
  system_->Register(*this);
}

void Rigidbody2D::Destroyed() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (!body_) return;
  body_->SetLinearVelocity({velocity.x, velocity.y});
  // A body left asleep would not be moved by the step.
  body_->SetAwake(true);
}

float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() / kDegToRad : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (!body_) return;
  // 90 degrees per second become about 1.57 radians per second.
  body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
  body_->SetAwake(true);
}

}  // namespace engine
