// The interface clicks: "ButtonSound1", a soft rising pop, and
// "ButtonSound2", a brighter two-blip tick. Both are short enough to follow
// fast taps without smearing.
#pragma once

#include "synth/clip.h"

namespace synth {

// Renders "ButtonSound1" (about 0.1 s).
Clip RenderButtonPop();

// Renders "ButtonSound2" (about 0.12 s).
Clip RenderButtonTick();

}  // namespace synth
