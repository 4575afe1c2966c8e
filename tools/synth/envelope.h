// Note envelopes shared by the voices.
#pragma once

#include <algorithm>

namespace synth {

// Gain of a held note at time `t` seconds: a linear rise over `attack`, full
// while the gate is open (`gate` seconds), then a quadratic fall to exactly
// zero over `release`. Zero at t = 0 and from gate + release on, so notes
// never start or end with a step.
inline double GateEnvelope(double t, double gate, double attack, double release) {
  if (t <= 0.0) {
    return 0.0;
  }
  const double rise = t < attack ? t / attack : 1.0;
  if (t <= gate) {
    return rise;
  }
  const double x = std::min(1.0, (t - gate) / release);
  return rise * (1.0 - x) * (1.0 - x);
}

}  // namespace synth
