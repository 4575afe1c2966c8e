// The gameplay scene played by the bot through the real tap road: the safe
// bot survives long runs in every target kind; tapping at random dies fast.
#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bot/auto_player.h"
#include "core/object_manager.h"
#include "core/player.h"
#include "data/catalogue.h"
#include "data/game_manager_data.h"
#include "engine/anim/animator_system.h"
#include "engine/platform/files.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_system.h"
#include "engine/tween/tween_system.h"
#include "engine/scene/world.h"
#include "gtest/gtest.h"
#include "scenes/main_scene.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("ko_autoplay_").Path();
    engine::World::RegisterScene("Main", scenes::MainSceneBuilder({.autoplay = true}));
  }

  // Plays one run until death or `limit` strikes; returns the strikes.
  int Play(int kind, std::uint64_t seed, core::AutoPlayer::Policy policy, int limit) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::SetDataDir(dir_);
    engine::SettingsStore::Reset();
    engine::input::Reset();
    engine::random::Seed(seed);
    core::ObjectManager::forcedKind = kind;
    int strikes = 0;
    {
      engine::World world;
      engine::ui::AddInterfaceSystems(world);
      world.AddSystem<engine::PhysicsSystem>();
      world.AddSystem<engine::AnimatorSystem>();
      EXPECT_TRUE(world.LoadSceneNow("Main"));
      world.RunFrame(1.0f / 60);
      auto* bot = world.Find("AutoPlayer")->GetComponent<core::AutoPlayer>();
      bot->policy = policy;
      core::Player* boxer = core::Player::Instance();
      for (int frame = 0; frame < limit * 40; ++frame) {
        world.RunFrame(1.0f / 60);
        if (boxer->currentStatus == core::Player::Status::DEAD || boxer->countAttack >= limit) break;
      }
      strikes = boxer->countAttack;
      if (strikes < limit && policy == core::AutoPlayer::Policy::Safe)
        std::printf("kind %d: died at strike %d with the bar at %.1f\n", kind, strikes, boxer->currentBar);
    }
    core::ObjectManager::forcedKind = -1;
    engine::SettingsStore::Reset();
    fs::remove_all(dir_);
    return strikes;
  }

  std::optional<testing_support::TempDir> folder_;
  fs::path dir_;
};

TEST_F(AutoplayTest, SafeBotSurvivesAThousandStrikesInEveryTargetKind) {
  const int kinds = static_cast<int>(data::SharedCatalogue().listObject.size());
  ASSERT_GE(kinds, 3);
  for (int kind = 0; kind < kinds; ++kind) EXPECT_GE(Play(kind, 100 + kind, core::AutoPlayer::Policy::Safe, 1000), 1000) << kind;
}

TEST_F(AutoplayTest, RandomTappingDiesWithinAHundredStrikesInNearlyEveryRun) {
  const int kinds = static_cast<int>(data::SharedCatalogue().listObject.size());
  std::vector<int> lengths;
  for (int seed = 1; seed <= 20; ++seed) lengths.push_back(Play(seed % kinds, seed, core::AutoPlayer::Policy::Random, 300));
  std::sort(lengths.begin(), lengths.end());
  std::printf("random bot, strikes before death over 20 seeded runs:");
  for (int n : lengths) std::printf(" %d", n);
  std::printf("\n");
  const auto within = std::count_if(lengths.begin(), lengths.end(), [](int n) { return n <= 100; });
  EXPECT_GE(within, 18);
}

// Playing through game over, the bot takes the continue offer through the
// rewarded video, the free coins once, and retries, all by tapping the
// panels' buttons where they are drawn; the runs go on in fresh scenes.
TEST_F(AutoplayTest, ThroughGameOverTheBotContinuesTakesFreeCoinsAndRetries) {
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  engine::files::SetDataDir(dir_);
  engine::SettingsStore::Reset();
  engine::input::Reset();
  engine::random::Seed(5);
  core::AutoPlayer::ResetTotal();
  long long goldAtEnd = 0;
  {
    engine::World world;
    engine::ui::AddInterfaceSystems(world);
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimatorSystem>();
    world.AddSystem<engine::TweenSystem>();  // panels pop open through tweens
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    // The random policy dies fast, so a few minutes of play see every panel.
    for (int frame = 0; frame < 8000 && core::AutoPlayer::Total().retries < 2; ++frame) {
      if (engine::GameObject* bot = world.Find("AutoPlayer"))
        bot->GetComponent<core::AutoPlayer>()->policy = core::AutoPlayer::Policy::Random;
      world.RunFrame(0.05f);
    }
    if (auto* store = data::GameManagerData::Instance()) goldAtEnd = store->GetGold(data::CoinKind::Coins);
  }
  const core::AutoPlayer::Tally& t = core::AutoPlayer::Total();
  std::printf("through game over: %lld strikes, %lld deaths, %lld continues, %lld free coins, %lld retries\n",
              t.strikes, t.deaths, t.continues, t.freeCoins, t.retries);
  EXPECT_GE(t.retries, 2);
  EXPECT_GE(t.continues, 2);
  EXPECT_GE(t.freeCoins, 2);
  // Two deaths a run: the first is continued, the second ends it.
  EXPECT_GE(t.deaths, 4);
  EXPECT_GT(t.strikes, 20);
  // The free coins were granted and saved: the profile holds at least 15 of them.
  EXPECT_GE(goldAtEnd, 15);
  engine::SettingsStore::Reset();
  fs::remove_all(dir_);
}

}  // namespace
