/*
 * Synthesises two short interface sounds sample by sample. Each renderer starts from a silent
 * clip, shapes oscillator output with exponential envelopes, and fades the edges last so that the
 * finished clip starts and ends at zero. The noise seed is a fixed number, so a render does not
 * vary by a random seed.
 */
#include "synth/buttons.h"

#include <cmath>

#include "synth/filter.h"
#include "synth/noise.h"
#include "synth/oscillator.h"

namespace synth {

Clip RenderButtonPop() {
  Clip clip = SilentClip(0.1);
  const int rate = clip.sampleRate;
  Oscillator tone(Wave::Sine);
  Oscillator overtone(Wave::Sine);
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch jumps up like a bubble bursting.
    const double hz = 880.0 - 560.0 * std::exp(-t / 0.012);
    // A 0.8 ms rise from zero avoids a step at the start; the 22 ms decay does the rest.
    const double env = (1.0 - std::exp(-t / 0.0008)) * std::exp(-t / 0.022);
    clip.samples[i] = env * (tone.Next(hz, rate) + 0.25 * overtone.Next(2.0 * hz, rate));
  }
  FadeEdges(clip, 0.0003, 0.01);
  return clip;
}

Clip RenderButtonTick() {
  Clip clip = SilentClip(0.12);
  const int rate = clip.sampleRate;
  Noise noise(77);
  // Two blips, C6 then G6, each a soft pulse with a tick of noise at its front.
  struct Blip {
    double at;
    double hz;
    double level;
  };
  constexpr Blip kBlips[] = {{0.0, 1046.5, 0.8}, {0.04, 1568.0, 1.0}};
  for (const Blip& b : kBlips) {
    Oscillator pulse(Wave::Pulse, 0.0, 0.3);
    OnePole smooth;
    smooth.Set(5000.0, rate);
    OnePole tickHighpass;
    tickHighpass.Set(3000.0, rate);
    // The second blip starts at sample 1764 (0.04 s at 44100 Hz) and is added over the first one's
    // tail.
    for (std::size_t i = SampleCount(b.at, rate); i < clip.samples.size(); ++i) {
      const double t = static_cast<double>(i) / rate - b.at;
      const double env = (1.0 - std::exp(-t / 0.0006)) * std::exp(-t / 0.018);
      const double tick = std::exp(-t / 0.0008) * tickHighpass.High(noise.Bipolar());
      clip.samples[i] += b.level * (env * smooth.Low(pulse.Next(b.hz, rate)) + 0.6 * tick);
    }
  }
  FadeEdges(clip, 0.0003, 0.01);
  return clip;
}

}  // namespace synth
