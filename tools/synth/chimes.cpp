#include "synth/chimes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "synth/noise.h"
#include "synth/oscillator.h"

namespace synth {
namespace {

// One coin tone: odd harmonics give the arcade brightness, an inharmonic
// partial that dies fast gives the metallic strike. Fades to zero over the
// last 8 ms of `length`, so notes may be cut short without a click.
std::vector<double> ChimeNote(double midi, double length, double decayTau, int rate) {
  const double hz = NoteHz(midi);
  std::vector<double> out(SampleCount(length, rate));
  Oscillator h1(Wave::Sine);
  Oscillator h3(Wave::Sine);
  Oscillator h5(Wave::Sine);
  Oscillator strike(Wave::Sine);
  const double fadeStart = length - 0.008;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double s = h1.Next(hz, rate) + 0.35 * h3.Next(3.0 * hz, rate) + 0.15 * h5.Next(5.0 * hz, rate);
    s += 0.5 * std::exp(-t / 0.03) * strike.Next(2.76 * hz, rate);
    double env = (1.0 - std::exp(-t / 0.0015)) * std::exp(-t / decayTau);
    if (t > fadeStart) {
      env *= std::max(0.0, (length - t) / 0.008);
    }
    out[i] = env * s;
  }
  return out;
}

// A soft pad note: a triangle that swells and dies slowly.
std::vector<double> PadNote(double midi, double length, int rate) {
  const double hz = NoteHz(midi);
  std::vector<double> out(SampleCount(length, rate));
  Oscillator a(Wave::Triangle);
  Oscillator b(Wave::Triangle, 0.25);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = (1.0 - std::exp(-t / 0.04)) * std::exp(-t / 0.35);
    // Two voices a few cents apart make the pad shimmer.
    out[i] = env * 0.5 * (a.Next(hz * 1.003, rate) + b.Next(hz / 1.003, rate));
  }
  return out;
}

// A tiny sine ping for the sparkle.
std::vector<double> Ping(double midi, int rate) {
  const double hz = NoteHz(midi);
  std::vector<double> out(SampleCount(0.12, rate));
  Oscillator o(Wave::Sine);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] = (1.0 - std::exp(-t / 0.001)) * std::exp(-t / 0.035) * o.Next(hz, rate);
  }
  return out;
}

}  // namespace

Clip RenderCoin() {
  Clip clip = SilentClip(0.42);
  const int rate = clip.sampleRate;
  // B5 then E6: a fourth up, the first note cut short by the second.
  MixInto(clip, ChimeNote(83, 0.085, 0.5, rate), 0, 0.8);
  MixInto(clip, ChimeNote(88, 0.335, 0.11, rate), SampleCount(0.075, rate), 1.0);
  FadeEdges(clip, 0.0005, 0.01);
  return clip;
}

Clip RenderGetCoin() {
  Clip clip = SilentClip(1.2);
  const int rate = clip.sampleRate;
  // Three coins, each a clink a fourth up, each pair higher than the last.
  constexpr std::array<double, 3> kCoinLow = {88, 91, 95};  // E6, G6, B6
  for (std::size_t k = 0; k < kCoinLow.size(); ++k) {
    const double at = 0.1 * static_cast<double>(k);
    MixInto(clip, ChimeNote(kCoinLow[k], 0.06, 0.4, rate), SampleCount(at, rate), 0.55);
    MixInto(clip, ChimeNote(kCoinLow[k] + 5, 0.2, 0.07, rate), SampleCount(at + 0.05, rate), 0.6);
  }
  // The reward lands on a ringing C major chord.
  constexpr std::array<double, 4> kChord = {84, 88, 91, 96};  // C6, E6, G6, C7
  for (double midi : kChord) {
    MixInto(clip, ChimeNote(midi, 0.86, 0.25, rate), SampleCount(0.32, rate), 0.32);
  }
  // Warm C major pad under everything, so the jingle is not all treble.
  constexpr std::array<double, 3> kPad = {72, 76, 79};  // C5, E5, G5
  for (double midi : kPad) {
    MixInto(clip, PadNote(midi, 1.2, rate), 0, 0.22);
  }
  // Sparkle: pings on a high pentatonic scale at fixed pseudo-random times.
  constexpr std::array<double, 6> kSparkle = {96, 98, 100, 103, 105, 108};
  Noise noise(4242);
  for (int k = 0; k < 10; ++k) {
    const double at = 0.34 + 0.6 * noise.Unit();
    const double midi = kSparkle[static_cast<std::size_t>(noise.Unit() * kSparkle.size())];
    MixInto(clip, Ping(midi, rate), SampleCount(at, rate), 0.18 * (1.0 - 0.06 * k));
  }
  FadeEdges(clip, 0.0005, 0.05);
  return clip;
}

}  // namespace synth
