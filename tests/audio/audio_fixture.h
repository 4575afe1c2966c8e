// A World with no audio device (sources keep their timing by the clock), a
// temporary settings store, a log capture and a small sound list whose clips
// have known lengths, stepped at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/game_manager_audio.h"
#include "audio/gm_audio.h"
#include "audio/sound.h"
#include "engine/audio/audio_clip.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace audio_test {

namespace fs = std::filesystem;

inline constexpr float kStep = 1.0f / 60.0f;

// A silent clip of `seconds` (its length is all a clock-kept source needs).
inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds) {
  constexpr int kRate = 8000;
  return engine::AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate)), 1,
                                        kRate);
}

inline audio::Sound MakeSound(std::string name, float seconds, bool loop = false, bool music = false,
                              float volume = 0.7f, float pitch = 1.0f) {
  audio::Sound s;
  s.clip = Clip(name, seconds);
  s.name = std::move(name);
  s.loop = loop;
  s.music = music;
  s.volume = volume;
  s.pitch = pitch;
  return s;
}

// The designer's order matters: "GetCoin" before "Coin".
inline std::vector<audio::Sound> TestSounds() {
  return {MakeSound("GetCoin", 0.5f, false, false, 0.8f),
          MakeSound("Coin", 0.3f, false, false, 0.65f),
          MakeSound("HitAttack1", 0.2f, false, false, 0.75f, 1.2f),
          MakeSound("ThemeSound", 10.0f, true, true, 0.45f),
          MakeSound("Drum", 1.0f, true, false)};
}

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.emplace("ko_audio_").Path();
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    world.reset();
    temp_.reset();
  }

  // A player on its own object, set up as the designer would before it wakes.
  template <class Player>
  Player& AddPlayer(std::vector<audio::Sound> sounds, int pool = 3, const char* name = "Audio") {
    world->BeginBuild();
    auto& player = world->CreateObject(name).AddComponent<Player>();
    player.sounds = std::move(sounds);
    if constexpr (std::is_same_v<Player, audio::GMAudio>) player.numInstantEffect = pool;
    world->EndBuild();
    return player;
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s / kStep + 0.5f); i < n; ++i) world->RunFrame(kStep);
  }

  std::optional<testing_support::TempDataDir> temp_;
  fs::path dir_;
  engine::log::Capture log;
  std::unique_ptr<engine::World> world;
};

}  // namespace audio_test
