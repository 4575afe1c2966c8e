// A World for the menu's widgets: the interface and tween systems, a 720x1280
// screen, a temporary data folder (save file and settings store), the game
// state, a data manager and the sound player with silent clips of the menu's
// sounds, stepped at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/gm_audio.h"
#include "audio/sound.h"
#include "core/gm_scene.h"
#include "core/gmcore.h"
#include "data/game_manager_data.h"
#include "data/player_messages.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/files.h"
#include "engine/platform/links.h"
#include "engine/platform/settings_store.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "scenes/scenes.h"
#include "support/temp_data_dir.h"

namespace menu_test {

namespace fs = std::filesystem;

inline constexpr float kStep = 1.0f / 60.0f;

inline audio::Sound SilentSound(std::string name, float seconds, bool loop = false, bool music = false) {
  audio::Sound s;
  s.clip = engine::AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000)), 1,
                                          8000);
  s.name = std::move(name);
  s.loop = loop;
  s.music = music;
  return s;
}

// Collects what reaches the player's dialog.
class MessageSpy : public engine::Component, public data::PlayerMessages {
 public:
  void DialogShow(const std::string& text) override { out->push_back(text); }
  std::vector<std::string>* out = nullptr;
};

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.emplace("ko_menu_").Path();
    engine::screen::SetSize(720, 1280);
    engine::input::Reset();
    messages.clear();
    world = std::make_unique<engine::World>();
    engine::ui::AddInterfaceSystems(*world);
    world->AddSystem<engine::TweenSystem>();
  }
  void TearDown() override {
    world.reset();
    data::PlayerMessages::Forget();
    engine::input::Reset();
    temp_.reset();
  }

  // Takes the player's messages from here on (over the scene's overlay).
  void CatchMessages() {
    auto& spy = world->CreateObject("MessageSpy").AddComponent<MessageSpy>();
    spy.out = &messages;
    data::PlayerMessages::Register(spy, spy);
  }

  // The managers every menu carries, made inside an open build.
  void AddManagers() {
    gameCore = &world->CreateObject("GameCore").AddComponent<core::GMCORE>();
    auto& player = world->CreateObject("GMAudio").AddComponent<audio::GMAudio>();
    player.sounds = {SilentSound("ButtonSound1", 0.2f), SilentSound("ButtonSound2", 0.2f),
                     SilentSound("GetCoin", 0.3f), SilentSound("ThemeSound", 30, true, true)};
    player.numInstantEffect = 4;
    sound = &player;
    store = &world->CreateObject("GameManagerData").AddComponent<data::GameManagerData>();
    scenes = &world->CreateObject("GM_Scene").AddComponent<core::GM_Scene>();
  }
  engine::ui::Canvas& AddCanvas() {
    auto& o = world->CreateObject("Canvas");
    return o.AddComponent<engine::ui::Canvas>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(kStep);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

  // True while a source of the sound player plays the sound `name`.
  bool Playing(const std::string& name) const {
    const audio::Sound* wanted = nullptr;
    for (const audio::Sound& s : sound->sounds)
      if (s.name == name) wanted = &s;
    if (!wanted || !wanted->clip) return false;
    for (const auto& ref : sound->listEffSource)
      if (auto* source = ref.Get(); source && source->IsPlaying() && source->clip == wanted->clip) return true;
    return false;
  }
  int Setting(const char* key, int fallback = -1) const { return engine::SettingsStore::Get().GetInt(key, fallback); }

  std::optional<testing_support::TempDataDir> temp_;
  fs::path dir_;
  std::unique_ptr<engine::World> world;
  core::GMCORE* gameCore = nullptr;
  audio::GMAudio* sound = nullptr;
  data::GameManagerData* store = nullptr;
  core::GM_Scene* scenes = nullptr;
  std::vector<std::string> messages;  // what reached the player's dialog
};

// The game's own scenes on top: physics and animators, every scene
// registered, and the network reachable (pinned) unless a test says not.
class SceneFixture : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    world->AddSystem<engine::PhysicsSystem>();
    world->AddSystem<engine::AnimatorSystem>();
    scenes::RegisterGameScenes();
    engine::links::PinReachable(1);
  }
  void TearDown() override {
    engine::links::PinReachable(-1);
    MenuFixture::TearDown();
  }
};

}  // namespace menu_test
