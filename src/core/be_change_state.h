// A behaviour on an animation state that sets the game status when the state
// is entered (Enter) or left (!Enter): the resume countdown hands play back.
#pragma once

#include "core/gmcore.h"
#include "engine/anim/state_behaviour.h"

namespace core {

class BE_ChangeState : public engine::StateBehaviour {
 public:
  BE_ChangeState(GMCORE::GameStatus status, bool enter = true) : setStatus(status), Enter(enter) {}
  GMCORE::GameStatus setStatus;
  bool Enter = true;  // true: on entering the state; false: on leaving it
  void OnStateEnter(engine::Animator&) override;
  void OnStateExit(engine::Animator&) override;
};

}  // namespace core
