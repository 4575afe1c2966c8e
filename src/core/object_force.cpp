/*
 * Launches a knocked-off piece and schedules its parking, which happens even when it has no body
 * to push.
 */
#include "core/object_force.h"

#include "core/object_manager.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/game_object.h"

namespace core {

void ObjectForce::Active() {
  body_ = Object().GetComponent<engine::Rigidbody2D>();
  if (body_) body_->SetVelocity(force);
  Invoke(&ObjectForce::Died, 0.5f);
}

void ObjectForce::Died() {
  // RemovalKind::Piece files the object in no spare list.
  if (ObjectManager* column = ObjectManager::Instance()) column->RemoveObj(Object(), RemovalKind::Piece);
}

}  // namespace core
