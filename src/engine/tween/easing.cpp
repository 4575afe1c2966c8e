/*
 * Computes easing curves as closed formulas in one stateless function, clamping the time share
 * before it picks a curve.
 */
#include "engine/tween/easing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The usual overshoot of the back curves (about 10 %).
constexpr float kBack = 1.70158f;
constexpr float kPi = 3.14159265358979323846f;

}  // namespace

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Both halves give 0.5 at t = 0.5, so the curve has no jump.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(kPi * t);
    // At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088, so the value first moves
    // backwards.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
  }
  return t;
}

}  // namespace engine
