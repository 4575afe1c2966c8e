/*
 * Clears the strike number on the current boxer, if there is one.
 */
#include "core/be_play_idle.h"

#include "core/player.h"

namespace core {

void BE_Play_Idle::OnStateEnter(engine::Animator&) {
  if (Player* boxer = Player::Instance()) boxer->attack = 0;
}

}  // namespace core
