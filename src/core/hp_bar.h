// The attack bar's value holder, owned and written by the boxer; it forwards
// every write to the on-screen widget (BarScript).
#pragma once

#include <algorithm>

namespace core {

class BarScript;

class HPbar {
 public:
  BarScript* bar = nullptr;
  float maxVal = 100;
  float currentVal = 100;

  float CurrentVal() const { return currentVal; }
  // Stores the value clamped to 0 .. maxVal and shows it.
  void CurrentVal(float value);
  float MaxVal() const { return maxVal; }
  void MaxVal(float value);
  void Initialize(float health);
};

}  // namespace core
