// The game's shared uniform random generator. Integer ranges are [min, max),
// float ranges [min, max]. Seeded from the clock unless `Seed` is called
// (--seed, tests), which makes every run repeatable.
#pragma once

#include <cstdint>

namespace engine::random {

void Seed(std::uint64_t seed);
// A uniform integer in [min, max); min when max <= min.
int Range(int min, int max);
// A uniform float in [min, max].
float Range(float min, float max);

}  // namespace engine::random
