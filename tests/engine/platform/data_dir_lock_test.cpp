// The data folder's lock and the quit signals, in the process itself; the
// game binary's side is in tests/e2e/data_folder_run_test.cpp.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/data_dir_lock.h"
#include "engine/platform/files.h"
#include "engine/platform/quit_signal.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirLock;

TEST(DataDirLockTest, OneHolderAtATimeAndFreeOnceReleased) {
  const testing_support::TempDir folder("ko_lock_");
  const fs::path& dir = folder.Path();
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

// Whatever stands at the old lock file's name, the folder itself is locked:
// the second copy is refused, and the thing planted there is left as it was.
TEST(DataDirLockTest, AnythingAtTheLockFilesNameStillKeepsASecondCopyOut) {
  testing_support::TempDataDir temp("ko_lock_planted_");
  const fs::path dir = temp.Path() / "data";
  const fs::path lockName = dir / "knockout.lock";
  const fs::path target = temp.Path() / "elsewhere";
  const struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"nothing", [] {}},
      {"a file", [&] { std::ofstream(lockName) << ""; }},
      {"a folder", [&] { fs::create_directories(lockName / "inside"); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lockName.c_str(), 0644), 0); }},
      {"a link to a file elsewhere", [&] { fs::create_symlink(target, lockName); }},
      {"a link to nothing", [&] { fs::create_symlink(temp.Path() / "missing", lockName); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(target) << "not the game's";
    c.plant();
    const fs::file_type planted = fs::symlink_status(lockName).type();
    {
      const DataDirLock first = DataDirLock::Acquire(dir);
      ASSERT_EQ(first.outcome(), DataDirLock::Outcome::Held) << first.message();
      const DataDirLock second = DataDirLock::Acquire(dir);
      EXPECT_EQ(second.outcome(), DataDirLock::Outcome::InUse);
      EXPECT_NE(second.message().find("in use by another copy"), std::string::npos) << second.message();
    }
    EXPECT_EQ(DataDirLock::Acquire(dir).outcome(), DataDirLock::Outcome::Held) << "free once the first is gone";
    if (planted != fs::file_type::not_found) {
      EXPECT_EQ(fs::symlink_status(lockName).type(), planted);
    }
    std::string text;
    std::getline(std::ifstream(target), text);
    EXPECT_EQ(text, "not the game's");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path() / "missing")));
  }
}

// A held folder removed under the game is not made again, and nothing is
// written at its path from then on, not even into a new folder made there.
TEST(DataDirLockTest, AFolderRemovedUnderTheHolderIsNeverSavedIntoAgain) {
  testing_support::TempDataDir temp("ko_lock_gone_");
  const fs::path dir = temp.Path() / "data";
  engine::files::SetDataDir(dir);
  fs::create_directories(dir);
  const std::vector<std::uint8_t> bytes{'s', 'a', 'v', 'e'};
  const DataDirLock lock = DataDirLock::Acquire(dir);
  ASSERT_EQ(lock.outcome(), DataDirLock::Outcome::Held);
  EXPECT_TRUE(engine::files::WriteAtomic(dir / "profile", bytes));
  EXPECT_TRUE(engine::files::DataDirIntact());

  fs::remove_all(dir);
  EXPECT_FALSE(engine::files::DataDirIntact());
  EXPECT_EQ(engine::files::DataDir(), dir);
  EXPECT_FALSE(fs::exists(dir)) << "the removed folder is not made again";
  std::string error;
  EXPECT_FALSE(engine::files::WriteAtomic(dir / "profile", bytes, &error));
  EXPECT_NE(error.find("was removed or replaced"), std::string::npos) << error;

  // Another copy of the game makes a new folder there and saves in it.
  fs::create_directories(dir);
  std::ofstream(dir / "profile") << "theirs";
  EXPECT_FALSE(engine::files::DataDirIntact());
  EXPECT_FALSE(engine::files::WriteAtomic(dir / "profile", bytes));
  std::string text;
  std::getline(std::ifstream(dir / "profile"), text);
  EXPECT_EQ(text, "theirs");
  // Files elsewhere are written as ever.
  EXPECT_TRUE(engine::files::WriteAtomic(temp.Path() / "other", bytes));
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
