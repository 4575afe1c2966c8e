// The music theme: long enough, a whole number of bars, and seamless where
// the clip wraps from its last sample to its first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "built_sound.h"
#include "synth/theme.h"
#include "wav_reader.h"

namespace {

using synth_test::MeasureSeam;

// The shipped theme as the game decodes it.
synth_test::WavFile BuiltTheme() { return synth_test::ReadBuiltSound("ThemeSound"); }

TEST(Theme, LastsAtLeastThirtySecondsOfWholeBars) {
  const auto wav = BuiltTheme();
  ASSERT_EQ(wav.error, "");
  EXPECT_GE(wav.Seconds(), 30.0);
  EXPECT_EQ(wav.samples.size(), synth::kThemeLoopSamples);
  EXPECT_EQ(synth::kThemeLoopSamples % (16 * synth::kThemeStepSamples), 0u);
}

TEST(Theme, LoopSeamIsNoRougherThanTheMusicInside) {
  const auto wav = BuiltTheme();
  ASSERT_EQ(wav.error, "");
  // The 99th percentile stands for "a typical loud step" inside the clip;
  // the seam must not exceed it, in value or in slope.
  const auto seam = MeasureSeam(wav.samples, 0.99);
  EXPECT_LE(seam.step, 1.0) << "the wrap from last to first sample jumps";
  EXPECT_LE(seam.slope, 1.0) << "the wrap from last to first sample bends";
}

TEST(Theme, RepeatsExactlyBecauseTailsWrapIntoTheStart) {
  // Rendered twice through as one loop, each half must equal the shipped
  // single pass: a note cut off at the end, or missing its tail at the
  // start, makes the halves differ.
  const auto once = synth::RenderTheme(1).samples;
  const auto twice = synth::RenderTheme(2).samples;
  ASSERT_EQ(twice.size(), 2 * once.size());
  double worst = 0.0;
  for (std::size_t i = 0; i < twice.size(); ++i) {
    worst = std::max(worst, std::abs(twice[i] - once[i % once.size()]));
  }
  EXPECT_LT(worst, 1e-9);
}

// The seam measure itself, on sines cut at chosen points.
struct SeamCase {
  const char* name;
  int lengthSamples;  // of a 100-sample-period sine starting at phase 0
  bool stepSmooth;
  bool slopeSmooth;
};

class SeamMeasure : public ::testing::TestWithParam<SeamCase> {};

TEST_P(SeamMeasure, TellsWholeCyclesFromCutOnes) {
  std::vector<std::int16_t> s;
  for (int i = 0; i < GetParam().lengthSamples; ++i) {
    s.push_back(static_cast<std::int16_t>(std::lround(20000.0 * std::sin(2.0 * std::numbers::pi * i / 100.0))));
  }
  const auto seam = MeasureSeam(s, 0.99);
  EXPECT_EQ(seam.step <= 1.0, GetParam().stepSmooth) << seam.step;
  EXPECT_EQ(seam.slope <= 1.0, GetParam().slopeSmooth) << seam.slope;
}

INSTANTIATE_TEST_SUITE_P(Sines, SeamMeasure,
                         ::testing::Values(SeamCase{"WholeCycles", 1000, true, true},
                                           // Cut at the crest: the wrap falls from the peak to zero.
                                           SeamCase{"CutAtTheCrest", 1025, false, false},
                                           // Cut at the zero crossing: no jump, but the wave folds.
                                           SeamCase{"CutAtHalfCycle", 1050, true, false}),
                         [](const ::testing::TestParamInfo<SeamCase>& info) { return info.param.name; });

}  // namespace
