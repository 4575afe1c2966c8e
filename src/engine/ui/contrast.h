// How readable one colour is on another: the contrast ratio of their relative
// luminances (sRGB, alpha ignored), from 1 (the same) to 21 (black on white).
// Text and its outline or plate should be at least kReadableContrast apart.
#pragma once

#include "engine/math.h"

namespace engine::ui {

inline constexpr float kReadableContrast = 4.5f;

// The relative luminance of `c`, 0 (black) … 1 (white).
float RelativeLuminance(Color c);
// (lighter + 0.05) / (darker + 0.05).
float ContrastRatio(Color a, Color b);
// Whichever of `light` and `dark` stands out more against `c`.
Color MoreContrasting(Color c, Color light, Color dark);

}  // namespace engine::ui
