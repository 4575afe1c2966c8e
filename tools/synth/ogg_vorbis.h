// Turns a long rendered clip (the theme) into a compressed Ogg Vorbis file:
// an eighth of the WAV's size, decoded by the game once when it loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "synth/wav.h"

namespace synth {

// Vorbis's variable-bit-rate quality (-0.1 to 1.0). 0.1 is near 33 kbit/s
// for the theme's 22 kHz mono: a phone speaker tells it from the WAV only
// by the bytes it saves on the download.
inline constexpr float kMusicQuality = 0.1f;
// The effects are short and sharp: a higher quality keeps the punches' attack
// clean (no smeared pre-echo) for a few kilobytes each.
inline constexpr float kEffectQuality = 0.4f;

// Silence put before and after a compressed one-shot: the codec smears a
// sharp attack a little way back in time, and that smear falls into it, so
// the clip still starts and ends silent (no click). 2.9 ms at 44.1 kHz, far
// below a delay anyone hears.
inline constexpr std::size_t kEffectPadSamples = 128;

// The complete bytes of a mono Ogg Vorbis file holding `pcm`, or empty with
// `error` set when the encoder refuses the rate or quality. The stream's
// serial number is fixed, so the same samples always give the same bytes.
std::vector<std::uint8_t> EncodeOggVorbis(const Pcm16& pcm, float quality = kMusicQuality,
                                          std::string* error = nullptr);

}  // namespace synth
