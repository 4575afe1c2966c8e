// The real game binary from its menu, headless and scripted with button
// presses: an upgrade, the daily reward over two days, the music switch, a
// run from the play button to its game over and back, and what the menu then
// shows against the saved profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "data/game_manager_data.h"
#include "e2e/game_binary.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "support/shell_words.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("ko_menu_e2e_").Path();
    fs::create_directories(dir_);
  }
  void TearDown() override {
    engine::SettingsStore::Reset();
    folder_.reset();
  }

  // Runs the game from its first scene (the menu unless `extra` names one)
  // for `frames` frames at 60 steps a second with `script`; answers the
  // summary line.
  nlohmann::json Run(const std::string& script, int frames, const std::string& extra = "",
                     const std::string& env = "") {
    const fs::path scriptFile = dir_ / "input.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = env + " " + testing_support::ShellWord(KO_GAME_EXE) +
                                " --headless --size 180x320 --seed 11 --fixed-dt 0.0166667 --frames " +
                                std::to_string(frames) + " --data-dir " + testing_support::ShellWord(dir_ / "data") + " --script " +
                                testing_support::ShellWord(scriptFile) + " --summary " + extra + " 2>/dev/null";
    return e2e::RunGame(command);
  }

  // The profile the runs saved.
  data::PlayInfo Saved() {
    engine::files::SetDataDir(dir_ / "data");
    engine::SettingsStore::Reset();
    data::GameManagerData store;
    store.ReadData();
    return store.playInfo;
  }

  static int Peak(const fs::path& wave, double from) { return e2e::RecordedPeak(wave, from); }

  std::optional<testing_support::TempDir> folder_;
  fs::path dir_;
};

TEST_F(MenuRun, TheGameStartsInTheMenuAndTheBotStillPlaysWhenAskedForTheRun) {
  const auto menu = Run("", 30);
  EXPECT_EQ(menu.value("scene", ""), "Menu");
  EXPECT_EQ(menu.value("offeredDay", -2), 0);  // a first start offers the first step
  const auto bot = Run("", 900, "--scene Main --autoplay");
  EXPECT_EQ(bot.value("scene", ""), "Main");
  EXPECT_GE(bot.value("strikes", 0), 10);  // the first run shows the tutorial
}

// In the menu with nothing open, Escape and Back do nothing: the game stays
// in the menu and runs to its last frame (a desktop window closes with its
// own button).
TEST_F(MenuRun, EscapeOrBackOnTheMenuWithNothingOpenDoesNothing) {
  const auto summary = Run("10 key Escape\n20 key Back\n30 key Escape\n", 60);
  EXPECT_EQ(summary.value("scene", ""), "Menu");
  EXPECT_EQ(summary.value("frames", 0), 60);
}

TEST_F(MenuRun, UpgradeClaimSwitchMusicOffPlayDieAndBackShowTheSavedProfile) {
  // Coins first: two minutes of the bot.
  const auto earned = Run("", 60 * 120, "--scene Main --autoplay --date 2026-03-14");
  const int gold = earned.value("gold", 0);
  const int timerCost = 50;
  ASSERT_GE(gold, timerCost) << "the bot gathered too few coins for the test";

  const std::string script =
      "5 click btnStatusTemp\n"
      "40 click btnStatus\n"
      "60 click btnStatusTimer\n"
      "80 click btnStatusTemp\n"
      // The blur of the closing sheet holds the gift panel back for a second.
      "160 click btnGift\n"
      "230 click Day1\n"
      "250 click btnGiftClose\n"
      "300 click btnStatusTemp\n"
      "330 click btnSettings\n"
      "350 click btnMusic\n"
      "370 click btnStatusTemp\n"
      "420 click btnStart\n"
      // The run: one strike, then the bar runs out.
      "520 tap 30 220\n"
      "1340 click GiveUp\n"
      "1440 click MenuGO\n";
  const auto summary = Run(script, 1520, "--date 2026-03-14");
  EXPECT_EQ(summary.value("scene", ""), "Menu");
  EXPECT_EQ(summary.value("status", ""), "BeforeGameStart");
  EXPECT_EQ(summary.value("timerLevel", -1), 1);
  EXPECT_EQ(summary.value("offeredDay", -2), -1);  // claimed today

  const data::PlayInfo saved = Saved();
  EXPECT_EQ(saved.MyData.levelTimer, 1);
  EXPECT_EQ(saved.MyData.gold, gold - timerCost + 20);
  EXPECT_GE(saved.MyAchi.highScore, 1);
  // What the menu shows after the run is the saved profile.
  EXPECT_EQ(summary.value("shownGold", ""), std::to_string(saved.MyData.gold));
  EXPECT_EQ(summary.value("shownHighScore", ""), std::to_string(saved.MyAchi.highScore));
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("music", -1), 0);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("KOVRAB", -1), 1);
}

TEST_F(MenuRun, TheNextDayOffersTheNextStepOnlyAfterAClaim) {
  // Not claimed on the 14th: the 15th still offers the first step.
  EXPECT_EQ(Run("", 20, "--date 2026-03-14").value("offeredDay", -2), 0);
  EXPECT_EQ(Run("", 20, "--date 2026-03-15").value("offeredDay", -2), 0);
  // Claimed on the 15th: nothing more that day, step 1 on the 16th.
  const auto claim = Run("5 click btnGift\n70 click Day1\n", 90, "--date 2026-03-15");
  EXPECT_EQ(claim.value("offeredDay", -2), -1);
  EXPECT_EQ(claim.value("shownGold", ""), "20");
  EXPECT_EQ(Run("", 20, "--date 2026-03-15").value("offeredDay", -2), -1);
  const auto next = Run("5 click btnGift\n70 click Day2\n", 90, "--date 2026-03-16");
  EXPECT_EQ(next.value("shownGold", ""), "50");
  EXPECT_EQ(Saved().MyData.currentDay, 1);
}

TEST_F(MenuRun, ThePausePanelsMenuButtonLeadsBackToTheMenu) {
  const auto summary = Run("10 tap 30 220\n30 click Pause\n90 click Menu\n", 150, "--scene Main");
  EXPECT_EQ(summary.value("scene", ""), "Menu");
  EXPECT_EQ(summary.value("status", ""), "BeforeGameStart");
}

TEST_F(MenuRun, ThePausePanelsSwitchTurnsTheMusicOffInTheMiddleOfARun) {
  const fs::path off = dir_ / "off.wav";
  Run("10 tap 30 220\n30 click Pause\n90 click MusicSwitch\n", 1500, "--scene Main",
      "KO_AUDIO_WAVE='" + off.string() + "'");
  engine::files::SetDataDir(dir_ / "data");
  engine::SettingsStore::Reset();
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("music", -1), 0);
  EXPECT_EQ(Peak(off, 0.5), 0) << "the theme goes on after the pause panel's switch";
}

TEST_F(MenuRun, TheThemePlaysInTheMenuUntilTheMusicIsSwitchedOff) {
  // The recording runs in real time: a long menu run keeps the theme's loop
  // going well past the short click of the switch.
  const fs::path on = dir_ / "on.wav";
  Run("", 1500, "", "KO_AUDIO_WAVE='" + on.string() + "'");
  EXPECT_GT(Peak(on, 0.5), 1000) << "the theme is not heard in the menu";

  const fs::path off = dir_ / "off.wav";
  Run("3 click btnStatusTemp\n5 click btnMusic\n", 1500, "", "KO_AUDIO_WAVE='" + off.string() + "'");
  EXPECT_EQ(Peak(off, 0.5), 0) << "the theme goes on after the music was switched off";
}

}  // namespace
