/*
 * Ties a collider's life to the world's PhysicsSystem and turns its size, offset and scale into a
 * shape in the body's frame. Wake registers it and Destroyed takes it out; in between, the system
 * calls ShapeAt for active colliders at each step.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

Collider2D::~Collider2D() = default;

Rigidbody2D* Collider2D::AttachedRigidbody() const { return Object().GetComponent<Rigidbody2D>(); }

void Collider2D::Wake() {
  system_ = GetWorld().GetSystem<PhysicsSystem>();
  if (!system_) {
    log::Error("Collider on \"" + Object().Name() +
               "\": the world has no PhysicsSystem, so it touches nothing; add one at start-up");
    return;
  }
  system_->Register(*this);
}

void Collider2D::Destroyed() {
  // Null when Wake found no system, or when the PhysicsSystem was destroyed first and cleared it.
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

Component* BoxCollider2D::CloneTo(GameObject& target) const { return &target.AddComponent<BoxCollider2D>(*this); }

Collider2D::Shape BoxCollider2D::ShapeAt(Vec2 scale) const {
  Shape s;
  s.center = {offset.x * scale.x, offset.y * scale.y};
  s.halfSize = {std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2};
  return s;
}

Component* CircleCollider2D::CloneTo(GameObject& target) const {
  return &target.AddComponent<CircleCollider2D>(*this);
}

Collider2D::Shape CircleCollider2D::ShapeAt(Vec2 scale) const {
  Shape s;
  s.circle = true;
  s.center = {offset.x * scale.x, offset.y * scale.y};
  // A circle cannot stretch: radius 0.5 at scale (2, -3) gives 0.5 * 3 = 1.5.
  s.halfSize = {std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)), 0};
  return s;
}

}  // namespace engine
