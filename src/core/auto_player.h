// A bot that plays runs for demos and soak tests (--autoplay). It taps like
// a person would, a few times a second through the real input road, and
// reads the column to pick the side where no weapon will reach the boxer
// after the strike. The random policy taps either side blindly.
#pragma once

#include <vector>

#include "engine/component.h"

namespace core {

class ObjectManager;

class AutoPlayer : public engine::Component {
 public:
  enum class Policy { Safe, Random };
  Policy policy = Policy::Safe;
  float interval = 0.26f;      // seconds between relaxed taps, on average
  float fastInterval = 0.12f;  // seconds between taps when the bar is nearly empty
  float jitter = 0.04f;        // ± this much, uniformly
  int taps = 0;

  // The side to strike from, -1 left or +1 right: the one where the most of
  // the strikes the boxer may throw are safe, the current side on a tie; 0
  // when no strike is safe on either side. `danger` lists the slots at which
  // a weapon on the boxer's side touches him.
  static int SafeSide(const ObjectManager& column, const std::vector<int>& danger, int currentSide);
  // Slots at which a weapon reaches the boxer, from the colliders' shapes.
  static std::vector<int> DangerSlots(const ObjectManager& column);

 protected:
  void Tick() override;

 private:
  float wait_ = 0.5f;  // a moment before the first tap
  std::vector<int> danger_;
};

}  // namespace core
