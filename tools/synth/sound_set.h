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

// How a sound is stored: the button clicks (a few kilobytes) as WAV, every
// longer sound (the music, the coins, the punches) as compressed Ogg Vorbis:
// as WAV they were most of the browser's download.
// A looping sound is encoded exactly as rendered, so its seam stays whole; a
// one-shot gets a moment of silence on each side (kEffectPadSamples).
enum class SoundFormat { Wav, OggVorbis, OggVorbisLoop };

struct SoundRecipe {
  std::string_view name;  // also the file name, "<name>.wav" or "<name>.ogg"
  Clip (*render)();
  SoundFormat format = SoundFormat::Wav;
  float quality = 0.0f;  // Vorbis's quality, for OggVorbis
};

// "<name>.wav" or "<name>.ogg", as the catalogue names the clip.
std::string FileName(const SoundRecipe& sound);
// The file's bytes of `pcm` in the sound's format; empty, with `error` set,
// when the encoder refuses it.
std::vector<std::uint8_t> EncodeFile(const SoundRecipe& sound, const Pcm16& pcm, std::string* error = nullptr);

// All sounds, in catalogue order.
std::span<const SoundRecipe> AllSounds();

}  // namespace synth
