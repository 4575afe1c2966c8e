// How both players find a sound: the first one of the list, in the
// designer's order, whose name contains the requested text (exact,
// case-sensitive). "Coin" therefore also finds a "GetCoin" that stands
// earlier, so the designer orders the list so that every name the game asks
// for meets its own sound first. A miss logs the warning
// "Sound: <text>Missing".
#pragma once

#include <string_view>
#include <vector>

#include "audio/sound.h"

namespace audio {

// The first sound whose name contains `name`; null (and the warning) when none does.
Sound* FindSound(std::vector<Sound>& sounds, std::string_view name);

}  // namespace audio
