/*
 * Zeroes one animator integer: "attack" for Anim::attack, otherwise "dead".
 */
#include "core/be_reset_int_0.h"

#include "engine/anim/animator.h"

namespace core {

void BE_Reset_Int_0::OnStateEnter(engine::Animator& animator) {
  animator.SetInteger(anim == Anim::attack ? "attack" : "dead", 0);
}

}  // namespace core
