// A strike's hit sound really reaches the output: the game's sound catalogue
// and built clips, GMAudio on a World with an audio device, and OpenAL's wave
// writer (KO_AUDIO_WAVE) in place of a sound card. The playing runs in a
// child process, because OpenAL reads its configuration once per process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "audio/gm_audio.h"
#include "audio/sound_catalogue.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;

// The samples of a WAV file as floats in -1 … 1, whatever PCM layout the
// writer chose (16-bit integers or 32-bit floats, plain or extensible).
struct Mix {
  std::string error;
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

Mix ReadMix(const fs::path& path) {
  Mix mix;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    mix.error = "not a WAV file (" + std::to_string(b.size()) + " bytes)";
    return mix;
  }
  int format = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    const std::size_t end = std::min<std::size_t>(b.size(), body + size);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      format = U16(b, body);
      mix.channels = U16(b, body + 2);
      mix.rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);  // the sub-format's first field
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      for (std::size_t i = body; i < end;) {
        if (format == 1 && bits == 16 && i + 2 <= end) {
          mix.samples.push_back(static_cast<std::int16_t>(U16(b, i)) / 32768.0f);
          i += 2;
        } else if (format == 3 && bits == 32 && i + 4 <= end) {
          std::uint32_t u = U32(b, i);
          float f;
          std::memcpy(&f, &u, 4);
          mix.samples.push_back(f);
          i += 4;
        } else {
          break;
        }
      }
    }
    at = body + size + (size % 2);
  }
  if (mix.samples.empty()) mix.error = "no samples of a known layout (format " + std::to_string(format) + ", " +
                                       std::to_string(bits) + " bits)";
  return mix;
}

// Plays "HitAttack1" as a strike does and runs frames in real time while it
// sounds; the wave file is complete when the World (and its device) is gone.
int PlayHitInto(const fs::path& wave, const fs::path& dataDir) {
  setenv("KO_AUDIO_WAVE", wave.c_str(), 1);
  engine::files::SetDataDir(dataDir);
  engine::files::SetAssetRoots({fs::path(KO_BINARY_DIR) / "assets", fs::path(KO_SOURCE_DIR) / "assets"});
  {
    engine::World world;
    auto& output = world.AddSystem<engine::AudioSystem>(engine::AudioOutput::Device);
    if (!output.HasDevice()) return 2;
    world.BeginBuild();
    auto& player = world.CreateObject("GMAudio").AddComponent<audio::GMAudio>();
    player.sounds = audio::LoadSounds();
    player.numInstantEffect = 4;
    world.EndBuild();
    if (player.sounds.empty()) return 3;
    for (const audio::Sound& s : player.sounds)
      if (!s.clip) return 3;
    world.RunFrame(1.0f / 60.0f);
    player.Play("HitAttack1");
    if (!player.listEffSource[0]->IsPlaying()) return 4;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
    while (std::chrono::steady_clock::now() < until) {
      world.RunFrame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  return 0;
}

TEST(WaveOutputTest, AStrikesHitSoundIsAudibleInTheWaveOutput) {
  const testing_support::TempDir folder("ko_audio_wave_");
  const fs::path& dir = folder.Path();
  const fs::path wave = dir / "hit.wav";

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(PlayHitInto(wave, dir));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no wave device, 3: catalogue or clips missing, 4: the hit did not start";

  const Mix mix = ReadMix(wave);
  ASSERT_TRUE(mix.error.empty()) << mix.error;
  ASSERT_GT(mix.rate, 0);
  float peak = 0;
  double energy = 0;
  for (float s : mix.samples) {
    peak = std::max(peak, std::abs(s));
    energy += static_cast<double>(s) * s;
  }
  const double rms = std::sqrt(energy / static_cast<double>(mix.samples.size()));
  // The hit is a punch at volume 0.75: clearly above silence, and not clipped
  // into a square wave.
  EXPECT_GT(peak, 0.05f);
  EXPECT_GT(rms, 0.002);
  EXPECT_LE(peak, 1.0f);
  // It sounds for a fraction of the 0.9 s written, not all of it.
  const std::size_t frame = static_cast<std::size_t>(mix.channels);
  std::size_t loud = 0;
  for (std::size_t i = 0; i + frame <= mix.samples.size(); i += frame)
    loud += std::abs(mix.samples[i]) > 0.01f ? 1 : 0;
  EXPECT_GT(loud, static_cast<std::size_t>(mix.rate) / 50);  // over 20 ms
  RecordProperty("peak", std::to_string(peak));
  RecordProperty("rms", std::to_string(rms));
  RecordProperty("loudMs", std::to_string(loud * 1000 / static_cast<std::size_t>(mix.rate)));
}

}  // namespace
}  // namespace audio_test
