/*
 * Renders each instrument note of the theme sample by sample into its own buffer of doubles. Each
 * voice runs an oscillator, noise or both through decaying envelopes, and most add a filter.
 * Oscillators and filters are built fresh in each call, so pitched notes and the kick depend on
 * their arguments alone. The snare, clap, hi-hat and crash instead draw one value per sample from
 * the caller's Noise, so the order of those calls decides which noise each one gets. Levels are
 * relative and not limited to 1, except in the kick.
 */
#include "synth/theme_voices.h"

#include <cmath>

#include "synth/clip.h"
#include "synth/envelope.h"
#include "synth/filter.h"
#include "synth/oscillator.h"

namespace synth {
namespace {

// Converting `i` before dividing keeps the fraction; an integer division would give whole seconds.
double Seconds(std::size_t i, int rate) { return static_cast<double>(i) / rate; }

}  // namespace

// The buffer is the 0.3 s gate plus the 0.06 s release, so a change to either needs a new length.
std::vector<double> KickDrum(int rate) {
  std::vector<double> out(SampleCount(0.36, rate));
  Oscillator body(Wave::Sine);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    // The pitch falls from 158 Hz at the start to about 88 Hz after 30 ms, then settles at 48 Hz.
    const double hz = 48.0 + 110.0 * std::exp(-t / 0.03);
    const double env = GateEnvelope(t, 0.3, 0.001, 0.06) * std::exp(-t / 0.16);
    // tanh rounds off the peaks and keeps every sample inside -1 to 1, however high the 1.6 drive
    // is set.
    out[i] = std::tanh(1.6 * env * body.Next(hz, rate));
  }
  return out;
}

std::vector<double> SnareDrum(Noise& noise, int rate) {
  std::vector<double> out(SampleCount(0.26, rate));
  Oscillator body(Wave::Sine);
  StateVariableFilter wires;
  wires.Set(3200.0, 0.6, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    const double gate = GateEnvelope(t, 0.2, 0.001, 0.06);
    const double hz = 185.0 + 40.0 * std::exp(-t / 0.01);
    const double tone = 0.6 * std::exp(-t / 0.05) * body.Next(hz, rate);
    const auto f = wires.Process(noise.Bipolar());
    // The noise decays more slowly than the tone (0.07 against 0.05 s), so the wires outlast the
    // drum body.
    const double rattle = 0.8 * std::exp(-t / 0.07) * (f.band + 0.4 * f.high);
    out[i] = gate * (tone + rattle);
  }
  return out;
}

std::vector<double> Clap(Noise& noise, int rate) {
  std::vector<double> out(SampleCount(0.18, rate));
  StateVariableFilter band;
  band.Set(1500.0, 1.2, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    // Three hands a few milliseconds apart, then the room.
    double env = 0.0;
    for (double at : {0.0, 0.011, 0.022}) {
      // Bursts add up rather than replace each other: at 11 ms the first still gives about 0.16
      // under the second's 1.0.
      if (t >= at) {
        env += std::exp(-(t - at) / 0.006);
      }
    }
    if (t >= 0.022) {
      env += 0.5 * std::exp(-(t - 0.022) / 0.05);
    }
    out[i] = GateEnvelope(t, 0.14, 0.0008, 0.04) * env * band.Process(noise.Bipolar()).band;
  }
  return out;
}

std::vector<double> HiHat(Noise& noise, bool open, int rate) {
  // `tau` shapes the ring, while the gate only fades what is left at the end.
  const double tau = open ? 0.09 : 0.018;
  std::vector<double> out(SampleCount(open ? 0.26 : 0.08, rate));
  StateVariableFilter filter;
  filter.Set(7000.0, 0.7, rate);
  const double gateLength = open ? 0.2 : 0.06;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    out[i] = GateEnvelope(t, gateLength, 0.0008, 0.02) * std::exp(-t / tau) * filter.Process(noise.Bipolar()).high;
  }
  return out;
}

std::vector<double> Crash(Noise& noise, int rate) {
  std::vector<double> out(SampleCount(1.8, rate));
  StateVariableFilter filter;
  filter.Set(5000.0, 0.5, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    const auto f = filter.Process(noise.Bipolar());
    // By the end of the 1.5 s gate the decay is down to about 0.07, and the release takes that to
    // silence.
    out[i] = GateEnvelope(t, 1.5, 0.002, 0.3) * std::exp(-t / 0.55) * (f.high + 0.5 * f.band);
  }
  return out;
}

std::vector<double> BassNote(int midi, double gate, int rate) {
  constexpr double kRelease = 0.03;
  std::vector<double> out(SampleCount(gate + kRelease, rate));
  const double hz = NoteHz(midi);
  Oscillator saw(Wave::Saw);
  Oscillator sub(Wave::Sine);
  StateVariableFilter filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    // Resetting the cutoff every sample makes the pluck: it falls from 1980 Hz towards 280 Hz,
    // passing about 905 Hz at 50 ms.
    filter.Set(280.0 + 1700.0 * std::exp(-t / 0.05), 1.4, rate);
    const double env = GateEnvelope(t, gate, 0.003, kRelease) * (0.6 + 0.4 * std::exp(-t / 0.1));
    // The sine has the saw's own pitch and bypasses the filter, so the fundamental stays firm as
    // the cutoff drops.
    out[i] = env * (filter.Process(saw.Next(hz, rate)).low + 0.5 * sub.Next(hz, rate));
  }
  return out;
}

std::vector<double> LeadNote(int midi, double gate, int rate) {
  constexpr double kRelease = 0.07;
  std::vector<double> out(SampleCount(gate + kRelease, rate));
  const double hz = NoteHz(midi);
  Oscillator square(Wave::Pulse, 0.0, 0.5);
  Oscillator narrow(Wave::Pulse, 0.37, 0.25);
  Oscillator vibrato(Wave::Sine);
  StateVariableFilter tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    // Vibrato sets in after the attack, as a singer's would.
    const double depth = 0.012 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2));
    const double f = hz * (1.0 + depth * vibrato.Next(5.5, rate));
    tone.Set(2200.0 + 2500.0 * std::exp(-t / 0.08), 0.9, rate);
    const double s = 0.6 * square.Next(f, rate) + 0.4 * narrow.Next(f * 1.004, rate);
    const double env = GateEnvelope(t, gate, 0.005, kRelease) * (0.75 + 0.25 * std::exp(-t / 0.1));
    out[i] = env * tone.Process(s).low;
  }
  return out;
}

std::vector<double> ChordStab(const std::array<int, 3>& midi, double gate, int rate) {
  constexpr double kRelease = 0.05;
  std::vector<double> out(SampleCount(gate + kRelease, rate));
  for (std::size_t n = 0; n < midi.size(); ++n) {
    const double hz = NoteHz(midi[n]);
    // Different starting values for each note and saw keep the six waves from lining up at the
    // attack.
    Oscillator a(Wave::Saw, 0.13 * n);
    Oscillator b(Wave::Saw, 0.5 + 0.21 * n);
    StateVariableFilter filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = Seconds(i, rate);
      filter.Set(800.0 + 2000.0 * std::exp(-t / 0.06), 1.0, rate);
      const double s = a.Next(hz * 1.005, rate) + b.Next(hz / 1.005, rate);
      // Adds to the zero-filled buffer, since the three notes are rendered one after another; the
      // sum is not divided by three.
      out[i] += GateEnvelope(t, gate, 0.002, kRelease) * std::exp(-t / 0.15) * filter.Process(s).low;
    }
  }
  return out;
}

std::vector<double> ArpPluck(int midi, int rate) {
  std::vector<double> out(SampleCount(0.16, rate));
  const double hz = NoteHz(midi);
  Oscillator tri(Wave::Triangle);
  Oscillator square(Wave::Pulse);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    const double env = GateEnvelope(t, 0.12, 0.001, 0.04) * std::exp(-t / 0.06);
    out[i] = env * (tri.Next(hz, rate) + 0.3 * square.Next(hz, rate));
  }
  return out;
}

}  // namespace synth
