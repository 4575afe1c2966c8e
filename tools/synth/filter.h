// Filters that shape noise and oscillators: a state-variable filter (low,
// band and high outputs of one resonant stage) and a one-pole smoother.
#pragma once

namespace synth {

// Trapezoidal state-variable filter: stable for any cutoff below half the
// sample rate, so cutoffs may sweep every sample.
class StateVariableFilter {
 public:
  struct Output {
    double low;
    double band;
    double high;
  };

  // Cutoffs are clamped below half the sample rate; `q` must be positive.
  void Set(double cutoffHz, double q, double sampleRate);
  Output Process(double x);

 private:
  double k_ = 1.0;
  double a1_ = 0.0;
  double a2_ = 0.0;
  double a3_ = 0.0;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// One-pole lowpass; its complement (input minus output) is a gentle highpass.
class OnePole {
 public:
  void Set(double cutoffHz, double sampleRate);
  double Low(double x);
  double High(double x) { return x - Low(x); }

 private:
  double a_ = 1.0;
  double y_ = 0.0;
};

}  // namespace synth
