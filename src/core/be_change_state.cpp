/*
 * Enter picks which of the two hooks sets the status; the other does nothing.
 */
#include "core/be_change_state.h"

#include "core/game_state.h"

namespace core {

void BE_ChangeState::OnStateEnter(engine::Animator&) {
  if (Enter) SetGameStatus(setStatus);
}

void BE_ChangeState::OnStateExit(engine::Animator&) {
  if (!Enter) SetGameStatus(setStatus);
}

}  // namespace core
