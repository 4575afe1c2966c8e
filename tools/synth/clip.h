// A rendered sound before it is written: mono samples at one rate. Samples
// may exceed [-1, 1] here; the WAV encoder normalises the peak.
#pragma once

#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int kEffectRate = 44100;

struct Clip {
  int sampleRate = kEffectRate;
  std::vector<double> samples;
};

// A silent clip long enough for `seconds` at `sampleRate`.
Clip SilentClip(double seconds, int sampleRate = kEffectRate);

// Number of whole samples in `seconds` at `sampleRate`.
std::size_t SampleCount(double seconds, int sampleRate);

// Shapes the first `inSeconds` to rise from silence and the last `outSeconds`
// to fall into it along half cosines, so a one-shot starts and ends at zero
// without a step (a step is heard as a click).
void FadeEdges(Clip& clip, double inSeconds, double outSeconds);

// Adds `source` into `target` starting at sample `at`, scaled by `gain`;
// samples past the end of `target` are dropped.
void MixInto(Clip& target, const std::vector<double>& source, std::size_t at, double gain);

}  // namespace synth
