// A behaviour on the boxer's idle state: entering it, the boxer's strike
// number goes back to 0.
#pragma once

#include "engine/anim/state_behaviour.h"

namespace core {

class BE_Play_Idle : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::Animator&) override;
};

}  // namespace core
