/*
 * Adapts transform properties to the generic To(): each function captures the object's transform
 * and binds the tween to the object's life.
 */
#include "engine/tween/tween.h"

namespace engine::tween {

Tween LocalScale(GameObject& object, Vec3 to, float duration) {
  Transform* t = &object.GetTransform();
  return To<Vec3>(object, [t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, to, duration);
}

Tween LocalPosition(GameObject& object, Vec3 to, float duration) {
  Transform* t = &object.GetTransform();
  return To<Vec3>(object, [t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, to, duration);
}

// Interpolates the plain number, not the shortest turn: from 350 to 10 degrees it passes 180
// halfway under a linear ease.
Tween LocalRotation(GameObject& object, float degrees, float duration) {
  Transform* t = &object.GetTransform();
  return To<float>(object, [t] { return t->LocalRotation(); }, [t](float v) { t->SetLocalRotation(v); }, degrees,
                   duration);
}

void Kill(const Tracked& target) {
  if (TweenSystem* ts = TweenSystem::Find()) ts->KillTweensOf(target);
}

}  // namespace engine::tween
