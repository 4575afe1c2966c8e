/*
 * Turns a step number into a blur size and a tint and writes both to the material; it keeps no
 * state, so steps may be written in any order.
 */
#include "ui/common/blur_steps.h"

#include <algorithm>

namespace hud {
namespace {

engine::Color Blend(engine::Color from, engine::Color to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void ApplyBlurStep(engine::Material& material, bool fadeIn, int step) {
  const engine::Color white = engine::Color::White();
  const engine::Color grey{kBlurGrey, kBlurGrey, kBlurGrey, 1};
  // Counted in quarter steps so that 0 and the full blur (2.5) are met exactly.
  const float size = 0.25f * static_cast<float>(fadeIn ? step : kBlurSteps - 1 - step);
  // Step 0 already blends a tenth; step 9 reaches 1, and step 10 gives 1.1, which Blend limits to
  // 1.
  const float t = 0.1f * static_cast<float>(step + 1);
  material.SetFloat("_Size", std::clamp(size, 0.0f, engine::kFullBlur));
  material.SetColor("_Color", fadeIn ? Blend(white, grey, t) : Blend(grey, white, t));
}

}  // namespace hud
