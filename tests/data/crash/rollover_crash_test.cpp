// The daily roll-over writes two files (the settings, then the save). A child
// process runs one roll-over and dies at a chosen or a random moment; the next
// start must leave the daily step advanced exactly once, the reward unclaimed
// and the day stored, whatever moment the kill hit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "data/game_manager_data.h"
#include "data/save_reader.h"
#include "data/save_writer.h"
#include "engine/platform/files.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/settings_store.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

class RollOverCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("ko_rollover_crash_").Path();
  }
  void TearDown() override {
    engine::files::SetFaultHook({});
    engine::local_clock::Pin(std::nullopt);
    folder_.reset();
  }

  // Yesterday's reward claimed, the step at `step`; today is the 15th.
  void Prepare(int step) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    data::PlayInfo p = data::PlayInfo::Fresh();
    p.MyData.version = engine::files::AppVersion();
    p.MyData.currentDay = step;
    p.MyData.gold = 100 + step;
    ASSERT_TRUE(engine::files::WriteAtomic(dir_ / "kzyumy0u", data::EncodeProfile(p)));
    engine::SettingsStore::Reset();
    engine::SettingsStore& settings = engine::SettingsStore::Get();
    ASSERT_TRUE(settings.SetInts({{"day", 14}, {"KOVRAB", 1}}));
    engine::SettingsStore::Reset();
    engine::local_clock::Pin(engine::local_clock::Moment{2026, 3, 15, 8, 0, 0});
  }

  // What a start of the game does: read the settings and the save, roll over.
  static int Start() {
    engine::SettingsStore::Reset();
    data::GameManagerData gm;
    gm.ReadData();
    gm.playInfo.MyData.Init();
    gm.DailyRollOver();
    return gm.GetCurrentDay();
  }

  // The step on disk, the settings on disk.
  struct Disk {
    int step = -1;
    int day = -1;
    int kovrab = -1;
    bool pending = false;
  };
  Disk OnDisk() const {
    Disk d;
    auto profile = data::DecodeProfile(engine::files::ReadAll(dir_ / "kzyumy0u").value_or(std::vector<std::uint8_t>{}));
    if (profile) d.step = profile->MyData.currentDay;
    engine::SettingsStore::Reset();
    engine::SettingsStore& s = engine::SettingsStore::Get();
    d.day = s.GetInt("day", -1);
    d.kovrab = s.GetInt("KOVRAB", -1);
    d.pending = s.HasKey("dayPending");
    engine::SettingsStore::Reset();
    return d;
  }

  // After a start that follows the kill: advanced exactly once, and a second
  // start on the same day changes nothing.
  void ExpectOneStep(int step, const std::string& where) {
    EXPECT_EQ(Start(), step + 1) << where;
    const Disk d = OnDisk();
    EXPECT_EQ(d.step, step + 1) << where;
    EXPECT_EQ(d.day, 15) << where;
    EXPECT_EQ(d.kovrab, 0) << where;
    EXPECT_FALSE(d.pending) << where;
    EXPECT_EQ(Start(), step + 1) << where << ": a second start";
  }

  std::optional<testing_support::TempDataDir> folder_;
  fs::path dir_;
};

// A kill just before each file operation of the roll-over, one by one.
TEST_F(RollOverCrashTest, AKillBeforeAnyFileOperationNeitherSkipsNorRepeatsAStep) {
  int killedMidway = 0;
  for (int killAt = 0;; ++killAt) {
    const int step = killAt % 8;
    Prepare(step);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int ops = 0;
      engine::files::SetFaultHook([&](engine::files::FileOp op, const fs::path&) {
        if (op != engine::files::FileOp::OpenRead && ops++ == killAt) ::_exit(9);
        return 0;
      });
      Start();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const Disk d = OnDisk();
    killedMidway += d.pending;
    ExpectOneStep(step, "killed before file operation " + std::to_string(killAt));
    if (WEXITSTATUS(status) == 0) break;  // the roll-over ran to its end before operation killAt
    ASSERT_LT(killAt, 40) << "the roll-over never ends";
  }
  EXPECT_GE(killedMidway, 2) << "some kills fall between the two files";
}

// Kills at random moments, as a player's phone dies whenever it likes.
TEST_F(RollOverCrashTest, KillsAtRandomMomentsNeitherSkipNorRepeatAStep) {
  using Clock = std::chrono::steady_clock;
  // How long a start with a roll-over takes here (the longest of a few), so
  // that the kills spread over it.
  long span = 0;
  int status = 0;
  for (int probe = 0; probe < 5; ++probe) {
    Prepare(probe);
    const auto begin = Clock::now();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Start();
      ::_exit(0);
    }
    ::waitpid(child, &status, 0);
    span = std::max<long>(span, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin).count());
  }
  std::uniform_int_distribution<long> pause(0, std::max<long>(span * 3 / 2, 200));
  std::mt19937 rng(20261224);

  int kills = 0, midway = 0, before = 0, after = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  for (int round = 0; round < 300 && Clock::now() < deadline; ++round) {
    const int step = round % 8;
    Prepare(step);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Start();
      for (;;) ::pause();  // a roll-over done waits for its kill
    }
    ::usleep(static_cast<useconds_t>(pause(rng)));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    kills += WIFSIGNALED(status);
    const Disk d = OnDisk();
    if (d.pending) ++midway;
    else if (d.step == step) ++before;
    else ++after;
    ExpectOneStep(step, "round " + std::to_string(round));
    if (HasFailure()) break;
  }
  std::printf("%d kills: %d before the roll-over's writes, %d between them, %d after\n", kills, before, midway, after);
  RecordProperty("kills", kills);
  EXPECT_GE(kills, 200);
}

}  // namespace
