/*
 * Mirrors scene objects into a Box2D world and back, one step at a time. Physics copies transforms
 * and settings into bodies and fixtures, steps the world, writes the rigid bodies' new places back
 * to their transforms and then reports the triggers entered. Registering only adds to a list; the
 * sync functions make the Box2D objects when they are first needed. Contacts found during the step
 * wait in `begun` until Deliver, when the world is no longer locked and handlers may change it.
 */
#include "engine/physics/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Box2D cannot collide shapes thinner than its contact tolerance.
constexpr float kMinExtent = 0.005f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Relies on SyncCollider storing the collider's address in the user data of each fixture it makes.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool Related(const GameObject& a, const GameObject& b) {
  return &a == &b || a.GetTransform().IsChildOf(b.GetTransform()) || b.GetTransform().IsChildOf(a.GetTransform());
}

void SetShape(b2PolygonShape& box, const Collider2D::Shape& s) {
  box.SetAsBox(std::max(kMinExtent, s.halfSize.x), std::max(kMinExtent, s.halfSize.y), {s.center.x, s.center.y}, 0);
}

void SetShape(b2CircleShape& circle, const Collider2D::Shape& s) {
  circle.m_p.Set(s.center.x, s.center.y);
  circle.m_radius = std::max(kMinExtent, s.halfSize.x);
}

}  // namespace

// Box2D's world with our contact filter and a listener that only queues.
struct PhysicsSystem::Box2D final : b2ContactListener, b2ContactFilter {
  explicit Box2D(Vec2 gravity) : world({gravity.x, gravity.y}) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    begun.reserve(64);
  }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    // Box2D's own category and group rules still apply. The extra test covers sensors too, so a
    // trigger does not report colliders on its own object or on a related one.
    return b2ContactFilter::ShouldCollide(a, b) && !Related(ColliderOf(a)->Object(), ColliderOf(b)->Object());
  }

  // Runs inside b2World::Step: game code must not run here, so it queues.
  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Contacts between two solid colliders are resolved by Box2D but not reported to components.
    if (a->IsSensor() || b->IsSensor()) begun.emplace_back(ColliderOf(a), ColliderOf(b));
  }

  b2World world;
  std::vector<std::pair<Collider2D*, Collider2D*>> begun;
};

PhysicsSystem::PhysicsSystem(Vec2 gravity) : box2d_(std::make_unique<Box2D>(gravity)) {
  colliders_.reserve(64);
  bodies_.reserve(32);
}

PhysicsSystem::~PhysicsSystem() {
  // The bodies go with the b2World; the components must not touch them after.
  for (Collider2D* c : colliders_) {
    // With system_ null, Collider2D::Destroyed later skips Unregister on a system that is gone.
    c->system_ = nullptr;
    c->body_ = nullptr;
    c->fixture_ = nullptr;
  }
  for (Rigidbody2D* r : bodies_) {
    r->system_ = nullptr;
    r->body_ = nullptr;
  }
}

Vec2 PhysicsSystem::Gravity() const {
  const b2Vec2 g = box2d_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsSystem::SetGravity(Vec2 gravity) { box2d_->world.SetGravity({gravity.x, gravity.y}); }

// ---------------------------------------------------------------- registry

void PhysicsSystem::Register(Collider2D& c) { colliders_.push_back(&c); }

void PhysicsSystem::Unregister(Collider2D& c) {
  // The fixture's user data holds the collider's address, so it has to go before the collider
  // does.
  DropFixture(c);
  std::erase(colliders_, &c);
  // A contact queued in this frame must not reach a collider that is gone.
  std::erase_if(box2d_->begun, [&c](const auto& p) { return p.first == &c || p.second == &c; });
}

void PhysicsSystem::Register(Rigidbody2D& r) { bodies_.push_back(&r); }

void PhysicsSystem::Unregister(Rigidbody2D& r) {
  if (r.body_) {
    // Its colliders lose their fixtures with the body and get bodies of their
    // own at the next step.
    for (Collider2D* c : colliders_)
      if (c->body_ == r.body_) DropFixture(*c);
    // Comes after the loop, because DropFixture still needs the body to remove fixtures from it.
    box2d_->world.DestroyBody(r.body_);
    r.body_ = nullptr;
  }
  std::erase(bodies_, &r);
}

// A body made for this collider alone goes together with its fixture; a rigid body's body stays
// and loses just the fixture. Clearing all three fields lets SyncCollider build afresh.
void PhysicsSystem::DropFixture(Collider2D& c) {
  if (!c.fixture_) return;
  if (c.ownsBody_)
    box2d_->world.DestroyBody(c.body_);
  else
    c.body_->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  c.body_ = nullptr;
  c.ownsBody_ = false;
}

// ---------------------------------------------------------------- step

void PhysicsSystem::SyncBody(Rigidbody2D& r) {
  const bool active = r.IsActiveAndEnabled();
  const Transform& t = r.GetTransform();
  const Vec3 p = t.Position();
  const float rotation = t.Rotation();
  // The body is made at the first step in which the component is active; velocities set before
  // that become its starting velocities.
  if (!r.body_) {
    if (!active) return;
    b2BodyDef def;
    def.type = r.bodyType == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angle = rotation * kDegToRad;
    def.linearVelocity.Set(r.velocity_.x, r.velocity_.y);
    def.angularVelocity = r.angularVelocity_ * kDegToRad;
    def.gravityScale = r.gravityScale;
    def.fixedRotation = r.fixedRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    r.body_ = box2d_->world.CreateBody(&def);
    // Remembered so that a later step can tell a move made by other code from the simulation's own
    // result.
    r.writtenPosition_ = p;
    r.writtenRotation_ = rotation;
    return;
  }
  b2Body& body = *r.body_;
  bool teleport = false;
  if (active != body.IsEnabled()) {
    body.SetEnabled(active);
    teleport = active;  // it may have been moved while away
  }
  if (!active) return;
  const b2BodyType type = r.bodyType == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
  if (body.GetType() != type) body.SetType(type);
  if (body.GetGravityScale() != r.gravityScale) body.SetGravityScale(r.gravityScale);
  if (body.IsFixedRotation() != r.fixedRotation) body.SetFixedRotation(r.fixedRotation);
  // A transform that differs from the last written value was moved from outside, and the body must
  // follow. Written at x = 2 and then set to 5 by game code, it jumps to 5 before the step.
  // SetTransform does not wake a sleeping body, hence SetAwake.
  if (teleport || !(p == r.writtenPosition_) || rotation != r.writtenRotation_) {
    body.SetTransform({p.x, p.y}, rotation * kDegToRad);
    body.SetAwake(true);
  }
}

void PhysicsSystem::SyncCollider(Collider2D& c) {
  // Without a fixture its contacts end, so a trigger that is enabled again while overlapping
  // reports a new beginning.
  if (!c.IsActiveAndEnabled()) {
    DropFixture(c);
    return;
  }
  Rigidbody2D* rb = c.Object().GetComponent<Rigidbody2D>();
  // A rigid body that is disabled or has no body yet is no host; the collider then stands on a
  // body of its own.
  b2Body* host = rb && rb->body_ && rb->body_->IsEnabled() ? rb->body_ : nullptr;
  const Transform& t = c.GetTransform();
  Collider2D::Shape shape = c.ShapeAt(t.LossyScale());
  shape.trigger = c.isTrigger;
  // Rebuilt when it must change between its own body and a host, when the host is another body, or
  // when isTrigger flips, since that decides both the sensor flag and the type of an own body.
  if (c.fixture_ && (c.ownsBody_ != (host == nullptr) || (host && c.body_ != host) || shape.trigger != c.built_.trigger))
    DropFixture(c);

  if (!host) {
    const Vec3 p = t.Position();
    const float rotation = t.Rotation();
    if (!c.fixture_) {
      b2BodyDef def;
      // A trigger needs a dynamic body to meet bodies that are not dynamic.
      def.type = shape.trigger ? b2_dynamicBody : b2_staticBody;
      def.position.Set(p.x, p.y);
      def.angle = rotation * kDegToRad;
      // A trigger's own body is dynamic, so without this it would fall away from its object.
      def.gravityScale = 0;
      def.fixedRotation = true;
      def.allowSleep = false;  // a sleeping pair would stop updating its contact
      c.body_ = box2d_->world.CreateBody(&def);
      c.ownsBody_ = true;
    } else if (!(p == c.syncedPosition_) || rotation != c.syncedRotation_) {
      c.body_->SetTransform({p.x, p.y}, rotation * kDegToRad);
    }
    c.syncedPosition_ = p;
    c.syncedRotation_ = rotation;
  } else {
    c.body_ = host;
  }

  if (c.fixture_ && shape == c.built_) return;
  if (c.fixture_) {
    // Reshaped in place, so a contact that goes on is not begun again.
    b2Shape* s = c.fixture_->GetShape();
    // The casts hold because a collider's class fixes `circle`: a box's fixture never becomes a
    // circle's.
    if (shape.circle)
      SetShape(*static_cast<b2CircleShape*>(s), shape);
    else
      SetShape(*static_cast<b2PolygonShape*>(s), shape);
    // Box2D does not recompute mass when a shape is edited in place.
    if (c.body_->GetType() == b2_dynamicBody) c.body_->ResetMassData();
    c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());  // refreshes the broad phase
  } else {
    b2FixtureDef def;
    // CreateFixture clones the shape, so these locals need not outlive the call.
    b2PolygonShape box;
    b2CircleShape circle;
    if (shape.circle) {
      SetShape(circle, shape);
      def.shape = &circle;
    } else {
      SetShape(box, shape);
      def.shape = &box;
    }
    def.isSensor = shape.trigger;
    // Mass follows area on a dynamic body: a 2 by 3 box weighs 6.
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = c.body_->CreateFixture(&def);
  }
  c.built_ = shape;
}

void PhysicsSystem::Physics(World&, float dt) {
  // Bodies come first, since SyncCollider looks for a host that exists and is enabled.
  for (Rigidbody2D* r : bodies_) SyncBody(*r);
  for (Collider2D* c : colliders_) SyncCollider(*c);
  // A negative dt counts as 0, at which Box2D still updates contacts but moves nothing.
  box2d_->world.Step(std::max(0.0f, dt), kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* r : bodies_) {
    if (!r->body_ || !r->body_->IsEnabled()) continue;
    Transform& t = r->GetTransform();
    const b2Vec2 p = r->body_->GetPosition();
    // Box2D knows only x and y, so the object keeps its own z.
    t.SetPosition({p.x, p.y, t.Position().z});
    if (!r->fixedRotation) t.SetRotation(r->body_->GetAngle() / kDegToRad);
    // Read back from the transform instead of taken from the body, so the exact comparison in
    // SyncBody is not upset by rounding on the way.
    r->writtenPosition_ = t.Position();
    r->writtenRotation_ = t.Rotation();
  }
  Deliver();
}

namespace {

void Notify(Collider2D& self, Collider2D& other) {
  const auto& components = self.Object().Components();
  // A handler may add components; those hear from the next contact on.
  const std::size_t n = components.size();
  for (std::size_t i = 0; i < n && i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.IsActiveAndEnabled()) c.NotifyTriggerBegin(other);
  }
}

}  // namespace

void PhysicsSystem::Deliver() {
  auto& begun = box2d_->begun;
  // Counted before the handlers run, since Unregister can shrink the queue.
  lastContacts_ = begun.size();
  for (std::size_t i = 0; i < begun.size(); ++i) {
    const auto [a, b] = begun[i];
    Notify(*a, *b);
    Notify(*b, *a);
  }
  begun.clear();
}

}  // namespace engine
