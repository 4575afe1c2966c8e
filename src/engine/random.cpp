#include "engine/random.h"

#include <chrono>
#include <random>

namespace engine::random {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 gen(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return gen;
}

}  // namespace

void Seed(std::uint64_t seed) { Generator().seed(seed); }

int Range(int min, int max) {
  if (max <= min) return min;
  // Our own mapping instead of std::uniform_int_distribution keeps seeded runs
  // identical across standard libraries.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = Generator()(); while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Range(float min, float max) {
  // 24 random bits give every float step of [0, 1], both ends included.
  const std::uint64_t bits = Generator()() >> 40;
  const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * t;
}

}  // namespace engine::random
