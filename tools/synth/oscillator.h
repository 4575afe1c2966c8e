// A phase-accumulating oscillator. Saw and pulse are band-limited with
// polynomial steps (PolyBLEP) so high notes do not fold back as hiss.
#pragma once

namespace synth {

enum class Wave { Sine, Triangle, Saw, Pulse };

class Oscillator {
 public:
  // `phase` is the starting position in cycles, [0, 1).
  explicit Oscillator(Wave wave, double phase = 0.0, double pulseWidth = 0.5);

  // The next sample at `frequencyHz`, advancing the phase by one sample.
  double Next(double frequencyHz, double sampleRate);

 private:
  Wave wave_;
  double phase_;
  double width_;
};

// Frequency of a MIDI note number (69 is A 440 Hz).
double NoteHz(double midiNote);

}  // namespace synth
