// Power-cut safety of the save file: a child process saves the profile over
// and over and is killed at random moments; after every kill the file on disk
// must read back as a complete profile, the old one or the new one.
// A separate program because it forks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "data/game_manager_data.h"
#include "data/save_reader.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// Saves forever: each round adds a coin, then a video coin, so every
// complete file has goldVideo equal to gold or one below it. A writer killed
// between the two leaves the video coin for the next one to add first.
[[noreturn]] void WriteForever() {
  data::GameManagerData gm;
  gm.ReadData();
  if (gm.GetGold(data::CoinKind::VideoCoins) < gm.GetGold(data::CoinKind::Coins)) gm.SetGold(data::CoinKind::VideoCoins, 1, true);
  for (;;) {
    gm.SetGold(data::CoinKind::Coins, 1, true);
    gm.SetGold(data::CoinKind::VideoCoins, 1, true);
  }
}

TEST(SaveCrashTest, AWriterKilledAtRandomMomentsNeverLeavesADamagedFile) {
  const testing_support::TempDir folder("ko_data_crash_");
  const fs::path& dir = folder.Path();
  engine::files::SetDataDir(dir);
  engine::SettingsStore::Reset();
  const fs::path save = dir / "kzyumy0u";

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> pause(0, 6000);  // microseconds before the kill
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int kills = 0;
  int lastGold = -1;
  for (int round = 0; round < 400 && std::chrono::steady_clock::now() < deadline; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) WriteForever();
    ::usleep(static_cast<useconds_t>(pause(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
    ++kills;

    if (!fs::exists(save)) {
      ASSERT_EQ(lastGold, -1) << "round " << round << ": the save file vanished";
      continue;  // killed before the very first save finished
    }
    std::string error;
    auto profile = data::DecodeProfile(engine::files::ReadAll(save).value_or(std::vector<std::uint8_t>{}), &error);
    ASSERT_TRUE(profile) << "round " << round << ": the file is damaged: " << error;
    const int gold = profile->MyData.gold, video = profile->MyData.goldVideo;
    ASSERT_TRUE(video == gold || video == gold - 1) << "round " << round << ": gold " << gold << ", video " << video;
    ASSERT_GE(gold, lastGold) << "round " << round << ": progress went backwards";
    lastGold = gold;
  }
  EXPECT_GE(kills, 200);
  EXPECT_GT(lastGold, 0) << "no save ever completed";
  RecordProperty("kills", kills);
  RecordProperty("saves", lastGold);
  std::printf("%d kills, %d completed rounds of saves\n", kills, lastGold);
}

}  // namespace
