// 2D physics on Box2D, run in the World's Physics phase (system.h).
//
// Each step, in order:
//   1. Rigid bodies join, leave (object inactive or component disabled) or
//      follow a position that game code set on their object.
//   2. Colliders follow their objects: a position, rotation or scale set on an
//      object since the last step is seen now. Colliders of inactive objects
//      (or disabled colliders) leave the simulation and lose their contacts;
//      when they come back, an overlap they meet begins a new contact.
//   3. The Box2D world steps (also at dt = 0, which finds contacts and moves
//      nothing).
//   4. Rigid bodies write their place back to their objects' transforms.
//   5. Trigger contacts that began in the step are reported, after the step
//      and never from inside Box2D: first to the components of one object,
//      then to those of the other. A contact begins once and not again while
//      the two stay overlapped.
//
// How colliders without a rigid body are simulated: Box2D only tests pairs in
// which one body is dynamic, so a trigger collider without a rigid body gets
// a body of its own that is dynamic with no gravity, fixed rotation and no
// sleep; its fixture is a sensor and never pushes, and its place is set from
// the transform before every step (so two such triggers - the boxer and a
// weapon - meet). A solid collider without a rigid body is a static body, also
// placed from its transform. Objects never touch themselves or their own
// parents and children.
#pragma once

#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/scene/system.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsSystem : public System {
 public:
  explicit PhysicsSystem(Vec2 gravity = {0, 0});
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);

  // Number of trigger contacts that began in the last step (diagnostics).
  std::size_t LastStepContactCount() const { return lastContacts_; }

  void Physics(World& world, float dt) override;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Box2D;

  void Register(Collider2D& c);
  void Unregister(Collider2D& c);
  void Register(Rigidbody2D& r);
  void Unregister(Rigidbody2D& r);
  void SyncBody(Rigidbody2D& r);
  void SyncCollider(Collider2D& c);
  void DropFixture(Collider2D& c);
  void Deliver();

  std::unique_ptr<Box2D> box2d_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::size_t lastContacts_ = 0;
};

}  // namespace engine
