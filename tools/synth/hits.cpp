#include "synth/hits.h"

#include <array>
#include <cmath>
#include <numbers>

#include "synth/filter.h"
#include "synth/noise.h"
#include "synth/oscillator.h"

namespace synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

HitRecipe Jab() {
  HitRecipe r;
  r.seed = 101;
  r.length = 0.28;
  return r;
}

HitRecipe HeavyHook() {
  HitRecipe r;
  r.seed = 202;
  r.length = 0.45;
  r.bodyStartHz = 150.0;
  r.bodyEndHz = 42.0;
  r.pitchTau = 0.04;
  r.bodyTau = 0.16;
  r.noiseBand = Band::Low;
  r.noiseHz = 700.0;
  r.noiseQ = 0.7;
  r.noiseTau = 0.05;
  r.noiseLevel = 0.6;
  r.clickLevel = 0.35;
  r.drive = 2.5;
  return r;
}

HitRecipe Slap() {
  HitRecipe r;
  r.seed = 303;
  r.length = 0.25;
  r.bodyStartHz = 260.0;
  r.bodyEndHz = 140.0;
  r.pitchTau = 0.015;
  r.bodyTau = 0.035;
  r.bodyLevel = 0.45;
  r.noiseBand = Band::High;
  r.noiseHz = 2500.0;
  r.noiseQ = 0.7;
  r.noiseTau = 0.045;
  r.noiseLevel = 0.9;
  r.clickTau = 0.001;
  r.clickLevel = 0.8;
  r.drive = 1.2;
  return r;
}

HitRecipe Thud() {
  HitRecipe r;
  r.seed = 404;
  r.length = 0.38;
  r.bodyStartHz = 120.0;
  r.bodyEndHz = 55.0;
  r.pitchTau = 0.05;
  r.bodyTau = 0.12;
  r.noiseBand = Band::Low;
  r.noiseHz = 350.0;
  r.noiseQ = 0.6;
  r.noiseTau = 0.07;
  r.noiseLevel = 0.7;
  r.clickLevel = 0.1;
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
  r.noiseHz = 2800.0;
  r.noiseQ = 1.2;
  r.noiseTau = 0.04;
  r.noiseLevel = 0.55;
  r.crackleLevel = 0.6;
  r.crackleTau = 0.06;
  r.drive = 3.5;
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
  r.chainLevel = 0.25;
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
  r.flamDelay = 0.055;
  r.flamLevel = 0.75;
  r.drive = 2.0;
  return r;
}

HitRecipe Knockout() {
  HitRecipe r;
  r.seed = 808;
  r.length = 0.6;
  r.bodyStartHz = 130.0;
  r.bodyEndHz = 38.0;
  r.pitchTau = 0.06;
  r.bodyTau = 0.2;
  r.noiseHz = 2000.0;
  r.noiseQ = 0.6;
  r.noiseTau = 0.06;
  r.noiseLevel = 0.8;
  r.clickLevel = 0.7;
  r.drive = 3.0;
  return r;
}

// One impact without saturation, written into `out` from sample `at` on.
void AddImpact(const HitRecipe& r, Noise& noise, std::vector<double>& out, std::size_t at, double level,
               int rate) {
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
  constexpr double kChainOnset = 0.012;  // the chain moves a moment after the bag is struck

  for (std::size_t i = at; i < out.size(); ++i) {
    const double t = static_cast<double>(i - at) / rate;
    const double hz = r.bodyEndHz + (r.bodyStartHz - r.bodyEndHz) * std::exp(-t / r.pitchTau);
    const double bodyEnv = (1.0 - std::exp(-t / 0.0012)) * std::exp(-t / r.bodyTau);
    double s = r.bodyLevel * bodyEnv * body.Next(hz, rate);

    const double white = noise.Bipolar();
    const auto f = burstFilter.Process(white);
    const double shaped = r.noiseBand == Band::Low ? f.low : r.noiseBand == Band::High ? f.high : f.band;
    s += r.noiseLevel * std::exp(-t / r.noiseTau) * shaped;

    s += r.clickLevel * std::exp(-t / r.clickTau) * clickHighpass.High(white);

    if (r.crackleLevel > 0.0) {
      const double density = 0.08 * std::exp(-t / r.crackleTau);
      const double impulse = noise.Unit() < density ? noise.Bipolar() * 4.0 : 0.0;
      s += r.crackleLevel * crackleFilter.Process(impulse).band;
    }

    if (r.chainLevel > 0.0 && t >= kChainOnset) {
      const double tc = t - kChainOnset;
      const double rattle = 0.55 + 0.45 * std::abs(std::sin(kTwoPi * 21.0 * tc));
      double metal = 0.0;
      for (std::size_t k = 0; k < chain.size(); ++k) {
        metal += chain[k].Next(kChainHz[k], rate) * std::exp(-tc / (r.chainTau / (1.0 + 0.4 * k)));
      }
      s += r.chainLevel * (1.0 - std::exp(-tc / 0.002)) * rattle * metal;
    }
    out[i] += level * s;
  }
}

}  // namespace

std::span<const HitRecipe> HitRecipes() {
  static const std::array<HitRecipe, 8> recipes = {Jab(),    HeavyHook(),   Slap(),       Thud(),
                                                   Crunch(), BagAndChain(), DoubleBlow(), Knockout()};
  return recipes;
}

Clip RenderHit(const HitRecipe& r) {
  Clip clip = SilentClip(r.length);
  Noise noise(r.seed);
  AddImpact(r, noise, clip.samples, 0, 1.0, clip.sampleRate);
  if (r.flamLevel > 0.0) {
    AddImpact(r, noise, clip.samples, SampleCount(r.flamDelay, clip.sampleRate), r.flamLevel, clip.sampleRate);
  }
  // tanh saturation, scaled so a unit input keeps its level: denser, harder
  // hits as `drive` grows, without changing the balance of quiet tails.
  const double norm = std::tanh(r.drive);
  for (double& s : clip.samples) {
    s = std::tanh(r.drive * s) / norm;
  }
  FadeEdges(clip, 0.0003, 0.02);
  return clip;
}

}  // namespace synth
