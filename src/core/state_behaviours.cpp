/*
 * Lets animation states act on the game as they are entered or left.
 */
#include "core/state_behaviours.h"

#include "core/game_state.h"
#include "core/player.h"
#include "engine/anim/animator.h"

namespace core {

void BE_ChangeState::OnStateEnter(engine::Animator&) {
  if (Enter) SetGameStatus(setStatus);
}

void BE_ChangeState::OnStateExit(engine::Animator&) {
  if (!Enter) SetGameStatus(setStatus);
}

// Clears the boxer's field rather than the animator's parameter, because Player::Tick copies the
// field into that parameter and would overwrite it.
void BE_Play_Idle::OnStateEnter(engine::Animator&) {
  if (Player* boxer = Player::Instance()) boxer->attack = 0;
}

void BE_Reset_Int_0::OnStateEnter(engine::Animator& animator) {
  animator.SetInteger(anim == Anim::attack ? "attack" : "dead", 0);
}

}  // namespace core
