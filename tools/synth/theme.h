// "ThemeSound": the looping music of the menu, an upbeat gym groove in A
// minor at 125 beats a minute. Sixteen bars (30.72 s): an eight-bar riff
// section over Am F C G and a higher eight-bar lift over F G Am and E,
// whose E major turns back to the Am of bar one when the clip repeats.
#pragma once

#include <cstddef>

#include "synth/clip.h"

namespace synth {

// The theme's rate: half the effect rate keeps the 31 s loop at 1.35 MB
// (2.7 MB at 44.1 kHz would crowd the game's asset budget beside the art);
// the mix holds little above 10 kHz, and phone speakers less.
inline constexpr int kThemeRate = 22050;

// Samples in one sixteenth note; whole, so every bar has the same length and
// the loop holds exactly sixteen bars.
inline constexpr std::size_t kThemeStepSamples = kThemeRate * 60 / 125 / 4;
inline constexpr std::size_t kThemeBars = 16;
inline constexpr std::size_t kThemeLoopSamples = kThemeBars * 16 * kThemeStepSamples;

// Renders the loop `passes` times over as one looping clip; the sample after
// the last is the first. Every pass is the same, sample for sample, because
// notes ringing past the end sound at the start: the game ships one pass.
Clip RenderTheme(std::size_t passes = 1);

}  // namespace synth
