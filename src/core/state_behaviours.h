// Behaviours on animation states: the resume countdown hands play back, the
// boxer's idle clears his strike number, and states reset an integer
// parameter of their animator.
#pragma once

#include "core/gmcore.h"
#include "engine/anim/state_behaviour.h"

namespace core {

// Sets the game status when the state is entered (Enter) or left (!Enter).
class BE_ChangeState : public engine::StateBehaviour {
 public:
  BE_ChangeState(GMCORE::GameStatus status, bool enter = true) : setStatus(status), Enter(enter) {}
  GMCORE::GameStatus setStatus;
  bool Enter = true;
  void OnStateEnter(engine::Animator&) override;
  void OnStateExit(engine::Animator&) override;
};

// Entering the state: the boxer's strike number goes back to 0.
class BE_Play_Idle : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::Animator&) override;
};

// Entering the state: the animator's integer "attack" or "dead" becomes 0.
class BE_Reset_Int_0 : public engine::StateBehaviour {
 public:
  enum class Anim { attack = 0, dead = 1 };
  explicit BE_Reset_Int_0(Anim which) : anim(which) {}
  Anim anim;
  void OnStateEnter(engine::Animator& animator) override;
};

}  // namespace core
