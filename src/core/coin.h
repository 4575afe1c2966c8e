// A coin riding on the column; the boxer collects it on contact.
#pragma once

#include "engine/scene/component.h"

namespace core {

class BackToMaster;
class RunDisplay;

class Coin : public engine::Component {
 public:
  BackToMaster* effect = nullptr;  // the pickup sparkle, a child of the coin; may be null
  int id = 0;                      // the slot it rides at
  RunDisplay* display = nullptr;   // the run's HUD, set by the column that makes the coin; may be null
  // Collected by the boxer: sparkle, back to the spares, one gold, sound.
  void Dead();
};

}  // namespace core
