// The attack bar's value holder, owned and written by the boxer; it forwards
// every write to the on-screen widget (BarScript).
#pragma once

#include <algorithm>

namespace core {

class BarScript;

class HPbar {
 public:
  BarScript* bar = nullptr;  // the widget, set by the scene builder; null: nothing is shown
  float maxVal = 100;
  float currentVal = 100;    // 0 … maxVal

  // The value held.
  float CurrentVal() const { return currentVal; }
  // Stores the value clamped to 0 .. maxVal and shows it.
  void CurrentVal(float value);
  // The full value.
  float MaxVal() const { return maxVal; }
  // Sets the full value and shows it as the widget's maximum.
  void MaxVal(float value);
  // Full at `health`: both values become `health` and the widget shows them.
  void Initialize(float health);
};

}  // namespace core
