/*
 * Produces one waveform sample per call from a phase in cycles, smoothing the jumps of saw and
 * pulse.
 */
#include "synth/oscillator.h"

#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Correction near a unit step at phase 0 for an increment of `dt` cycles.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Floor also brings negatives into range, as p - width_ needs: -0.2 becomes 0.8.
double Wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

Oscillator::Oscillator(Wave wave, double phase, double pulseWidth)
    : wave_(wave), phase_(Wrap(phase)), width_(pulseWidth) {}

double Oscillator::Next(double frequencyHz, double sampleRate) {
  const double dt = frequencyHz / sampleRate;
  const double p = phase_;
  double out = 0.0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(2.0 * std::numbers::pi * p);
      break;
    case Wave::Triangle:
      out = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
      break;
    case Wave::Saw:
      out = 2.0 * p - 1.0 - PolyBlep(p, dt);
      break;
    case Wave::Pulse:
      out = (p < width_ ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(Wrap(p - width_), dt);
      break;
  }
  // Accumulating the phase keeps the wave continuous when the frequency changes between calls.
  phase_ = Wrap(p + dt);
  return out;
}

double NoteHz(double midiNote) { return 440.0 * std::exp2((midiNote - 69.0) / 12.0); }

}  // namespace synth
