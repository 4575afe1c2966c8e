// The HUD of a run: score digits, level badge, the continue countdown, the
// game-over statistics, the free-coin gift and the pause guard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ads/ads_managers.h"
#include "core/gmcore.h"
#include "data/game_manager_data.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/render/sprite.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/scene/world.h"
#include "ui/hud/gmui.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using core::GMCORE;

// Drives the HUD as a run would, through its score, countdown, game-over, gift and pause calls,
// and reads the outcome from labels, panels, the core and the store. The two static helpers are
// tested without a scene; the rest share a fixture that wires a HUD by hand and advances time in
// fixed frames. Calls act on the HUD first, Step then lets the timed parts run, and saved values
// are read back through a manager in a second world.
std::string Tags(int score) {
  // A one-digit tag is ten characters, so 64 bytes hold six digits and the terminator.
  char out[64];
  hud::GMUI::ScoreTags(score, out, sizeof out);
  return out;
}

TEST(ScoreTagsTest, OneSpriteTagPerDigitMostSignificantFirst) {
  const std::pair<int, const char*> cases[] = {
      {9, "<sprite=9>"}, {10, "<sprite=1><sprite=0>"}, {99, "<sprite=9><sprite=9>"},
      {100, "<sprite=1><sprite=0><sprite=0>"}, {305, "<sprite=3><sprite=0><sprite=5>"},
      {1234, "<sprite=1><sprite=2><sprite=3><sprite=4>"}, {0, "<sprite=0>"}};
  for (const auto& [score, tags] : cases) EXPECT_EQ(Tags(score), tags) << score;
}

TEST(RankTest, ScoresSelectTheirBadge) {
  // The pairs sit on both sides of each hundred; the fixture fills four badge sprites, so 3 is the
  // last index it has a picture for.
  const std::pair<int, int> cases[] = {{99, 0}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}};
  for (const auto& [score, rank] : cases) EXPECT_EQ(hud::GMUI::RankOf(score), rank) << score;
}

// Each test gets its own folder and world. The raw pointers lead into world_ and own nothing, so
// they dangle as soon as it is reset.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("ko_hud_").Path();
    world_ = std::make_unique<engine::World>();
    engine::World& w = *world_;
    w.BeginBuild();
    core = &w.CreateObject("GameCore").AddComponent<GMCORE>();
    store = &w.CreateObject("Data").AddComponent<data::GameManagerData>();
    auto& canvas = w.CreateObject("Canvas");
    hud = &canvas.AddComponent<hud::GMUI>();
    auto label = [&](const char* name) { return &w.CreateObject(name, &canvas.GetTransform()).AddComponent<engine::ui::Label>(); };
    auto panel = [&](const char* name) {
      auto& o = w.CreateObject(name, &canvas.GetTransform());
      // Panels start hidden, so one found active later was opened by the HUD.
      o.SetActive(false);
      return &o;
    };
    hud->scoreText = label("score");
    hud->textLevel = label("level");
    hud->textContinues = label("countdown");
    hud->textScoreOver = label("scoreOver");
    hud->textHighOver = label("highOver");
    hud->textEarn = label("earn");
    hud->panContinues = panel("continues");
    hud->gameoverObj = panel("gameover");
    hud->panPause = panel("pause");
    hud->panCounter = panel("counter");
    auto& free = w.CreateObject("free", &canvas.GetTransform());
    hud->btnGetFree = &free.AddComponent<engine::ui::Button>();
    // The amount must stay the button's first child: the free-coin test reaches it through
    // Child(0).
    w.CreateObject("amount", &free.GetTransform()).AddComponent<engine::ui::Label>();
    hud->imageRank = &w.CreateObject("rank", &canvas.GetTransform()).AddComponent<engine::ui::Image>();
    hud->newBest = panel("newBest");
    for (int i = 0; i < 4; ++i)
      hud->spriteRank[static_cast<std::size_t>(i)] = engine::Sprite::Get("ui/rank_" + std::to_string(i));
    w.EndBuild();
    Step();
  }
  void TearDown() override {
    // The world goes before its folder. Left to the destructors the order would be reversed,
    // because folder_ is declared after world_.
    world_.reset();
    folder_.reset();
  }
  void Step(int frames = 1) {
    // With 0.1 s a frame, ten frames make one second in all the timed tests.
    for (int i = 0; i < frames; ++i) world_->RunFrame(0.1f);
  }
  std::string Text(engine::ui::Label* l) { return l->Text(); }

  std::unique_ptr<engine::World> world_;
  GMCORE* core = nullptr;
  data::GameManagerData* store = nullptr;
  hud::GMUI* hud = nullptr;
  std::optional<testing_support::TempDataDir> folder_;
  fs::path dir_;
};

TEST_F(HudTest, LevelBadgeStepsUpEveryThirtyPoints) {
  // The level is one plus the full thirties: 29 points give 1, 30 give 2, and 90 give 4.
  for (int i = 0; i < 29; ++i) hud->AddScore(1);
  EXPECT_EQ(hud->currentlevel, 1);
  hud->AddScore(1);
  EXPECT_EQ(hud->currentlevel, 2);
  EXPECT_EQ(Text(hud->textLevel), "Level\n<b>2</b>");
  for (int i = 0; i < 60; ++i) hud->AddScore(1);
  EXPECT_EQ(hud->currentlevel, 4);
  EXPECT_EQ(Text(hud->scoreText), "<sprite=9><sprite=0>");
}

TEST_F(HudTest, ContinueCountdownShowsNineAtOnceZeroAfterNineSecondsThenEnds) {
  core->SetStatus(GMCORE::GameStatus::GameOver);
  hud->PanCountinues();
  EXPECT_TRUE(hud->panContinues->ActiveSelf());
  EXPECT_EQ(Text(hud->textContinues), "<sprite=9>");
  const int deaths = store->GetAchivement().dead;
  // Zero is on show after nine seconds but the run is not over yet; the panel opens within the
  // tenth second.
  Step(90);  // nine seconds at 0.1 s
  EXPECT_EQ(Text(hud->textContinues), "<sprite=0>");
  EXPECT_FALSE(hud->gameoverObj->ActiveSelf());
  Step(10);
  EXPECT_TRUE(hud->gameoverObj->ActiveSelf());
  EXPECT_EQ(store->GetAchivement().dead, deaths + 1);
  Step(50);
  EXPECT_EQ(store->GetAchivement().dead, deaths + 1);  // the countdown ended once
}

TEST_F(HudTest, GivingUpStopsTheCountdownAndCountsOneDeath) {
  hud->PanCountinues();
  Step(33);
  const int deaths = store->GetAchivement().dead;
  hud->BtnGiveUp();
  // Twelve seconds outlast a whole countdown, so one still running would have added a second
  // death.
  Step(120);
  EXPECT_EQ(store->GetAchivement().dead, deaths + 1);
}

TEST_F(HudTest, GameOverKeepsTheBestScoreSavesAndRanks) {
  store->GetAchivement().highScore = 50;
  // 120 beats the stored 50 and lies between 100 and 199, which selects badge 1.
  for (int i = 0; i < 120; ++i) hud->AddScore(1);
  hud->coinEarn = 7;
  hud->GameOver();
  EXPECT_EQ(Text(hud->textScoreOver), "120");
  EXPECT_EQ(Text(hud->textHighOver), "120");
  EXPECT_EQ(Text(hud->textEarn), "7");
  EXPECT_EQ(hud->imageRank->sprite, hud->spriteRank[1]);
  EXPECT_GE(hud->coinFree, 15);
  EXPECT_LE(hud->coinFree, 30);
  // Saved: a manager of a new scene reads it back.
  world_.reset();
  // The fixture's core, store and hud pointers are dead from here on, so the test may only read
  // the new world.
  engine::World again;
  auto& reread = again.CreateObject("Data").AddComponent<data::GameManagerData>();
  EXPECT_EQ(reread.GetAchivement().highScore, 120);
}

TEST_F(HudTest, ANewBestScoreIsMarkedOnTheGameOverPanel) {
  struct Case {
    int stored, score;
    bool marked;
  };
  // Equalling the best, 120 against 120, is no new best. The unmarked cases follow a marked one on
  // the same HUD, so GameOver must also clear the mark.
  for (const Case c : {Case{50, 120, true}, Case{120, 120, false}, Case{200, 120, false}, Case{0, 1, true}}) {
    store->GetAchivement().highScore = c.stored;
    hud->score = c.score;
    hud->GameOver();
    EXPECT_EQ(hud->newBest->ActiveSelf(), c.marked) << c.stored << " " << c.score;
  }
}

TEST_F(HudTest, FreeCoinsPayOnceAndTheOfferEndsAfterFiveClaims) {
  hud->coinEarn = 3;
  hud->GameOver();
  const int gold = store->GetGold(data::CoinKind::Coins);
  // GameOver picks the amount within a range, so the test reads it first and checks differences:
  // earnings of 3 must show as 3 + free.
  const int free = hud->coinFree;
  hud->FreeCoin();
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), gold + free);
  EXPECT_EQ(Text(hud->textEarn), std::to_string(3 + free));
  EXPECT_EQ(core->cntGoldFree, 1);
  // One claim per game over: the spent button takes no second press.
  EXPECT_FALSE(hud->btnGetFree->interactable);
  EXPECT_FALSE(hud->btnGetFree->Press());
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), gold + free);

  // The offer stands while four claims or fewer were taken since launch.
  const struct Case {
    int claims;
    bool offered;
  } cases[] = {{0, true}, {4, true}, {5, false}, {9, false}};
  for (const Case& c : cases) {
    core->cntGoldFree = c.claims;
    // Shown again before each case, so a hidden button is the work of this GameOver and not left
    // over from the case before.
    hud->btnGetFree->Object().SetActive(true);
    hud->GameOver();
    EXPECT_EQ(hud->btnGetFree->Object().ActiveSelf(), c.offered) << c.claims << " claims";
    if (!c.offered) continue;
    EXPECT_GE(hud->coinFree, 15);
    EXPECT_LE(hud->coinFree, 30);
    const auto* amount = hud->btnGetFree->GetTransform().Child(0).Object().GetComponent<engine::ui::Label>();
    EXPECT_EQ(amount->Text(), std::to_string(hud->coinFree)) << c.claims << " claims";
  }
}

// The free coins are one player action: one write of the save, which holds them.
TEST_F(HudTest, FreeCoinsAreOneWriteOfTheSave) {
  hud->GameOver();
  store->FinishSaving();  // the run's end saved, apart from the free coins
  const int gold = store->GetGold(data::CoinKind::Coins);
  int writes = 0;
  const fs::path save = store->FilePath();
  engine::files::SetFaultHook([&](engine::files::FileOp op, const fs::path& path) {
    // Only a rename onto the save's own path counts as a write; other file operations pass
    // uncounted.
    if (op == engine::files::FileOp::Rename && path == save) ++writes;
    return 0;
  });
  hud->FreeCoin();
  store->FinishSaving();  // in play the save is written in the background
  // The hook holds references to this test's locals, so it must be gone before they are. It is
  // removed only after FinishSaving, or a background write could be missed.
  engine::files::SetFaultHook({});
  EXPECT_EQ(writes, 1);
  engine::World again;  // a manager of a new scene reads the file
  auto& reread = again.CreateObject("Data").AddComponent<data::GameManagerData>();
  EXPECT_EQ(reread.GetGold(data::CoinKind::Coins), gold + hud->coinFree);
}

TEST_F(HudTest, PauseAtGameOverAndASecondResumeRequestDoNothing) {
  core->SetStatus(GMCORE::GameStatus::GameOver);
  hud->PauseGame();
  EXPECT_FALSE(hud->panPause->ActiveSelf());
  EXPECT_EQ(core->currentStatus, GMCORE::GameStatus::GameOver);

  core->SetStatus(GMCORE::GameStatus::GameInProgress);
  hud->PauseGame();
  EXPECT_EQ(core->currentStatus, GMCORE::GameStatus::Paused);
  EXPECT_TRUE(hud->panPause->ActiveSelf());
  hud->PauseGame();  // resume request: the countdown shows
  // The game still counts as paused while the countdown shows; the flag drops only when it ends.
  EXPECT_TRUE(hud->pause);
  EXPECT_TRUE(hud->panCounter->ActiveSelf());
  Step(10);
  hud->PauseGame();  // within 2.8 s: ignored
  EXPECT_FALSE(hud->panPause->ActiveSelf());
  // This makes 3.0 s since the first resume request, just past 2.8 s. Had the second request
  // restarted the countdown at 1.0 s, it would run until 3.8 s and the pause flag would still be
  // set.
  Step(20);
  EXPECT_FALSE(hud->pause);
  EXPECT_FALSE(hud->panCounter->ActiveSelf());
}

// Counts the banner's hide requests of the scene's advertising façade.
class BannerSpy : public ads::AdsManagers {
 public:
  void HideBanner() override {
    ++hides;
    // The base call keeps the façade's own behaviour, so the spy only adds the count.
    ads::AdsManagers::HideBanner();
  }
  int hides = 0;
};

TEST_F(HudTest, ResumingHidesTheBannerAndPausingLeavesItAlone) {
  auto& ads = world_->CreateObject("AdsManagers").AddComponent<BannerSpy>();
  // The spy must be the instance the façade hands out, or the counts below would say nothing about
  // the HUD's requests.
  ASSERT_EQ(ads::AdsManagers::Instance(), &ads);
  Step();
  core->SetStatus(GMCORE::GameStatus::GameInProgress);
  // Counting from here leaves out hides requested while the scene started.
  const int before = ads.hides;
  hud->PauseGame();  // pause
  EXPECT_EQ(ads.hides, before);
  hud->PauseGame();  // resume
  // No frame runs after the resume request, so the hide must come with the request itself and not
  // at the end of the countdown.
  EXPECT_EQ(ads.hides, before + 1);
}

}  // namespace
