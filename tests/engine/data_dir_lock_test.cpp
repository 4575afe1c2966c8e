// The data folder's lock and the quit signals, in the process itself; the
// game binary's side is in tests/e2e/data_folder_run_test.cpp.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data_dir_lock.h"
#include "engine/quit_signal.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirLock;

TEST(DataDirLockTest, OneHolderAtATimeAndFreeOnceReleased) {
  const fs::path dir = fs::temp_directory_path() / ("ko_lock_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    DataDirLock first = DataDirLock::Acquire(dir);
    EXPECT_EQ(first.outcome(), DataDirLock::Outcome::Held) << first.message();
    EXPECT_TRUE(first.message().empty());
    const DataDirLock second = DataDirLock::Acquire(dir);
    EXPECT_EQ(second.outcome(), DataDirLock::Outcome::InUse);
    EXPECT_NE(second.message().find(dir.string()), std::string::npos) << second.message();
    EXPECT_NE(second.message().find("--data-dir"), std::string::npos);
    DataDirLock moved = std::move(first);  // a moved lock stays held
    EXPECT_EQ(DataDirLock::Acquire(dir).outcome(), DataDirLock::Outcome::InUse);
  }
  EXPECT_EQ(DataDirLock::Acquire(dir).outcome(), DataDirLock::Outcome::Held);

  // No lock can be taken where a file stands in place of the folder.
  { std::ofstream(dir / "plain") << "x"; }
  const DataDirLock nowhere = DataDirLock::Acquire(dir / "plain" / "deeper");
  EXPECT_EQ(nowhere.outcome(), DataDirLock::Outcome::Unavailable);
  EXPECT_NE(nowhere.message().find("cannot open the data folder"), std::string::npos) << nowhere.message();
  fs::remove_all(dir);
}

TEST(QuitSignalTest, ASignalIsNotedInsteadOfEndingTheProcess) {
  engine::quit_signal::Install();
  EXPECT_EQ(engine::quit_signal::Pending(), 0);
  ::raise(SIGTERM);
  EXPECT_EQ(engine::quit_signal::Pending(), SIGTERM);
  engine::quit_signal::Clear();
  ::raise(SIGINT);
  EXPECT_EQ(engine::quit_signal::Pending(), SIGINT);
  engine::quit_signal::Clear();
  // The handlers reset themselves after one signal; leave the defaults.
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
}

}  // namespace
