#include "core/bar_script.h"

#include <cstdio>

#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace core {

void BarScript::Value(float value) {
  currentValue = value;
  fillAmount = Map(value, 0, maxValue_, 0, 1);
}

void BarScript::FirstFrame() {
  if (lerpColor && content) content->color = fullColor;
  // The trail takes its colour once the bar first drains; it lies hidden
  // under the full fill until then.
  if (content2) content2->color = remainColor;
  // The fill turns red when low: that look is made ahead.
  if (content) content->mayTint = {fullColor, lowColor};
}

void BarScript::HandleBar() {
  if (!content) return;
  const float dt = engine::time::Delta();
  if (content->fillAmount != fillAmount) {
    content->fillAmount = engine::Lerp(content->fillAmount, fillAmount, dt * lerpSpeed);
    if (content2) {
      content2->fillAmount = engine::Lerp(content2->fillAmount, fillAmount, dt * 0.3f * lerpSpeed);
      content2->color = remainColor;
    }
  }
  content->color = fillAmount > 0.3f ? fullColor : lowColor;
  // The text is rebuilt only when the numbers change, so a steady bar
  // allocates nothing.
  if (textFill && (currentValue != shownValue_ || maxValue_ != shownMax_)) {
    shownValue_ = currentValue;
    shownMax_ = maxValue_;
    char text[64];
    std::snprintf(text, sizeof text, "%g/%g", static_cast<double>(currentValue), static_cast<double>(maxValue_));
    textFill->SetText(text);
  }
}

}  // namespace core
