// Every sound of the synthesiser rendered and encoded once per test run,
// shared by the test files: rendering is the slow part of these tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "synth/sound_set.h"
#include "synth/wav.h"

namespace synth_test {

// WAV bytes of each sound by name, as the build tool writes them.
inline const std::map<std::string, std::vector<std::uint8_t>>& RenderedWavs() {
  static const auto wavs = [] {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const synth::SoundRecipe& sound : synth::AllSounds()) {
      out[std::string(sound.name)] = synth::EncodeWav(synth::Quantise(sound.render()));
    }
    return out;
  }();
  return wavs;
}

}  // namespace synth_test
