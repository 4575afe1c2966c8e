// A played clip reaches the output: with KO_AUDIO_WAVE the mix is written to a
// WAV file by OpenAL Soft's wave writer, and the file holds the clip's tone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_helpers.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(WaveOutputTest, PlayedClipIsWrittenToTheWaveFile) {
  const testing_support::TempDir folder("ko-wave-");
  const fs::path& dir = folder.Path();
  const fs::path out = dir / "mix.wav";
  const fs::path clipFile = dir / "tone.wav";
  audio_test::WriteWav(clipFile, audio_test::Sine(440, 0.3, 22050, 0.5), 1, 22050);
  setenv("KO_AUDIO_WAVE", out.c_str(), 1);
  {
    engine::World world;
    // Asked for no device: the wave file still wins.
    auto& audio = world.AddSystem<engine::AudioSystem>(engine::AudioOutput::None);
    ASSERT_TRUE(audio.HasDevice());
    auto& source = world.CreateObject("speaker").AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Load(clipFile);
    ASSERT_TRUE(source.clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The wave writer mixes in real time.
    for (int i = 0; i < 200 && source.IsPlaying(); ++i) {
      world.RunFrame(1.0f / 60);
      SDL_Delay(10);
    }
    EXPECT_FALSE(source.IsPlaying());
    SDL_Delay(50);
  }
  unsetenv("KO_AUDIO_WAVE");

  const audio_test::Recording rec = audio_test::ReadRecording(out);
  ASSERT_EQ(rec.error, "");
  ASSERT_GT(rec.rate, 0);
  // The loud part of the recording is the clip: about 0.3 s of a 440 Hz tone
  // at half scale.
  std::size_t first = rec.left.size(), last = 0;
  float peak = 0;
  for (std::size_t i = 0; i < rec.left.size(); ++i) {
    const float a = std::fabs(rec.left[i]);
    peak = std::max(peak, a);
    if (a > 0.05f) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, last) << "the recording is silent";
  EXPECT_GT(peak, 0.2f);
  const double seconds = static_cast<double>(last - first) / rec.rate;
  EXPECT_NEAR(seconds, 0.3, 0.05);
  int crossings = 0;
  for (std::size_t i = first + 1; i <= last; ++i)
    if ((rec.left[i - 1] < 0) != (rec.left[i] < 0)) ++crossings;
  EXPECT_NEAR(crossings / seconds, 880, 60);  // two zero crossings per period
}

// Each test of this file runs in a process of its own (the wave writer is
// set up once per process). An Ogg clip played the moment it is loaded, while
// its decoder is still at work, sounds as soon as the samples are there.
TEST(WaveOutputTest, AnOggClipPlayedBeforeItIsDecodedStillSounds) {
  const testing_support::TempDir folder("ko-wave-");
  const fs::path& dir = folder.Path();
  const fs::path out = dir / "mix.wav";
  const fs::path clipFile = dir / "theme.ogg";
  {
    std::ifstream in(fs::path(KO_BINARY_DIR) / "assets" / "sounds" / "ThemeSound.ogg", std::ios::binary);
    std::ofstream(clipFile, std::ios::binary) << in.rdbuf();
  }
  setenv("KO_AUDIO_WAVE", out.c_str(), 1);
  {
    engine::World world;
    auto& audio = world.AddSystem<engine::AudioSystem>(engine::AudioOutput::None);
    ASSERT_TRUE(audio.HasDevice());
    engine::AudioClip::ClearCache();
    auto& source = world.CreateObject("speaker").AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Load(clipFile);
    ASSERT_TRUE(source.clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "waiting for its samples counts as playing";
    EXPECT_EQ(source.Time(), 0.0f);
    for (int i = 0; i < 40; ++i) {
      world.RunFrame(1.0f / 60);
      SDL_Delay(10);
    }
    EXPECT_TRUE(source.clip->Decoded());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(source.Time(), 0.0f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    SDL_Delay(50);
    engine::AudioClip::ClearCache();
  }
  unsetenv("KO_AUDIO_WAVE");

  const audio_test::Recording rec = audio_test::ReadRecording(out);
  ASSERT_EQ(rec.error, "");
  float peak = 0;
  for (const float s : rec.left) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f) << "the recording is silent";
}

}  // namespace
