#include "synth/noise.h"

namespace synth {

Noise::Noise(std::uint64_t seed) {
  // One splitmix64 step spreads small seeds over the whole state and never
  // leaves it at zero, the one state xorshift cannot leave.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  state_ = z != 0 ? z : 0x2545F4914F6CDD1DULL;
}

std::uint64_t Noise::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1DULL;
}

double Noise::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double Noise::Bipolar() { return Unit() * 2.0 - 1.0; }

}  // namespace synth
