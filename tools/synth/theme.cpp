#include "synth/theme.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cmath>
#include <vector>

#include "synth/loop_buffer.h"
#include "synth/noise.h"
#include "synth/theme_voices.h"

namespace synth {
namespace {

static_assert(kThemeRate * 60 % (125 * 4) == 0, "a sixteenth note must be a whole number of samples");

constexpr std::size_t kStepsPerBar = 16;

struct Chord {
  int bassRoot;              // MIDI note of the bass's low root
  std::array<int, 3> stab;   // close voicing around middle C
};

constexpr Chord kAm{45, {57, 60, 64}};
constexpr Chord kF{41, {57, 60, 65}};
constexpr Chord kC{48, {55, 60, 64}};
constexpr Chord kG{43, {55, 59, 62}};
constexpr Chord kE{40, {56, 59, 64}};

// One chord a bar.
constexpr std::array<Chord, kThemeBars> kChords = {kAm, kF, kC, kG, kAm, kF, kC, kE,
                                                   kF,  kG, kAm, kAm, kF, kG, kE, kE};

struct MelodyNote {
  int step;   // sixteenth within the bar
  int steps;  // length in sixteenths
  int midi;
};
using Bar = std::vector<MelodyNote>;

// The lead melody, bar by bar. Bars 1 to 8 state the riff and its answer;
// bars 9 to 16 climb an octave and fall back to B, a step above the A that
// opens the loop again.
std::array<Bar, kThemeBars> Melody() {
  const Bar riffAm = {{0, 2, 69}, {2, 2, 72}, {4, 3, 76}, {7, 1, 74}, {8, 4, 76}, {12, 2, 72}, {14, 2, 74}};
  const Bar riffF = {{0, 4, 72}, {4, 2, 69}, {6, 2, 72}, {8, 4, 77}, {12, 2, 76}, {14, 2, 72}};
  const Bar riffC = {{0, 3, 76}, {3, 1, 74}, {4, 2, 76}, {6, 2, 79}, {8, 4, 76}, {12, 2, 72}, {14, 2, 74}};
  return {{
      riffAm,
      riffF,
      riffC,
      {{0, 4, 74}, {4, 2, 71}, {6, 2, 74}, {8, 6, 79}},
      riffAm,
      riffF,
      {{0, 3, 76}, {3, 1, 74}, {4, 2, 76}, {6, 2, 79}, {8, 2, 81}, {10, 2, 79}, {12, 2, 76}, {14, 2, 72}},
      {{0, 4, 71}, {4, 2, 68}, {6, 2, 71}, {8, 8, 76}},
      {{0, 6, 81}, {6, 2, 79}, {8, 4, 77}, {12, 2, 76}, {14, 2, 77}},
      {{0, 6, 79}, {6, 2, 77}, {8, 4, 74}, {12, 2, 71}, {14, 2, 74}},
      {{0, 4, 76}, {4, 4, 81}, {8, 4, 84}, {12, 2, 83}, {14, 2, 81}},
      {{0, 8, 81}, {8, 2, 76}, {10, 2, 79}, {12, 4, 81}},
      {{0, 4, 84}, {4, 2, 81}, {6, 2, 77}, {8, 4, 81}, {12, 4, 84}},
      {{0, 4, 83}, {4, 2, 79}, {6, 2, 74}, {8, 4, 79}, {12, 4, 83}},
      {{0, 4, 80}, {4, 2, 76}, {6, 2, 71}, {8, 2, 76}, {10, 2, 80}, {12, 4, 83}},
      {{0, 6, 83}, {6, 2, 81}, {8, 4, 80}, {12, 2, 76}, {14, 2, 71}},
  }};
}

double StepSeconds() { return static_cast<double>(kThemeStepSamples) / kThemeRate; }

// `bar` counts on through repeated passes; the other helpers take the bar
// within one pass.
std::size_t At(std::size_t bar, std::size_t step) { return (bar * kStepsPerBar + step) * kThemeStepSamples; }

bool IsFillBar(std::size_t bar) { return bar % 8 == 7; }
bool IsLift(std::size_t bar) { return bar >= 8; }

// Each drum hit draws its noise from its own place in the loop, so every
// pass of the loop sounds the same, sample for sample.
Noise HitNoise(std::size_t bar, std::size_t step, std::uint64_t instrument) {
  return Noise(instrument * 1000003 + (bar % kThemeBars) * kStepsPerBar + step);
}

LoopBuffer Drums(std::size_t passes) {
  const int rate = kThemeRate;
  LoopBuffer bus(passes * kThemeLoopSamples);
  const auto kick = KickDrum(rate);
  enum Instrument : std::uint64_t { kCrash = 1, kSnare, kClap, kHat };
  for (std::size_t at = 0; at < passes * kThemeBars; ++at) {
    const std::size_t bar = at % kThemeBars;
    if (bar % 8 == 0) {
      Noise noise = HitNoise(bar, 0, kCrash);
      bus.Mix(Crash(noise, rate), At(at, 0), 0.22);
    }
    for (std::size_t step = 0; step < kStepsPerBar; ++step) {
      const bool fill = IsFillBar(bar) && step >= 12;
      // Four on the floor, with a bounce before the fourth beat of odd bars.
      if (step % 4 == 0 || (bar % 2 == 1 && step == 10)) {
        bus.Mix(kick, At(at, step), step % 4 == 0 ? 0.85 : 0.5);
      }
      Noise snare = HitNoise(bar, step, kSnare);
      if (fill) {
        // Snare roll rising into the next section.
        bus.Mix(SnareDrum(snare, rate), At(at, step), 0.3 + 0.07 * static_cast<double>(step - 12));
      } else if (step == 4 || step == 12) {
        bus.Mix(SnareDrum(snare, rate), At(at, step), 0.5);
        if (IsLift(bar)) {
          Noise clap = HitNoise(bar, step, kClap);
          bus.Mix(Clap(clap, rate), At(at, step), 0.35);
        }
      } else if (step == 7 || step == 15) {
        bus.Mix(SnareDrum(snare, rate), At(at, step), 0.1);  // ghost notes
      }
      // Sixteenth hats, open on every "and".
      const bool open = step % 4 == 2;
      const double hatLevel = open ? 0.12 : (step % 4 == 0 ? 0.11 : 0.06);
      Noise hat = HitNoise(bar, step, kHat);
      bus.Mix(HiHat(hat, open, rate), At(at, step), hatLevel);
    }
  }
  return bus;
}

LoopBuffer Bass(std::size_t passes) {
  LoopBuffer bus(passes * kThemeLoopSamples);
  // Octave bounce on the root, the fifth on the seventh eighth.
  constexpr std::array<int, 8> kPattern = {0, 12, 0, 12, 0, 12, 7, 12};
  for (std::size_t at = 0; at < passes * kThemeBars; ++at) {
    const Chord& chord = kChords[at % kThemeBars];
    for (std::size_t e = 0; e < kPattern.size(); ++e) {
      const double gate = 1.5 * StepSeconds();
      bus.Mix(BassNote(chord.bassRoot + kPattern[e], gate, kThemeRate), At(at, 2 * e), 1.0);
    }
  }
  return bus;
}

LoopBuffer Stabs(std::size_t passes) {
  LoopBuffer bus(passes * kThemeLoopSamples);
  for (std::size_t at = 0; at < passes * kThemeBars; ++at) {
    const Chord& chord = kChords[at % kThemeBars];
    for (std::size_t step = 2; step < kStepsPerBar; step += 4) {
      bus.Mix(ChordStab(chord.stab, 1.2 * StepSeconds(), kThemeRate), At(at, step), 1.0);
    }
  }
  return bus;
}

LoopBuffer Lead(std::size_t passes) {
  LoopBuffer bus(passes * kThemeLoopSamples);
  const auto melody = Melody();
  for (std::size_t at = 0; at < passes * kThemeBars; ++at) {
    for (const MelodyNote& n : melody[at % kThemeBars]) {
      // Short notes are detached, long ones nearly legato.
      const double gate = (n.steps - (n.steps <= 2 ? 0.35 : 0.15)) * StepSeconds();
      bus.Mix(LeadNote(n.midi, gate, kThemeRate), At(at, static_cast<std::size_t>(n.step)), 1.0);
    }
  }
  // A dotted-eighth echo widens the lead; it wraps like everything else.
  bus.AddEcho(3 * kThemeStepSamples, 0.3, 0.3);
  return bus;
}

LoopBuffer Arpeggio(std::size_t passes) {
  LoopBuffer bus(passes * kThemeLoopSamples);
  for (std::size_t at = 0; at < passes * kThemeBars; ++at) {
    const std::size_t bar = at % kThemeBars;
    if (bar < 4) {
      continue;  // the riff enters alone
    }
    const auto& stab = kChords[bar].stab;
    const std::array<int, 4> tones = {stab[0] + 12, stab[1] + 12, stab[2] + 12, stab[0] + 24};
    const double level = IsLift(bar) ? 1.0 : 0.5;
    for (std::size_t step = 0; step < kStepsPerBar; ++step) {
      bus.Mix(ArpPluck(tones[step % tones.size()], kThemeRate), At(at, step), level);
    }
  }
  return bus;
}

}  // namespace

Clip RenderTheme(std::size_t passes) {
  assert(passes > 0);
  LoopBuffer mix(passes * kThemeLoopSamples);
  mix.Mix(Drums(passes), 1.0);
  mix.Mix(Bass(passes), 0.42);
  mix.Mix(Stabs(passes), 0.07);
  mix.Mix(Lead(passes), 0.42);
  mix.Mix(Arpeggio(passes), 0.09);

  double peak = 0.0;
  for (double s : mix.Samples()) {
    peak = std::max(peak, std::abs(s));
  }
  // Gentle bus saturation glues the parts and lifts the quiet ones; it acts
  // on each sample alone, so the loop stays periodic.
  constexpr double kDrive = 1.4;
  const double scale = peak > 0.0 ? 1.0 / peak : 0.0;
  Clip clip;
  clip.sampleRate = kThemeRate;
  clip.samples.reserve(mix.Length());
  for (double s : mix.Samples()) {
    clip.samples.push_back(std::tanh(kDrive * s * scale) / std::tanh(kDrive));
  }
  return clip;
}

}  // namespace synth
