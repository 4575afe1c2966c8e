// The coin sounds: "Coin", a short bright two-note chime for a coin picked
// up in a run, and "GetCoin", the richer jingle of the daily reward (three
// coin clinks rising into a sparkling chord over a warm pad).
#pragma once

#include "synth/clip.h"

namespace synth {

// Renders "Coin" (about 0.4 s).
Clip RenderCoin();

// Renders "GetCoin" (about 1.2 s).
Clip RenderGetCoin();

}  // namespace synth
