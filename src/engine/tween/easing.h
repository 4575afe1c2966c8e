// Easing curves for tweens: each maps the share of a tween's time that has
// passed (0 to 1) to the share of the way its value has gone. Every curve
// starts at 0 and ends at 1; the "back" curves overshoot in between.
#pragma once

namespace engine {

enum class Ease {
  Linear,     // the default
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InOutSine,
  InBack,     // pulls back below 0 before going
  OutBack,    // overshoots past 1 and settles: a pop
};

// The curve's value at `t`; t is clamped to 0 .. 1.
float ApplyEase(Ease ease, float t);

}  // namespace engine
