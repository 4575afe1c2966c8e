// The strike table records: which column slot each strike animation of the
// boxer hits. `AnimationInfo` and `AnimInfo` are catalogue records (they ride
// inside each target kind); `CreateInfoWeapon` is a designer record that no
// rule reads.
#pragma once

#include <string>
#include <vector>

#include "data/animation_info.h"

namespace core {

using data::AnimationInfo;
using data::AnimInfo;

struct CreateInfoWeapon {
  std::string name = "Stupid name";
  int index = 0;
  std::vector<AnimInfo> anim;
};

}  // namespace core
