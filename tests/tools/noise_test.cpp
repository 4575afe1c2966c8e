// The synthesiser's generator: repeatable from its seed, distinct between
// seeds, uniform over its ranges.

#include <gtest/gtest.h>

#include <vector>

#include "synth/noise.h"

namespace {

// Compares raw sequences from the generator and checks the range and mean of its ranged draws.
// Draw builds a new generator on each call, so two calls share no state and their vectors can
// agree only through the seed.
std::vector<std::uint64_t> Draw(std::uint64_t seed, int count) {
  synth::Noise noise(seed);
  std::vector<std::uint64_t> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(noise.Next());
  }
  return out;
}

TEST(Noise, SameSeedSameSequence) { EXPECT_EQ(Draw(808, 1000), Draw(808, 1000)); }

TEST(Noise, NeighbouringSeedsGiveUnrelatedSequences) {
  const auto a = Draw(1, 1000);
  const auto b = Draw(2, 1000);
  int equal = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    equal += a[i] == b[i] ? 1 : 0;
  }
  EXPECT_EQ(equal, 0);
}

TEST(Noise, SeedZeroIsNotStuck) {
  const auto a = Draw(0, 100);
  EXPECT_NE(a[0], a[1]);
  EXPECT_NE(a[1], a[2]);
}

TEST(Noise, UnitAndBipolarStayInRangeAndAreCentred) {
  synth::Noise noise(42);
  constexpr int kDraws = 100000;
  double unitSum = 0.0;
  double bipolarSum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const double u = noise.Unit();
    const double b = noise.Bipolar();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    ASSERT_GE(b, -1.0);
    ASSERT_LT(b, 1.0);
    unitSum += u;
    bipolarSum += b;
  }
  // Over 100000 uniform draws the standard error is about 0.0009 for the unit mean and 0.0018 for
  // the bipolar one, so 0.01 leaves more than five.
  EXPECT_NEAR(unitSum / kDraws, 0.5, 0.01);
  EXPECT_NEAR(bipolarSum / kDraws, 0.0, 0.01);
}

}  // namespace
