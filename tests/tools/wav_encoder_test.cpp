// Normalising, quantising and writing WAV files, read back by the tests'
// own reader.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/wav.h"
#include "wav_reader.h"

namespace {

// Takes samples from floating point through quantising to file bytes and back, checking each stage
// apart. MakeClip supplies the input for the quantiser tests, while the full-scale and encoder
// tests fill the 16-bit samples by hand, so they do not depend on the scaling. The last test
// damages encoded bytes to show that the reader reports errors, which the round trips rely on.
synth::Clip MakeClip(std::vector<double> samples, int rate = synth::kEffectRate) {
  synth::Clip clip;
  clip.sampleRate = rate;
  clip.samples = std::move(samples);
  return clip;
}

TEST(Quantise, ScalesTheLargestMagnitudeToThePeakLevel) {
  // The negative peak sets the scale; the others keep their proportions.
  const auto pcm = synth::Quantise(MakeClip({0.0, 0.5, -2.0, 1.0}));
  // The largest magnitude is 2.0, so 0.5 lands at a quarter of this level and 1.0 at half of it.
  const double full = synth::kPeakLevel * 32767.0;
  ASSERT_EQ(pcm.samples.size(), 4u);
  EXPECT_EQ(pcm.samples[0], 0);
  EXPECT_EQ(pcm.samples[1], std::lround(full / 4));
  EXPECT_EQ(pcm.samples[2], -std::lround(full));
  EXPECT_EQ(pcm.samples[3], std::lround(full / 2));
  EXPECT_FALSE(synth::HasFullScaleSample(pcm));
}

TEST(Quantise, LoudInputNeverReachesFullScale) {
  std::vector<double> loud;
  for (int i = 0; i < 1000; ++i) {
    loud.push_back(50.0 * std::sin(0.1 * i));
  }
  const auto pcm = synth::Quantise(MakeClip(loud));
  EXPECT_FALSE(synth::HasFullScaleSample(pcm));
}

// The largest magnitude is zero here, so a scale found by dividing by it would be undefined.
TEST(Quantise, SilenceStaysSilent) {
  const auto pcm = synth::Quantise(MakeClip(std::vector<double>(100, 0.0)));
  ASSERT_EQ(pcm.samples.size(), 100u);
  for (std::int16_t s : pcm.samples) {
    EXPECT_EQ(s, 0);
  }
}

TEST(HasFullScaleSample, FlagsEitherEndOfTheRangeOnly) {
  struct Case {
    std::int16_t value;
    bool clipped;
  };
  // The values next to each end pin the limit: -32767 is the mirror of INT16_MAX and still counts
  // as unclipped.
  for (const Case& c : {Case{INT16_MAX, true}, Case{INT16_MIN, true}, Case{32766, false}, Case{-32767, false}}) {
    synth::Pcm16 pcm;
    pcm.samples = {0, c.value, 0};
    EXPECT_EQ(synth::HasFullScaleSample(pcm), c.clipped) << c.value;
  }
}

TEST(EncodeWav, WritesA16BitMonoPcmFileThatReadsBack) {
  synth::Pcm16 pcm;
  pcm.sampleRate = 22050;
  // 258 is 0x0102, so swapped bytes would read back as 513.
  pcm.samples = {0, 1, -1, 12345, -32767, 258, 7};
  const auto bytes = synth::EncodeWav(pcm);
  // The header is 12 bytes of RIFF, 8 + 16 of format chunk and 8 of data chunk head, 44 in all;
  // seven samples make 58.
  EXPECT_EQ(bytes.size(), 44u + 2 * pcm.samples.size());
  const auto wav = synth_test::ParseWav(bytes);
  ASSERT_EQ(wav.error, "");
  EXPECT_EQ(wav.sampleRate, 22050);
  EXPECT_EQ(wav.samples, pcm.samples);
}

TEST(EncodeWav, AnEmptyClipIsStillAValidFile) {
  const auto wav = synth_test::ParseWav(synth::EncodeWav(synth::Pcm16{}));
  EXPECT_EQ(wav.error, "");
  EXPECT_TRUE(wav.samples.empty());
}

TEST(ParseWav, RejectsDamagedFiles) {
  synth::Pcm16 pcm;
  pcm.samples = {1, 2, 3};
  const auto good = synth::EncodeWav(pcm);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // Guards the reader the other tests trust: each damage must be seen.
  const Case cases[] = {{"RIFF tag", 0, 'X'}, {"size field", 4, 0}, {"format code", 20, 3},
                        {"channel count", 22, 2}, {"bit depth", 34, 8}, {"data size", 40, 0xFF}};
  for (const Case& c : cases) {
    // A new copy for each case keeps one damage from hiding behind another.
    auto bad = good;
    bad[c.at] = c.value;
    EXPECT_NE(synth_test::ParseWav(bad).error, "") << c.what;
  }
}

}  // namespace
