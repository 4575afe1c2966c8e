// The sound files the build wrote: valid 16-bit mono PCM (the music Ogg
// Vorbis, decoded by the game), audible, never at full scale, one-shots
// starting and ending in silence, and byte for byte what the synthesiser
// renders now (so the build is deterministic and not stale).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "built_sound.h"
#include "rendered_sounds.h"
#include "synth/wav.h"
#include "wav_reader.h"

namespace {

using synth_test::BuiltPath;
using synth_test::ReadFileBytes;

struct Expected {
  const char* name;
  int sampleRate;
  double minSeconds;
  double maxSeconds;
  bool oneShot;
};

// Effects are short so fast taps do not pile up; the theme loops.
constexpr Expected kSounds[] = {
    {"ButtonSound1", 44100, 0.04, 0.2, true}, {"ButtonSound2", 44100, 0.04, 0.2, true},
    {"Coin", 44100, 0.15, 0.6, true},         {"GetCoin", 44100, 0.7, 1.6, true},
    {"HitAttack1", 44100, 0.1, 0.8, true},    {"HitAttack2", 44100, 0.1, 0.8, true},
    {"HitAttack3", 44100, 0.1, 0.8, true},    {"HitAttack4", 44100, 0.1, 0.8, true},
    {"HitAttack5", 44100, 0.1, 0.8, true},    {"HitAttack6", 44100, 0.1, 0.8, true},
    {"HitAttack7", 44100, 0.1, 0.8, true},    {"HitAttack8", 44100, 0.1, 0.8, true},
    {"ThemeSound", 22050, 30.0, 40.0, false},
};

class BuiltSound : public ::testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    const auto path = BuiltPath(GetParam().name);
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " was not built";
    bytes_ = ReadFileBytes(path);
    wav_ = synth_test::ReadSoundBytes(bytes_);
    compressed_ = engine::LooksLikeOgg(bytes_);
    ASSERT_EQ(wav_.error, "") << path;
  }

  std::vector<std::uint8_t> bytes_;
  synth_test::WavFile wav_;
  bool compressed_ = false;
};

TEST_P(BuiltSound, HasTheRateAndLengthOfItsKind) {
  EXPECT_EQ(wav_.sampleRate, GetParam().sampleRate);
  EXPECT_GE(wav_.Seconds(), GetParam().minSeconds);
  EXPECT_LE(wav_.Seconds(), GetParam().maxSeconds);
}

TEST_P(BuiltSound, IsAudibleAndPeaksJustBelowFullScale) {
  double sumSquares = 0.0;
  int peak = 0;
  bool fullScale = false;
  for (std::int16_t s : wav_.samples) {
    sumSquares += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    fullScale = fullScale || s == INT16_MAX || s == INT16_MIN;
  }
  const double rms = std::sqrt(sumSquares / static_cast<double>(wav_.samples.size())) / 32767.0;
  EXPECT_GT(rms, 0.05) << "too quiet to hear over the music";
  EXPECT_FALSE(fullScale) << "a sample sits at full scale: the clip clipped";
  // Normalised to -1 dBFS: the loudest sample is that peak, within rounding
  // (within the codec's error when compressed).
  EXPECT_NEAR(peak, synth::kPeakLevel * 32767.0, compressed_ ? 0.06 * 32767.0 : 1.0);
}

TEST_P(BuiltSound, MatchesAFreshRenderByteForByte) {
  const auto& rendered = synth_test::RenderedFile(GetParam().name);
  EXPECT_TRUE(bytes_ == rendered) << "the built file differs from what the synthesiser renders";
}

// Long music is compressed: as WAV the theme alone was half the browser's
// download. What the player hears stays close to what was rendered: same
// length to the sample, and a signal-to-noise ratio of at least 20 dB.
TEST(BuiltMusic, ThemeIsOggVorbisAnEighthOfItsWavAndSoundsAsRendered) {
  const auto bytes = ReadFileBytes(BuiltPath("ThemeSound"));
  ASSERT_TRUE(engine::LooksLikeOgg(bytes)) << "the theme is not Ogg Vorbis";
  const synth::SoundRecipe* theme = synth_test::FindRecipe("ThemeSound");
  ASSERT_NE(theme, nullptr);
  const synth::Pcm16 rendered = synth::Quantise(theme->render());
  const std::size_t wavBytes = synth::EncodeWav(rendered).size();
  EXPECT_LE(bytes.size() * 8, wavBytes) << bytes.size() << " bytes against " << wavBytes << " as WAV";
  const auto decoded = synth_test::ReadSoundBytes(bytes);
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.channels, 1);
  ASSERT_EQ(decoded.samples.size(), rendered.samples.size());
  double signal = 0.0, noise = 0.0;
  for (std::size_t i = 0; i < rendered.samples.size(); ++i) {
    const double s = rendered.samples[i], d = decoded.samples[i];
    signal += s * s;
    noise += (s - d) * (s - d);
  }
  EXPECT_GE(10.0 * std::log10(signal / std::max(noise, 1.0)), 20.0) << "the decoded theme strays from the rendered one";
}

// The one-shot effects; the theme's seam is checked by the theme tests.
class BuiltEffect : public BuiltSound {};

TEST_P(BuiltEffect, StartsAndEndsInSilence) {
  // Exactly silent as WAV; within the codec's error (-50 dBFS) compressed.
  const int quiet = compressed_ ? 100 : 0;
  EXPECT_LE(std::abs(wav_.samples.front()), quiet) << "a step at the start is heard as a click";
  EXPECT_LE(std::abs(wav_.samples.back()), quiet) << "a step at the end is heard as a click";
}

std::vector<Expected> OneShots() {
  std::vector<Expected> out;
  for (const Expected& e : kSounds) {
    if (e.oneShot) {
      out.push_back(e);
    }
  }
  return out;
}

std::string ParamName(const ::testing::TestParamInfo<Expected>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(AllSounds, BuiltSound, ::testing::ValuesIn(kSounds), ParamName);
INSTANTIATE_TEST_SUITE_P(Effects, BuiltEffect, ::testing::ValuesIn(OneShots()), ParamName);

}  // namespace
