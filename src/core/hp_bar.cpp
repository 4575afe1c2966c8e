/*
 * Keeps the attack bar's numbers and its widget in step.
 */
#include "core/hp_bar.h"

#include "core/bar_script.h"

namespace core {

void HPbar::CurrentVal(float value) {
  // With maxVal 100, 130 becomes 100 and -5 becomes 0.
  currentVal = std::clamp(value, 0.0f, maxVal);
  if (bar) bar->Value(currentVal);
}

void HPbar::MaxVal(float value) {
  maxVal = value;
  if (bar) bar->MaxValue(value);
}

void HPbar::Initialize(float health) {
  maxVal = currentVal = health;
  MaxVal(health);
  CurrentVal(health);
}

}  // namespace core
