// Holds back presses from an element and everything under it until a moment
// of game time. A panel that pops open takes no press while it grows, so a
// tap the player aimed at the game a moment earlier never lands on one of its
// buttons; a press held back goes to whatever lies behind the element.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/time.h"

namespace engine::ui {

class PressGate : public Component {
 public:
  // Scaled game time from which presses get through.
  double opensAt = 0;

  // Holds presses back for `seconds` from now.
  void HoldFor(float seconds) { opensAt = time::Now() + static_cast<double>(seconds); }
  bool IsOpen() const { return time::Now() >= opensAt; }
};

}  // namespace engine::ui
