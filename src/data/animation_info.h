// The strike table of a target kind: which column slot each strike animation
// of the boxer hits. Designer data, read-only at run time.
#pragma once

#include <string>
#include <vector>

namespace data {

struct AnimInfo {
  int hitTo = 0;  // column slot the strike hits (0: the lowest piece)
};

struct AnimationInfo {
  std::string name = "Stupid name";
  std::vector<AnimInfo> anim;  // entry n - 1 belongs to strike animation n
};

}  // namespace data
