// Every sound the game ships, by the name the game asks for. The order is
// the order of assets/catalogue/sounds.json, where it matters: the game finds
// a sound by the first name that contains the asked text, so "Coin" stands
// before "GetCoin".
#pragma once

#include <span>
#include <string_view>

#include "synth/clip.h"

namespace synth {

struct SoundRecipe {
  std::string_view name;  // also the file name, "<name>.wav"
  Clip (*render)();
};

// All sounds, in catalogue order.
std::span<const SoundRecipe> AllSounds();

}  // namespace synth
