// Keeps the menu's facts for the --summary line up to date: the balances and
// the best score as the menu shows them, the daily step on offer (-1 when
// none) and the level of each upgrade track. Writes only what changed.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace menu {

class UIDailyReward;

class MenuReport : public engine::Component {
 public:
  UIDailyReward* reward = nullptr;  // the daily reward panel of the menu

 protected:
  void FirstFrame() override { LateTick(); }
  void LateTick() override;

 private:
  std::string gold_, video_, high_;
  int offered_ = -2, timer_ = -1, body_ = -1;
};

}  // namespace menu
