// Two copies of the real binary on one data folder, and a copy whose data
// folder is removed under it or whose disk stops answering: the second copy
// is refused whatever stands at the lock file's name; a copy whose folder is
// gone never saves into a new one made there; a quit signal ends a copy stuck
// in a file operation within about a second, with nothing half-written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "durable_run.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Waits until `done` holds, at most `limit`.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The first copy plays on (the bot, for as long as the test needs).
std::vector<std::string> PlayingOn() { return {"--scene", "Main", "--autoplay", "--frames", "1000000"}; }

TEST(SecondCopyRun, AnythingAtTheLockFilesNameStillKeepsTheSecondCopyOut) {
  testing_support::TempDataDir temp("ko_second_copy_");
  const fs::path data = temp.Path() / "data", lock = data / "knockout.lock";
  const fs::path target = temp.Path() / "elsewhere";
  const struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"the lock file", [] {}},
      {"a folder", [&] { fs::create_directories(lock / "inside"); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
      {"a link to a file elsewhere", [&] { fs::create_symlink(target, lock); }},
      {"a link to nothing", [&] { fs::create_symlink(temp.Path() / "nothing", lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(target) << "not the game's";
    c.plant();
    e2e::Game first(temp.Path(), data, PlayingOn());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "kzyumy0u"); })) << first.Err();
    e2e::Game second(temp.Path(), data, {"--frames", "30"});
    EXPECT_EQ(second.Wait(std::chrono::seconds(60)), 1) << second.Err();
    EXPECT_NE(second.Err().find("is in use by another copy of the game"), std::string::npos) << second.Err();
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 128 + SIGTERM) << first.Err();
    std::string text;
    std::getline(std::ifstream(target), text);
    EXPECT_EQ(text, "not the game's");
    // Alone, a copy plays there whatever stands at the name.
    e2e::Game alone(temp.Path(), data, {"--frames", "30"});
    EXPECT_EQ(alone.Wait(std::chrono::seconds(60)), 0) << alone.Err();
  }
}

// The folder of a running copy is removed and a second copy starts there,
// making a new one: the first copy tells the player, makes no folder, and
// never writes over the second's files.
TEST(SecondCopyRun, ACopyWhoseFolderIsRemovedNeverSavesIntoANewOne) {
  testing_support::TempDataDir temp("ko_folder_gone_");
  const fs::path data = temp.Path() / "data";
  e2e::Game first(temp.Path(), data, PlayingOn());
  ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "kzyumy0u"); })) << first.Err();
  const auto picked = [&] { return first.Err().find("Your are wrong bro") != std::string::npos; };
  // The running copy may be writing into the folder while it goes: removed
  // again until it is gone.
  std::error_code gone;
  for (int tries = 0; tries < 50 && (fs::remove_all(data, gone), fs::exists(data)); ++tries) {
  }
  ASSERT_FALSE(fs::exists(data));
  // The bot picks coins up, and each one is a save that now fails.
  ASSERT_TRUE(WaitFor(picked)) << first.Err();
  EXPECT_FALSE(fs::exists(data)) << "the first copy made no new folder";
  EXPECT_NE(first.Err().find("was removed or replaced while the game ran"), std::string::npos) << first.Err();

  e2e::Game second(temp.Path(), data, {"--frames", "30"});
  EXPECT_EQ(second.Wait(std::chrono::seconds(60)), 0) << second.Err();
  const durability::Files theirs = durability::ReadFiles(data);
  ASSERT_FALSE(theirs.save.empty());
  // The first copy plays on over several more coins.
  const auto failures = [&] { return e2e::Count(first.Err(), "Your are wrong bro"); };
  const int before = failures();
  ASSERT_TRUE(WaitFor([&] { return failures() >= before + 3; })) << first.Err();
  EXPECT_EQ(durability::ReadFiles(data), theirs) << "the second copy's files are untouched";
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 128 + SIGTERM);
  EXPECT_EQ(first.Summary().value("saved", true), false) << "the first copy says its progress is not saved";
}

// A copy stuck in a file operation (the save's rename never returns, as on a
// disk that stopped answering) still ends within about a second of SIGTERM,
// and the files are as they were before the stuck write.
TEST(SecondCopyRun, AQuitSignalEndsACopyStuckInAFileOperation) {
  testing_support::TempDataDir temp("ko_stuck_");
  durability::Runner runner(temp.Path() / "work");
  const fs::path data = temp.Path() / "data";
  durability::Settle(runner, data, 500, 0, "2026-03-14");
  // A start writes the save once or so before any press: the claim's first
  // write, to the settings, comes after those.
  const fs::path lead = temp.Path() / "lead";
  durability::Restore(data, lead);
  const int claimWrite = runner.CountRenames(lead, {.name = "lead", .frames = 60}).first + 1;
  const durability::Files before = durability::ReadFiles(data);
  const fs::path script = temp.Path() / "claim.txt";
  std::ofstream(script) << "5 click btnGift\n70 click Day1\n";
  e2e::Game game(temp.Path(), data, {"--frames", "100000", "--date", "2026-03-14", "--script", script.string()},
                 nullptr, {{"LD_PRELOAD", durability::PreloadPath(KO_RENAME_SWITCH)}, {"KO_HANG_AT_RENAME", std::to_string(claimWrite)},
                                {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}});
  // The claim's first write is under way once its temporary file stands there.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "settings.json.tmp"); })) << game.Err();
  const auto signalled = Clock::now();
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 128 + SIGTERM) << "it never ended: " << game.Err();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled).count();
  EXPECT_LT(took, 5000) << "about a second, not the 10 s the test waits";
  EXPECT_EQ(durability::ReadFiles(data).settings, before.settings) << "the stuck write of the settings never landed";
}

}  // namespace
