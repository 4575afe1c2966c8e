// Turns rendered clips into the game's sound files: peak-normalised 16-bit
// mono PCM in a RIFF WAV container.
#pragma once

#include <cstdint>
#include <vector>

#include "synth/clip.h"

namespace synth {

// Every clip's peak after normalising: -1 dBFS, headroom for resampling by
// the pitch factor and for several sounds playing at once.
inline constexpr double kPeakLevel = 0.89;

struct Pcm16 {
  int sampleRate = kEffectRate;
  std::vector<std::int16_t> samples;
};

// Scales `clip` so its largest magnitude is `kPeakLevel` and rounds to 16
// bits; a silent clip stays silent.
Pcm16 Quantise(const Clip& clip);

// True when some sample sits at either end of the 16-bit range, which is how
// clipping shows once a clip is quantised.
bool HasFullScaleSample(const Pcm16& pcm);

// The complete bytes of a 16-bit mono PCM WAV file holding `pcm`.
std::vector<std::uint8_t> EncodeWav(const Pcm16& pcm);

}  // namespace synth
