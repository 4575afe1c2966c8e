// Audio clips and sources without an output device: loading and converting
// WAV files, the clip cache, and the source's play / pause / stop state kept
// by the clip's length in unscaled game time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_helpers.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 0.05f;

// A work folder of the test's own.
struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("ko-audio-") {}
};

TEST(AudioClipTest, LoadsMonoSixteenBitWavAndCachesItByPath) {
  TempDir dir;
  const fs::path file = dir.Path() / "hit.wav";
  audio_test::WriteWav(file, audio_test::Sine(440, 0.25, 22050, 0.5), 1, 22050);
  std::string error;
  auto clip = engine::AudioClip::Load(file, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_NEAR(clip->Duration(), 0.25f, 1e-4f);
  EXPECT_EQ(clip->Samples()[5], static_cast<std::int16_t>(audio_test::Sine(440, 0.25, 22050, 0.5)[5]));
  EXPECT_EQ(engine::AudioClip::Load(dir.Path() / "." / "hit.wav"), clip);
  engine::AudioClip::ClearCache();
  EXPECT_NE(engine::AudioClip::Load(file), clip);
}

TEST(AudioClipTest, EightBitStereoIsConvertedToSixteenBit) {
  TempDir dir;
  const fs::path file = dir.Path() / "coin.wav";
  std::vector<int> stereo;
  for (int i = 0; i < 800; ++i) {
    stereo.push_back(16384);   // left at half scale
    stereo.push_back(-16384);  // right at minus half
  }
  audio_test::WriteWav(file, stereo, 2, 8000, 8);
  std::string error;
  auto clip = engine::AudioClip::Load(file, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_NEAR(clip->Duration(), 0.1f, 1e-4f);
  EXPECT_NEAR(clip->Samples()[100], 16384, 300);
  EXPECT_NEAR(clip->Samples()[101], -16384, 300);
}

TEST(AudioClipTest, UnreadableFilesGiveNoClipAndAnErrorNamingTheFile) {
  TempDir dir;
  const fs::path garbage = dir.Path() / "garbage.wav";
  std::ofstream(garbage) << "this is no sound";
  const fs::path empty = dir.Path() / "empty.wav";
  audio_test::WriteWav(empty, {}, 1, 22050);
  for (const fs::path& file : {dir.Path() / "missing.wav", garbage, empty}) {
    SCOPED_TRACE(file.string());
    std::string error;
    EXPECT_FALSE(engine::AudioClip::Load(file, &error));
    EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
  }
}

// Sound files are read bounded: one above the size cap, or something that is
// no file, is refused unread with a message naming it; a header that claims
// more samples than the file holds, or than a conversion can hold, gives no
// clip and no crash. The sound then plays as silence.
TEST(AudioClipTest, HugeOddOrLyingFilesAreRefusedWithAMessage) {
  TempDir dir;
  const auto wavHeader = [](std::uint32_t dataBytes, int channels, int bits) {
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F'};
    audio_test::PutU32(b, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    audio_test::PutU32(b, 16);
    audio_test::PutU16(b, 1);
    audio_test::PutU16(b, static_cast<std::uint16_t>(channels));
    audio_test::PutU32(b, 8000);
    audio_test::PutU32(b, static_cast<std::uint32_t>(8000 * channels * bits / 8));
    audio_test::PutU16(b, static_cast<std::uint16_t>(channels * bits / 8));
    audio_test::PutU16(b, static_cast<std::uint16_t>(bits));
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    audio_test::PutU32(b, dataBytes);
    return b;
  };
  const auto put = [&](const char* name, const std::vector<std::uint8_t>& bytes, std::uintmax_t size = 0) {
    const fs::path file = dir.Path() / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    if (size) fs::resize_file(file, size);  // sparse: no disk is filled
    return file;
  };
  const std::size_t cap = engine::AudioClip::kMaxFileBytes;
  const struct Case {
    fs::path file;
    const char* message;
  } cases[] = {
      // A real header before 17 MB of samples.
      {put("huge.wav", wavHeader(17u << 20, 1, 16), (17u << 20) + 44), "more than the"},
      {put("just_over.wav", wavHeader(static_cast<std::uint32_t>(cap), 1, 16), cap + 1), "more than the"},
      // A header claiming 4 GB of 8-bit stereo (converted at four times the length) in 100 bytes.
      {put("lying.wav", wavHeader(0xfffffff0u, 2, 8), 100), "cannot be read"},
      {put("no_data.wav", wavHeader(1u << 30, 1, 16)), "holds no samples"},
      {dir.Path(), "a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    std::string error;
    EXPECT_FALSE(engine::AudioClip::Load(c.file, &error));
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A FIFO is refused without waiting for a writer.
  const fs::path fifo = dir.Path() / "fifo.wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string error;
  EXPECT_FALSE(engine::AudioClip::Load(fifo, &error));
  EXPECT_NE(error.find("a FIFO"), std::string::npos) << error;
  // Up to the cap a sound is read.
  const fs::path big = dir.Path() / "big.wav";
  audio_test::WriteWav(big, std::vector<int>(1 << 20, 1000), 1, 22050);
  EXPECT_TRUE(engine::AudioClip::Load(big, &error)) << error;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest()
      : audio(world.AddSystem<engine::AudioSystem>(engine::AudioOutput::None)),
        source(world.CreateObject("player").AddComponent<engine::AudioSource>()) {
    std::vector<std::int16_t> half(11025, 1000);  // 0.5 s
    source.clip = engine::AudioClip::FromSamples("tone", half, 1, 22050);
  }
  void Run(double seconds) {
    const double end = engine::time::UnscaledNow() + seconds;
    while (engine::time::UnscaledNow() + 1e-6 < end) world.RunFrame(kStep);
  }

  engine::World world;
  engine::AudioSystem& audio;
  engine::AudioSource& source;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthAtItsPitch) {
  ASSERT_FALSE(audio.HasDevice());
  struct Case {
    float pitch;
    double stillPlayingAt, stoppedAt;
  };
  for (const Case& c : {Case{1, 0.45, 0.5}, Case{2, 0.2, 0.25}, Case{0.5, 0.95, 1.0}}) {
    SCOPED_TRACE(c.pitch);
    source.pitch = c.pitch;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Run(c.stillPlayingAt);
    EXPECT_TRUE(source.IsPlaying());
    Run(c.stoppedAt - c.stillPlayingAt);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPlayStartsOver) {
  source.Play();
  Run(0.2);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
  Run(1.0);  // paused time does not count
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  Run(0.25);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.05);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  Run(0.3);
  source.Pause();
  source.Play();  // from the start again: a full half second to go
  Run(0.45);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsPaused());
  source.UnPause();  // nothing to go on with after a stop
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedOrUntilTheLoopFlagIsCleared) {
  source.loop = true;
  source.Play();
  Run(2.1);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.1f, 1e-3f);
  source.Stop();
  source.loop = false;
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndDeactivationStops) {
  auto& other = world.CreateObject("other").AddComponent<engine::AudioSource>();
  other.Play();
  EXPECT_FALSE(other.IsPlaying());
  source.loop = true;
  source.Play();
  source.Object().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourceWithoutSystemTest, KeepsItsTimingWhenTheWorldHasNoAudio) {
  engine::World world;
  auto& source = world.CreateObject("player").AddComponent<engine::AudioSource>();
  source.clip = engine::AudioClip::FromSamples("tick", std::vector<std::int16_t>(2205, 0), 1, 22050);
  source.Play();
  world.RunFrame(0.05f);
  EXPECT_TRUE(source.IsPlaying());
  world.RunFrame(0.06f);
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
