// The stepped blur shared by BlurPanel and the tutorial: eleven steps of the
// material's "_Size" from 0 to 2.5 (or back), the tint blended from white to
// grey (or back) a tenth further at each step; the callers wait between steps.
#pragma once

#include "engine/render/material.h"

namespace hud {

inline constexpr int kBlurSteps = 11;
// The grey of the tint at full blur.
inline constexpr float kBlurGrey = 0.5471698f;

// Writes step `step` (0 … kBlurSteps − 1) of a blur in or out to `material`.
void ApplyBlurStep(engine::Material& material, bool fadeIn, int step);

}  // namespace hud
