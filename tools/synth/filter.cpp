/*
 * Two recursive filters that work one sample at a time and carry their state between calls, so
 * samples must be fed in order and Set must come before the first one.
 */
#include "synth/filter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace synth {

void StateVariableFilter::Set(double cutoffHz, double q, double sampleRate) {
  assert(q > 0.0 && sampleRate > 0.0);
  // Staying below half the sample rate keeps the tangent finite and positive.
  const double fc = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
  const double g = std::tan(std::numbers::pi * fc / sampleRate);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

StateVariableFilter::Output StateVariableFilter::Process(double x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  // Low, band and high; the high part is what the other two leave of the input.
  return {v2, v1, x - k_ * v1 - v2};
}

void OnePole::Set(double cutoffHz, double sampleRate) {
  a_ = 1.0 - std::exp(-2.0 * std::numbers::pi * std::max(cutoffHz, 1.0) / sampleRate);
}

double OnePole::Low(double x) {
  y_ += a_ * (x - y_);
  return y_;
}

}  // namespace synth
