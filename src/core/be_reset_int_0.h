// A behaviour on an animation state: entering it, the animator's integer
// "attack" or "dead" becomes 0.
#pragma once

#include "engine/anim/state_behaviour.h"

namespace core {

class BE_Reset_Int_0 : public engine::StateBehaviour {
 public:
  enum class Anim { attack = 0, dead = 1 };
  explicit BE_Reset_Int_0(Anim which) : anim(which) {}
  Anim anim;  // which integer is cleared
  void OnStateEnter(engine::Animator& animator) override;
};

}  // namespace core
