// Sounds of the synthesiser rendered and encoded at most once per test run,
// shared by the test files: rendering is the slow part of these tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "synth/sound_set.h"
#include "synth/wav.h"

namespace synth_test {

// The file bytes of the named sound (WAV, or Ogg Vorbis for the music), as
// the build tool writes them; rendered on first use. Empty for a name the
// synthesiser does not know.
inline const std::vector<std::uint8_t>& RenderedFile(const std::string& name) {
  static std::map<std::string, std::vector<std::uint8_t>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    std::vector<std::uint8_t> bytes;
    for (const synth::SoundRecipe& sound : synth::AllSounds()) {
      if (sound.name == name) {
        bytes = synth::EncodeFile(sound, synth::Quantise(sound.render()));
      }
    }
    it = cache.emplace(name, std::move(bytes)).first;
  }
  return it->second;
}

}  // namespace synth_test
