// Every sound the game ships, by the name the game asks for. The order is
// the order of assets/catalogue/sounds.json, where it matters: the game finds
// a sound by the first name that contains the asked text, so "Coin" stands
// before "GetCoin".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "synth/clip.h"
#include "synth/wav.h"

namespace synth {

// How a sound is stored: short effects as WAV, long sounds (the music, the
// second-long coin fanfare) as compressed Ogg Vorbis, which would otherwise
// be most of the browser's download.
enum class SoundFormat { Wav, OggVorbis };

struct SoundRecipe {
  std::string_view name;  // also the file name, "<name>.wav" or "<name>.ogg"
  Clip (*render)();
  SoundFormat format = SoundFormat::Wav;
};

// "<name>.wav" or "<name>.ogg", as the catalogue names the clip.
std::string FileName(const SoundRecipe& sound);
// The file's bytes of `pcm` in the sound's format; empty, with `error` set,
// when the encoder refuses it.
std::vector<std::uint8_t> EncodeFile(const SoundRecipe& sound, const Pcm16& pcm, std::string* error = nullptr);

// All sounds, in catalogue order.
std::span<const SoundRecipe> AllSounds();

}  // namespace synth
