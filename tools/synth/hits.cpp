/*
 * Renders punch sounds from recipes of numbers. Each recipe function overrides some HitRecipe
 * defaults, and RenderHit plays the result through AddImpact, once or twice, into two layers that
 * it then mixes into the clip. One seeded Noise runs through the whole render, so the order and
 * number of draws are part of the sound.
 */
#include "synth/hits.h"

#include <array>
#include <cmath>

#include "synth/filter.h"
#include "synth/noise.h"
#include "synth/oscillator.h"

namespace synth {
namespace {

// Takes everything but seed and length from the HitRecipe defaults, so changing a default changes
// this punch.
HitRecipe Jab() {
  HitRecipe r;
  r.seed = 101;
  r.length = 0.28;
  return r;
}

HitRecipe HeavyHook() {
  HitRecipe r;
  r.seed = 202;
  r.length = 0.42;
  r.bodyStartHz = 150.0;
  r.bodyEndHz = 42.0;
  r.pitchTau = 0.04;
  r.bodyTau = 0.12;
  r.noiseHz = 1000.0;
  r.noiseQ = 0.7;
  r.noiseTau = 0.04;
  r.noiseLevel = 0.7;
  r.clickLevel = 0.5;
  r.drive = 2.5;
  return r;
}

HitRecipe Slap() {
  HitRecipe r;
  r.seed = 303;
  r.length = 0.22;
  r.bodyStartHz = 300.0;
  r.bodyEndHz = 150.0;
  r.pitchTau = 0.015;
  r.bodyTau = 0.04;
  r.bodyLevel = 0.6;
  r.noiseHz = 1900.0;
  r.noiseQ = 0.9;
  r.noiseTau = 0.022;
  r.noiseLevel = 1.2;
  r.clickTau = 0.0008;
  r.clickLevel = 0.6;
  r.drive = 1.2;
  return r;
}

HitRecipe Thud() {
  HitRecipe r;
  r.seed = 404;
  r.length = 0.38;
  r.bodyStartHz = 100.0;
  r.bodyEndHz = 50.0;
  r.pitchTau = 0.06;
  r.bodyTau = 0.11;
  r.noiseBand = Band::Low;
  r.noiseHz = 350.0;
  r.noiseQ = 0.6;
  r.noiseTau = 0.07;
  r.noiseLevel = 0.7;
  r.clickLevel = 0.05;
  r.drive = 1.8;
  return r;
}

HitRecipe Crunch() {
  HitRecipe r;
  r.seed = 505;
  r.length = 0.32;
  r.bodyStartHz = 170.0;
  r.bodyEndHz = 60.0;
  r.bodyTau = 0.09;
  r.bodyLevel = 0.85;
  r.noiseHz = 2400.0;
  r.noiseQ = 1.2;
  r.noiseTau = 0.035;
  r.noiseLevel = 0.5;
  r.crackleLevel = 1.2;
  r.crackleTau = 0.06;
  r.drive = 3.0;
  return r;
}

HitRecipe BagAndChain() {
  HitRecipe r;
  r.seed = 606;
  r.length = 0.5;
  r.bodyStartHz = 140.0;
  r.bodyEndHz = 60.0;
  r.pitchTau = 0.035;
  r.bodyTau = 0.11;
  r.bodyLevel = 0.9;
  r.noiseHz = 900.0;
  r.noiseTau = 0.04;
  r.noiseLevel = 0.5;
  r.clickLevel = 0.3;
  r.chainLevel = 0.12;
  r.chainTau = 0.22;
  return r;
}

HitRecipe DoubleBlow() {
  HitRecipe r;
  r.seed = 707;
  r.length = 0.38;
  r.bodyStartHz = 160.0;
  r.bodyEndHz = 60.0;
  r.bodyLevel = 0.9;
  r.noiseHz = 1200.0;
  r.noiseLevel = 0.45;
  // The second blow starts 0.055 s in, which leaves it 0.325 s of the 0.38 s clip.
  r.flamDelay = 0.055;
  r.flamLevel = 0.75;
  r.drive = 2.0;
  return r;
}

HitRecipe Knockout() {
  HitRecipe r;
  r.seed = 808;
  r.length = 0.55;
  r.bodyStartHz = 130.0;
  r.bodyEndHz = 38.0;
  r.pitchTau = 0.06;
  r.bodyTau = 0.15;
  r.noiseHz = 2000.0;
  r.noiseQ = 0.6;
  r.noiseTau = 0.06;
  r.noiseLevel = 0.8;
  r.clickLevel = 0.7;
  r.drive = 3.0;
  return r;
}

// The two layers of a punch: `thump` (body and click) is saturated by the
// recipe's drive, `burst` (noise, grit, chain) stays clean so its tail does
// not swell into hiss when the thump is squeezed.
struct Layers {
  std::vector<double> thump;
  std::vector<double> burst;
};

// Times and strengths of the chain links knocking together after a hit.
struct Jingle {
  std::array<double, 7> at;
  std::array<double, 7> level;
};

Jingle MakeJingle(Noise& noise) {
  Jingle j{};
  double t = 0.012;  // the chain moves a moment after the bag is struck
  for (std::size_t k = 0; k < j.at.size(); ++k) {
    j.at[k] = t;
    // The fixed part falls from 1.0 for the first link to 0.28 for the seventh; the random part
    // scales it by 0.6 to 1.0.
    j.level[k] = (1.0 - 0.12 * static_cast<double>(k)) * (0.6 + 0.4 * noise.Unit());
    // Gaps of 20 to 55 ms put the seventh link between 0.132 and 0.342 s.
    t += 0.02 + 0.035 * noise.Unit();
  }
  return j;
}

// One impact, added to `layers` from sample `at` on at `level`.
void AddImpact(const HitRecipe& r, Noise& noise, Layers& layers, std::size_t at, double level, int rate) {
  // Filters and oscillators are made anew for each impact, so a second blow carries over no
  // ringing from the first.
  StateVariableFilter burstFilter;
  burstFilter.Set(r.noiseHz, r.noiseQ, rate);
  StateVariableFilter crackleFilter;
  crackleFilter.Set(3200.0, 1.5, rate);
  OnePole clickHighpass;
  clickHighpass.Set(2000.0, rate);
  Oscillator body(Wave::Sine);
  // Metal partials of the chain: fixed inharmonic ratios, random phases.
  constexpr std::array<double, 4> kChainHz = {2360.0, 3170.0, 4330.0, 5710.0};
  std::array<Oscillator, 4> chain = {Oscillator(Wave::Sine, noise.Unit()), Oscillator(Wave::Sine, noise.Unit()),
                                     Oscillator(Wave::Sine, noise.Unit()), Oscillator(Wave::Sine, noise.Unit())};
  // Phases and jingle take 18 draws even when the recipe has no chain, so raising chainLevel from
  // zero leaves the noise sequence as it was.
  const Jingle jingle = MakeJingle(noise);

  for (std::size_t i = at; i < layers.thump.size(); ++i) {
    const double t = static_cast<double>(i - at) / rate;
    // With 180 to 70 Hz and a time constant of 0.03 s, the pitch is about 110 Hz after 0.03 s.
    const double hz = r.bodyEndHz + (r.bodyStartHz - r.bodyEndHz) * std::exp(-t / r.pitchTau);
    const double bodyEnv = (1.0 - std::exp(-t / 0.0012)) * std::exp(-t / r.bodyTau);
    const double white = noise.Bipolar();
    // Click and burst are shaped from the same white sample. The highpass keeps state, so it must
    // be fed on every sample.
    const double click = r.clickLevel * std::exp(-t / r.clickTau) * clickHighpass.High(white);
    layers.thump[i] += level * (r.bodyLevel * bodyEnv * body.Next(hz, rate) + click);

    const auto f = burstFilter.Process(white);
    const double shaped = r.noiseBand == Band::Low ? f.low : r.noiseBand == Band::High ? f.high : f.band;
    double b = r.noiseLevel * std::exp(-t / r.noiseTau) * shaped;

    if (r.crackleLevel > 0.0) {
      const double density = 0.05 * std::exp(-t / r.crackleTau);
      const double impulse = noise.Unit() < density ? noise.Bipolar() : 0.0;
      // The filter runs on the zeros between impulses too, so each crackle rings on.
      b += r.crackleLevel * crackleFilter.Process(impulse).band;
    }

    if (r.chainLevel > 0.0) {
      double env = 0.0;
      for (std::size_t k = 0; k < jingle.at.size(); ++k) {
        // A link must wait for its time: with a negative dt the exponentials would grow instead of
        // decay.
        if (t >= jingle.at[k]) {
          const double dt = t - jingle.at[k];
          env += jingle.level[k] * (1.0 - std::exp(-dt / 0.0015)) * std::exp(-dt / 0.03);
        }
      }
      double metal = 0.0;
      for (std::size_t k = 0; k < chain.size(); ++k) {
        metal += chain[k].Next(kChainHz[k], rate) / (1.0 + 0.5 * static_cast<double>(k));
      }
      b += r.chainLevel * env * std::exp(-t / r.chainTau) * metal;
    }
    layers.burst[i] += level * b;
  }
}

}  // namespace

// Built on the first call and kept until the program ends, so the span stays valid. Hit<N> picks
// entries by position.
std::span<const HitRecipe> HitRecipes() {
  static const std::array<HitRecipe, 8> recipes = {Jab(),    HeavyHook(),   Slap(),       Thud(),
                                                   Crunch(), BagAndChain(), DoubleBlow(), Knockout()};
  return recipes;
}

Clip RenderHit(const HitRecipe& r) {
  Clip clip = SilentClip(r.length);
  const int rate = clip.sampleRate;
  // Both layers start as copies of the clip's samples and so share its length, which the loops
  // rely on.
  Layers layers{clip.samples, clip.samples};
  Noise noise(r.seed);
  AddImpact(r, noise, layers, 0, 1.0, rate);
  // The same generator continues here, so the second blow gets fresh noise instead of a copy of
  // the first.
  if (r.flamLevel > 0.0) {
    AddImpact(r, noise, layers, SampleCount(r.flamDelay, rate), r.flamLevel, rate);
  }
  // tanh saturation scaled so a unit input keeps its level: a denser,
  // harder thump as `drive` grows.
  const double norm = std::tanh(r.drive);
  // With drive 2.5 a thump of 0.5 becomes tanh(1.25) / tanh(2.5), about 0.86. The drive must not
  // be zero, or this divides by zero. The burst is added outside the tanh, which therefore does
  // not bound the sum.
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    clip.samples[i] = std::tanh(r.drive * layers.thump[i]) / norm + layers.burst[i];
  }
  FadeEdges(clip, 0.0003, 0.02);
  return clip;
}

}  // namespace synth
