// The attack bar on screen: the main fill eases towards the boxer's value, a
// trailing fill follows at three tenths of the speed, and the main fill turns
// `lowColor` once the target is at 30 % or less.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace core {

class BarScript : public engine::Component {
 public:
  float fillAmount = 1;          // target fill, 0 … 1
  float lerpSpeed = 8;           // fraction of the way to the target per second
  engine::ui::Label* textFill = nullptr;   // optional: "value/max"
  engine::ui::Image* content = nullptr;    // the main fill
  engine::ui::Image* content2 = nullptr;   // optional trailing fill
  engine::Color fullColor{0.38f, 0.84f, 0.3f, 1};   // the main fill above 30 %
  engine::Color lowColor{0.93f, 0.27f, 0.2f, 1};    // the main fill at 30 % or less
  engine::Color remainColor{1, 0.83f, 0.32f, 1};    // the trailing fill
  bool lerpColor = true;
  float currentValue = 0;

  float MaxValue() const { return maxValue_; }
  void MaxValue(float value) { maxValue_ = value; }
  // Shows `value` of MaxValue.
  void Value(float value);
  // (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin, unclamped.
  static float Map(float value, float inMin, float inMax, float outMin, float outMax) {
    return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
  }

 protected:
  void FirstFrame() override;
  void Tick() override { HandleBar(); }

 private:
  void HandleBar();
  float maxValue_ = 100;
  float shownValue_ = -1, shownMax_ = -1;  // what textFill shows
};

}  // namespace core
