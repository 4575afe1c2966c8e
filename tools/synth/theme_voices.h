// The instruments of the music theme. Each returns one note as samples at
// `rate`, starting at zero and ending at zero; the arranger places them in
// the loop.
#pragma once

#include <array>
#include <vector>

#include "synth/noise.h"

namespace synth {

// Four-on-the-floor kick: a sine dropping to a deep thump.
std::vector<double> KickDrum(int rate);
// Snare: a short tone for the drum body and a band of noise for the wires.
std::vector<double> SnareDrum(Noise& noise, int rate);
// Hand clap: three quick noise bursts and a short tail.
std::vector<double> Clap(Noise& noise, int rate);
// Hi-hat; `open` rings about five times longer.
std::vector<double> HiHat(Noise& noise, bool open, int rate);
// Crash cymbal marking the start of a section.
std::vector<double> Crash(Noise& noise, int rate);

// Bass: a resonant plucked saw, held `gate` seconds.
std::vector<double> BassNote(int midi, double gate, int rate);
// Lead: two detuned pulses with delayed vibrato, held `gate` seconds.
std::vector<double> LeadNote(int midi, double gate, int rate);
// Offbeat chord stab: three notes of two detuned saws each, filtered.
std::vector<double> ChordStab(const std::array<int, 3>& midi, double gate, int rate);
// Arpeggio pluck: a short bright blip.
std::vector<double> ArpPluck(int midi, int rate);

}  // namespace synth
