// Ogg Vorbis, the music's format: the shipped theme decodes to the length the
// synthesiser rendered; damaged, cut, foreign or oversized streams give no
// samples and a reason, never a crash or an unbounded allocation; the clip
// loader picks the decoder by the file's name and names the file when it fails;
// its decoder thread delivers exactly what the decoder gives, and a damaged
// stream becomes a silent clip that says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/ogg_vorbis.h"
#include "engine/audio/wav_helpers.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> BuiltTheme() {
  std::ifstream in(fs::path(KO_BINARY_DIR) / "assets" / "sounds" / "ThemeSound.ogg", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(OggVorbis, TheShippedThemeDecodesWholeAtItsRate) {
  const auto bytes = BuiltTheme();
  ASSERT_TRUE(engine::LooksLikeOgg(bytes)) << "the build wrote no Ogg theme";
  const engine::DecodedSound sound = engine::DecodeOggVorbis(bytes);
  ASSERT_EQ(sound.error, "");
  EXPECT_EQ(sound.channels, 1);
  EXPECT_EQ(sound.sampleRate, 22050);
  // Sixteen bars at 125 beats a minute: 30.72 s, to the sample.
  EXPECT_EQ(sound.samples.size(), 677376u);
}

TEST(OggVorbis, DamagedStreamsGiveNoSamplesAndAReason) {
  const auto good = BuiltTheme();
  ASSERT_GT(good.size(), 20000u);
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  auto flipped = good;
  for (std::size_t i = 40; i < 4000; i += 7) flipped[i] ^= 0x5A;  // the headers garbled
  std::vector<std::uint8_t> foreign = {'O', 'g', 'g', 'S'};
  foreign.resize(600, 0x11);
  std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"a WAV file", wav},
      {"only the capture pattern", {'O', 'g', 'g', 'S'}},
      {"the capture pattern and noise", foreign},
      {"cut inside the headers", cut(60)},
      {"headers garbled", flipped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::DecodedSound sound = engine::DecodeOggVorbis(c.bytes);
    EXPECT_NE(sound.error, "");
    EXPECT_TRUE(sound.samples.empty());
  }
}

TEST(OggVorbis, AStreamCutShortDecodesWhatIsThereWithinItsLength) {
  // A file cut part-way (a download stopped short) plays the part that came.
  const auto good = BuiltTheme();
  const std::vector<std::uint8_t> half(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const engine::DecodedSound sound = engine::DecodeOggVorbis(half);
  EXPECT_EQ(sound.error, "");
  EXPECT_GT(sound.samples.size(), 677376u / 4);
  EXPECT_LT(sound.samples.size(), 677376u);
}

TEST(OggVorbis, AStreamLongerThanTheBoundIsRefusedBeforeItFillsMemory) {
  const auto bytes = BuiltTheme();
  const engine::DecodedSound within = engine::DecodeOggVorbis(bytes, 677376);
  EXPECT_EQ(within.error, "");
  const engine::DecodedSound over = engine::DecodeOggVorbis(bytes, 677375);
  EXPECT_NE(over.error, "");
  EXPECT_TRUE(over.samples.empty());
}

TEST(OggVorbis, DecodedInStepsTheThemeIsTheSameAndEachStepIsBounded) {
  // A page without threads decodes a step a turn: every step size gives the
  // samples the whole decoding gives, and no step decodes much more than
  // it was asked for (one of vorbisfile's reads more at most).
  const auto bytes = BuiltTheme();
  const engine::DecodedSound whole = engine::DecodeOggVorbis(bytes);
  ASSERT_EQ(whole.error, "");
  constexpr std::size_t kOneRead = 8192 / sizeof(std::int16_t);
  for (std::size_t step : {std::size_t{1}, std::size_t{3000}, std::size_t{16384}}) {
    SCOPED_TRACE("steps of " + std::to_string(step));
    engine::OggVorbisSteps steps(bytes);
    std::size_t calls = 0, before = 0;
    while (!steps.Step(step)) {
      ++calls;
      const std::size_t now = steps.DecodedSamples();
      ASSERT_GE(now, before + step);
      ASSERT_LT(now, before + step + kOneRead);
      before = now;
    }
    EXPECT_GE(calls + 1, whole.samples.size() / (step + kOneRead));
    EXPECT_TRUE(steps.Done());
    const engine::DecodedSound sound = steps.Take();
    EXPECT_EQ(sound.error, "");
    EXPECT_EQ(sound.channels, whole.channels);
    EXPECT_EQ(sound.sampleRate, whole.sampleRate);
    EXPECT_TRUE(sound.samples == whole.samples);
  }
}

TEST(OggVorbis, DecodedInStepsAFaultyStreamEndsWithAReasonAndNoSamples) {
  const auto good = BuiltTheme();
  auto flipped = good;
  for (std::size_t i = 40; i < 4000; i += 7) flipped[i] ^= 0x5A;
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t maxSamples;
  } cases[] = {
      {"not Ogg", {'R', 'I', 'F', 'F'}, engine::kMaxDecodedSamples},
      {"headers garbled", flipped, engine::kMaxDecodedSamples},
      // Refused before a sample is decoded: the stream says its length.
      {"longer than the bound", good, 677375},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::OggVorbisSteps steps(c.bytes, c.maxSamples);
    EXPECT_TRUE(steps.Done());
    EXPECT_TRUE(steps.Step(16384));
    const engine::DecodedSound sound = steps.Take();
    EXPECT_NE(sound.error, "");
    EXPECT_TRUE(sound.samples.empty());
  }
}

TEST(OggVorbis, TheClipLoaderDecodesOggByNameAndNamesAFileItCannotRead) {
  testing_support::TempDataDir dir("ko-ogg-");
  engine::AudioClip::ClearCache();
  const fs::path theme = dir.Path() / "theme.ogg";
  {
    const auto bytes = BuiltTheme();
    std::ofstream(theme, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  std::string error;
  const auto clip = engine::AudioClip::Load(theme, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_NEAR(clip->Duration(), 30.72f, 1e-3f);

  // A WAV named .ogg, a folder named .ogg, and nothing at all.
  const fs::path wavInDisguise = dir.Path() / "tone.ogg";
  audio_test::WriteWav(wavInDisguise, std::vector<int>(2205, 1000), 1, 22050);
  const fs::path folder = dir.Path() / "folder.ogg";
  fs::create_directories(folder);
  for (const fs::path& file : {wavInDisguise, folder, dir.Path() / "missing.ogg"}) {
    SCOPED_TRACE(file.filename().string());
    std::string why;
    EXPECT_FALSE(engine::AudioClip::Load(file, &why));
    EXPECT_NE(why.find(file.filename().string()), std::string::npos) << why;
  }
  engine::AudioClip::ClearCache();
}

TEST(OggVorbis, TheLoadedClipHoldsWhatTheDecoderGivesOnceDelivered) {
  testing_support::TempDataDir dir("ko-ogg-");
  engine::AudioClip::ClearCache();
  const auto bytes = BuiltTheme();
  const engine::DecodedSound direct = engine::DecodeOggVorbis(bytes);
  ASSERT_EQ(direct.error, "");
  // Two files loaded back to back: the decoder takes them in turn.
  const fs::path first = dir.Path() / "first.ogg", second = dir.Path() / "second.ogg";
  WriteBytes(first, bytes);
  WriteBytes(second, bytes);
  const auto a = engine::AudioClip::Load(first), b = engine::AudioClip::Load(second);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  for (const auto& clip : {a, b}) {
    SCOPED_TRACE(clip->Name());
    EXPECT_EQ(clip->Fault(), "");
    EXPECT_TRUE(clip->Decoded());
    EXPECT_EQ(clip->Channels(), direct.channels);
    EXPECT_EQ(clip->SampleRate(), direct.sampleRate);
    EXPECT_EQ(clip->Samples(), direct.samples);
    EXPECT_EQ(clip->FrameCount(), direct.samples.size() / static_cast<std::size_t>(direct.channels));
  }
  engine::AudioClip::ClearCache();
}

TEST(OggVorbis, ADamagedStreamLoadsAsASilentClipThatSaysWhy) {
  testing_support::TempDataDir dir("ko-ogg-");
  engine::AudioClip::ClearCache();
  const auto good = BuiltTheme();
  ASSERT_GT(good.size(), 20000u);
  auto garbled = good;
  for (std::size_t i = 40; i < 4000; i += 7) garbled[i] ^= 0x5A;
  std::vector<std::uint8_t> noise = {'O', 'g', 'g', 'S'};
  noise.resize(600, 0x11);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"garbled.ogg", garbled},
      {"noise.ogg", noise},
      {"cut.ogg", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)},
  };
  engine::World world;
  world.AddSystem<engine::AudioSystem>(engine::AudioOutput::None);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.Path() / c.name, c.bytes);
    const auto clip = engine::AudioClip::Load(dir.Path() / c.name);
    ASSERT_TRUE(clip) << "an Ogg stream is refused only once its decoder has read it";
    EXPECT_NE(clip->Fault().find("cannot be decoded"), std::string::npos) << clip->Fault();
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_EQ(clip->Duration(), 0.0f);
    // Played, it is over at once: game logic waiting for it goes on.
    auto& source = world.CreateObject(c.name).AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
  }
  engine::AudioClip::ClearCache();
}

}  // namespace
