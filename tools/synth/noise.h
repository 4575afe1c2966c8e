// The synthesiser's own seeded generator (xorshift64*), so every build draws
// the same noise on every machine and library: no clock, no library
// distributions.
#pragma once

#include <cstdint>

namespace synth {

class Noise {
 public:
  // Any seed, zero included, gives a usable generator.
  explicit Noise(std::uint64_t seed);

  // The next raw 64-bit value.
  std::uint64_t Next();
  // Uniform in [0, 1).
  double Unit();
  // Uniform in [-1, 1).
  double Bipolar();

 private:
  std::uint64_t state_;
};

}  // namespace synth
