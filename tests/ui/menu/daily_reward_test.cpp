// The daily reward panel: which steps are uncovered and pressable for each
// step and claim flag, the gift button, and what a claim pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/local_clock.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "ui/menu/menu_fixture.h"
#include "ui/menu/ui_daily_reward.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::ui::Button;
using menu::UIDailyReward;

const std::vector<int> kGold = {10, 20, 30, 40, 50, 60, 70, 999};

class DailyRewardTest : public menu_test::MenuFixture {
 protected:
  // The panel with eight day buttons laid out as the menu's: covers at child
  // 2, the last button's at child 0; then the first frame.
  void Build(int currentDay, int claimed) {
    // Today is the day of the last roll-over, so waking changes nothing.
    engine::SettingsStore::Get().SetInt("day", engine::local_clock::DayOfMonth());
    engine::SettingsStore::Get().SetInt("KOVRAB", claimed);
    world->BeginBuild();
    AddManagers();
    auto& canvas = AddCanvas().Object();
    auto& panel = world->CreateObject("Gift", &canvas.GetTransform());
    reward = &panel.AddComponent<UIDailyReward>();
    for (int i = 0; i < 8; ++i) {
      GameObject& day = engine::ui::CreateElement(*world, "Day" + std::to_string(i), &panel.GetTransform());
      Button& button = day.AddComponent<Button>();
      for (const char* child : i == 7 ? std::vector<const char*>{"cover", "label", "prize"}
                                      : std::vector<const char*>{"label", "amount", "cover"})
        engine::ui::CreateElement(*world, child, &day.GetTransform());
      reward->btnDay.push_back(&button);
      reward->claimedMark.push_back(&engine::ui::CreateElement(*world, "stamp", &day.GetTransform()));
    }
    reward->btnGift = &engine::ui::CreateElement(*world, "GiftButton", &canvas.GetTransform()).AddComponent<Button>();
    reward->listGold = kGold;
    world->EndBuild();
    store->playInfo.MyData.currentDay = currentDay;
    Frames(1);
    CatchMessages();
  }
  bool Covered(int i) const { return UIDailyReward::CoverOf(*reward->btnDay[i], i)->ActiveSelf(); }
  bool Pressable(int i) const { return reward->btnDay[i]->interactable; }
  bool GiftShown() const { return reward->btnGift->Object().ActiveSelf(); }

  UIDailyReward* reward = nullptr;
};

TEST_F(DailyRewardTest, ThePanelShowsTheStepAndWhetherItWaits) {
  struct Case {
    int day, claimed;
    int uncoveredUpTo;  // covers 0 … this are hidden
    int pressable;      // -1: none
  };
  const Case cases[] = {{0, 0, 0, 0}, {0, 1, 0, -1}, {3, 0, 3, 3}, {3, 1, 3, -1},
                        {7, 0, 7, 7}, {7, 1, 7, -1}, {8, 0, 7, -1}, {8, 1, 7, -1}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Build(c.day, c.claimed);
    const std::string what = "day " + std::to_string(c.day) + " claimed " + std::to_string(c.claimed);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(Covered(i), i > c.uncoveredUpTo) << what << ", cover " << i;
      EXPECT_EQ(Pressable(i), i == c.pressable) << what << ", button " << i;
      EXPECT_EQ(reward->claimedMark[i]->ActiveSelf(), i < c.day || (i == c.day && c.claimed == 1))
          << what << ", stamp " << i;
    }
    EXPECT_EQ(GiftShown(), c.pressable >= 0) << what;
  }
}

TEST_F(DailyRewardTest, AClaimPaysTheStepsCoinsOnceAndClosesTheOffer) {
  Build(3, 0);
  // The last roll-over was days ago (days without a claim do not roll over).
  const int today = engine::local_clock::DayOfMonth();
  engine::SettingsStore::Get().SetInt("day", today % 28 + 1);
  const int before = store->GetGold(data::CoinKind::Coins);
  ASSERT_TRUE(reward->btnDay[3]->Press());
  // The claim is today's: the next step waits for another day.
  EXPECT_EQ(Setting("day"), today);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), before + 40);
  EXPECT_EQ(Setting("KOVRAB"), 1);
  EXPECT_TRUE(Playing("GetCoin"));
  EXPECT_FALSE(GiftShown());
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Pressable(i)) << i;
  EXPECT_TRUE(reward->claimedMark[3]->ActiveSelf());
  EXPECT_FALSE(reward->claimedMark[4]->ActiveSelf());
  // The saved profile holds the coins.
  data::GameManagerData reread;
  reread.ReadData();
  EXPECT_EQ(reread.playInfo.MyData.gold, before + 40);
  // Pressed again by code (no longer pressable by a player): nothing more.
  reward->btnDay[3]->interactable = true;
  ASSERT_TRUE(reward->btnDay[3]->Press());
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), before + 40);
}

TEST_F(DailyRewardTest, TheLastStepGivesTheSkinAndTheHatAndNoCoins) {
  Build(7, 0);
  const int before = store->GetGold(data::CoinKind::Coins);
  ASSERT_TRUE(reward->btnDay[7]->Press());
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), before);
  const auto& skins = store->GetListItemAva("Skin");
  const auto& hats = store->GetListItemAva("Hat");
  EXPECT_NE(std::find(skins.begin(), skins.end(), UIDailyReward::kItemSkin), skins.end());
  EXPECT_NE(std::find(hats.begin(), hats.end(), UIDailyReward::kItemHat), hats.end());
  // Granted as owned, not put on.
  EXPECT_EQ(store->GetItemSelect("Skin"), 0);
  EXPECT_EQ(Setting("KOVRAB"), 1);
}

TEST_F(DailyRewardTest, LastStepItemsAlreadyOwnedAreToldAndTheStepStillCounts) {
  Build(7, 0);
  store->SetListItemAva(UIDailyReward::kItemSkin, "Skin");
  store->SetListItemAva(UIDailyReward::kItemHat, "Hat");
  messages.clear();
  ASSERT_TRUE(reward->btnDay[7]->Press());
  EXPECT_EQ(messages, (std::vector<std::string>{"The item already have.", "The item already have."}));
  EXPECT_EQ(Setting("KOVRAB"), 1);
  EXPECT_FALSE(GiftShown());
}

// A claim whose mark cannot reach the settings would be paid again at every
// start: it is not paid at all, and the player is told why; once the settings
// can be written again the day is claimed once.
TEST_F(DailyRewardTest, AClaimThatCannotBeRememberedPaysNothingAndSaysWhy) {
  const struct Case {
    const char* what;
    engine::files::FileOp op;
    int error;
  } cases[] = {
      {"a full disk", engine::files::FileOp::Create, ENOSPC},
      {"a write cut off", engine::files::FileOp::Write, EIO},
      {"a rename refused", engine::files::FileOp::Rename, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Build(2, 0);
    const int before = store->GetGold(data::CoinKind::Coins);
    const std::string settingsBefore = engine::files::ReadText(dir_ / "settings.json").value_or("");
    engine::files::SetFaultHook([&](engine::files::FileOp op, const fs::path& path) {
      return op == c.op && path.filename().string().rfind("settings.json", 0) == 0 ? c.error : 0;
    });
    messages.clear();
    ASSERT_TRUE(reward->btnDay[2]->Press());
    engine::files::SetFaultHook({});
    EXPECT_EQ(store->GetGold(data::CoinKind::Coins), before) << "nothing paid";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot be claimed now"), std::string::npos) << messages[0];
    EXPECT_EQ(Setting("KOVRAB", 0), 0) << "not claimed in memory either";
    EXPECT_EQ(engine::files::ReadText(dir_ / "settings.json").value_or(""), settingsBefore);
    EXPECT_TRUE(Pressable(2)) << "the day stays on offer";
    EXPECT_FALSE(Playing("GetCoin"));
    data::GameManagerData reread;
    reread.ReadData();
    EXPECT_EQ(reread.playInfo.MyData.gold, before);

    // The settings can be written again: one claim, paid once.
    ASSERT_TRUE(reward->btnDay[2]->Press());
    EXPECT_FALSE(Pressable(2));
    reward->btnDay[2]->interactable = true;  // pressed again by code: nothing more
    ASSERT_TRUE(reward->btnDay[2]->Press());
    EXPECT_EQ(store->GetGold(data::CoinKind::Coins), before + 30);
    EXPECT_EQ(Setting("KOVRAB"), 1);
    EXPECT_FALSE(engine::SettingsStore::Get().HasKey("claimTo")) << "the claim's note goes once the save holds it";
  }
}

// While the save cannot be opened the game plays a profile in memory: a claim
// is paid there, but the settings are not marked, so the real save still gets
// that day's coins once it can be read again.
TEST_F(DailyRewardTest, AClaimOnAProfileOnlyInMemoryLeavesTheSettingsAlone) {
  Build(2, 0);
  engine::files::SetFaultHook([](engine::files::FileOp op, const fs::path& path) {
    return op == engine::files::FileOp::OpenRead && path.filename() == "kzyumy0u" ? EACCES : 0;
  });
  store->ReadData();  // the save cannot be opened: a fresh profile in memory
  engine::files::SetFaultHook({});
  store->playInfo.MyData.currentDay = 2;
  const std::string settingsBefore = engine::files::ReadText(dir_ / "settings.json").value_or("");
  const int before = store->GetGold(data::CoinKind::Coins);
  ASSERT_TRUE(reward->btnDay[2]->Press());
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), before + 30) << "paid in memory";
  EXPECT_EQ(engine::files::ReadText(dir_ / "settings.json").value_or(""), settingsBefore);
  EXPECT_EQ(Setting("KOVRAB", 0), 0);
  EXPECT_TRUE(store->DailyClaimed()) << "not offered again in this run";
  EXPECT_FALSE(Pressable(2));
  reward->btnDay[2]->interactable = true;
  ASSERT_TRUE(reward->btnDay[2]->Press());
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), before + 30);
}

}  // namespace
