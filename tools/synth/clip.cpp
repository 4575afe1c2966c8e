/*
 * Creates and edits sample buffers for the sound renderers. Times in seconds all become sample
 * counts through one rounding function, so buffer lengths and fades agree.
 */
#include "synth/clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

// Rounds to the nearest sample, so 0.0003 s at 44100 Hz (13.23) gives 13; negative times give 0.
std::size_t SampleCount(double seconds, int sampleRate) {
  return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * sampleRate));
}

Clip SilentClip(double seconds, int sampleRate) {
  Clip clip;
  clip.sampleRate = sampleRate;
  clip.samples.assign(SampleCount(seconds, sampleRate), 0.0);
  return clip;
}

void FadeEdges(Clip& clip, double inSeconds, double outSeconds) {
  auto& s = clip.samples;
  const std::size_t n = s.size();
  if (n == 0) {
    return;
  }
  // Each fade is capped at the clip's length; in a very short clip the two overlap and both gains
  // apply.
  const std::size_t fadeIn = std::min(n, SampleCount(inSeconds, clip.sampleRate));
  for (std::size_t i = 0; i < fadeIn; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(fadeIn);
    s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
  }
  const std::size_t fadeOut = std::min(n, SampleCount(outSeconds, clip.sampleRate));
  for (std::size_t i = 0; i < fadeOut; ++i) {
    // i counts back from the last sample, which becomes exactly zero.
    const double x = static_cast<double>(i) / static_cast<double>(fadeOut);
    s[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
  }
}

void MixInto(Clip& target, const std::vector<double>& source, std::size_t at, double gain) {
  auto& t = target.samples;
  // A start at or past the target's end adds nothing.
  for (std::size_t i = 0; i < source.size() && at + i < t.size(); ++i) {
    t[at + i] += gain * source[i];
  }
}

}  // namespace synth
