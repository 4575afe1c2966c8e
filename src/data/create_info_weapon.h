// A designer record of a weapon's strike table; no rule of the game reads it.
#pragma once

#include <string>
#include <vector>

#include "data/animation_info.h"

namespace data {

struct CreateInfoWeapon {
  std::string name = "Stupid name";
  int index = 0;
  std::vector<AnimInfo> anim;  // entry n - 1 belongs to strike animation n
};

}  // namespace data
