// The loop bus: whatever passes its end sounds at its start, echoes
// included, so the rendered loop is periodic.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/loop_buffer.h"

namespace {

TEST(LoopBuffer, AVoicePastTheEndWrapsToTheStart) {
  synth::LoopBuffer bus(10);
  bus.Mix({1.0, 2.0, 3.0, 4.0}, 8, 0.5);
  const std::vector<double> expected = {1.5, 2.0, 0, 0, 0, 0, 0, 0, 0.5, 1.0};
  EXPECT_EQ(bus.Samples(), expected);
}

TEST(LoopBuffer, AStartBeyondOneLoopLandsWhereItWouldInTheRepeat) {
  synth::LoopBuffer bus(10);
  bus.Mix({1.0}, 23, 1.0);
  EXPECT_EQ(bus.Samples()[3], 1.0);
}

TEST(LoopBuffer, AVoiceLongerThanTheLoopOverlapsItself) {
  synth::LoopBuffer bus(4);
  bus.Mix(std::vector<double>(10, 1.0), 0, 1.0);
  const std::vector<double> expected = {3, 3, 2, 2};
  EXPECT_EQ(bus.Samples(), expected);
}

TEST(LoopBuffer, EchoesOfTheEndSoundAtTheStart) {
  constexpr std::size_t kLength = 1000;
  constexpr std::size_t kDelay = 300;
  constexpr double kFeedback = 0.5;
  synth::LoopBuffer bus(kLength);
  bus.Mix({1.0}, 900, 1.0);
  bus.AddEcho(kDelay, kFeedback, 1.0);
  const auto& s = bus.Samples();
  // Echo k sits k delays after the impulse, wrapped, at feedback^(k-1);
  // 900 + 300k mod 1000 visits 200, 500, 800, 100, 400, 700, 0, 300, 600, 900.
  double level = 1.0;
  std::vector<double> expected(kLength, 0.0);
  expected[900] = 1.0;
  for (int k = 1; k < 60; ++k) {
    expected[(900 + kDelay * static_cast<std::size_t>(k)) % kLength] += level;
    level *= kFeedback;
  }
  for (std::size_t i = 0; i < kLength; ++i) {
    ASSERT_NEAR(s[i], expected[i], 1e-7) << "at sample " << i;
  }
  EXPECT_GT(s[200], 1.0);  // the first echo, plus the echoes that came round the loop
}

}  // namespace
