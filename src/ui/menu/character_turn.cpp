/*
 * Mirrors the object by negating its x scale, each turn scheduling the next; interval must exceed
 * turnSeconds, or a turn starts from a half-finished scale.
 */
#include "ui/menu/character_turn.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace menu {

void CharacterTurn::FirstFrame() { Invoke(&CharacterTurn::Turn, interval); }

void CharacterTurn::Turn() {
  const engine::Vec3 s = GetTransform().LocalScale();
  engine::tween::LocalScale(Object(), {-s.x, s.y, s.z}, turnSeconds);
  Invoke(&CharacterTurn::Turn, interval);
}

}  // namespace menu
