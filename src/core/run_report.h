// Keeps the run's facts for the --summary line up to date: scene, status,
// strikes, score, coins picked up, gold, the target kind, the boxer's state
// and whether the attack bar on screen is full. Writes only what changed, so a
// steady frame allocates nothing. In the browser it also keeps the phone's
// screen on while a run is on (ready or played; not while it is paused or
// over, nor once the scene is gone).
#pragma once

#include "engine/scene/component.h"

namespace core {

class RunDisplay;

class RunReport : public engine::Component {
 public:
  const RunDisplay* display = nullptr;  // the run's HUD, for score and coins; set by the scene builder

 protected:
  void LateTick() override;
  void FirstFrame() override { LateTick(); }
  void Destroyed() override;

 private:
  int status_ = -1, strikes_ = -1, score_ = -1, coins_ = -1, gold_ = -1, boxer_ = -1, barFull_ = -1;
  const void* kind_ = nullptr;
};

}  // namespace core
