// The player's profile: the root of the save file. A new profile has every
// number 0 and empty owned lists; `MyData.Init()` makes it the fresh profile a
// first start begins with.
#pragma once

#include "data/my_achievement.h"
#include "data/my_data.h"

namespace data {

struct PlayInfo {
  data::MyData MyData;         // possessions and progress
  data::MyAchievement MyAchi;  // statistics

  // A new profile after `MyData.Init()`: what a first start or a damaged file gives.
  static PlayInfo Fresh() {
    PlayInfo profile;
    profile.MyData.Init();
    return profile;
  }

  friend bool operator==(const PlayInfo&, const PlayInfo&) = default;
};

}  // namespace data
