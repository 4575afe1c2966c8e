// Starting tweens (see tween_system.h for the rules every tween follows):
//
//   engine::tween::LocalScale(panel, {1.2f, 1.2f, 1}, 0.4f).SetEase(engine::Ease::OutBack);
//   engine::tween::LocalScale(panel, {1, 1, 1}, 0.3f).SetDelay(0.4f);
//   engine::tween::To(renderer, [&m] { return m.GetFloat("_Size"); },
//                     [&m](float v) { m.SetFloat("_Size", v); }, 2.5f, 0.4f);
//
// Each call reaches the current World's TweenSystem; without one it logs an
// error and answers a handle that does nothing.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

// Generic tween of a value of `target` read by `get` and written by `set`.
template <class V, class Get, class Set>
Tween To(const Tracked& target, Get get, Set set, V to, float duration) {
  TweenSystem* ts = TweenSystem::Find();
  return ts ? ts->To<V>(target, std::move(get), std::move(set), to, duration) : Tween();
}

// Generic tween with a fixed start value.
template <class V, class Set>
Tween FromTo(const Tracked& target, Set set, V from, V to, float duration) {
  TweenSystem* ts = TweenSystem::Find();
  return ts ? ts->FromTo<V>(target, std::move(set), from, to, duration) : Tween();
}

// The object's local scale, position and rotation (degrees).
Tween LocalScale(GameObject& object, Vec3 to, float duration);
Tween LocalPosition(GameObject& object, Vec3 to, float duration);
Tween LocalRotation(GameObject& object, float degrees, float duration);

// Kills every tween bound to `target` (an object or a component).
void Kill(const Tracked& target);

}  // namespace engine::tween
