// The settings store never loses the player's settings: whatever stands at
// "settings.json" and cannot be read as settings is kept aside or left alone,
// and a write never replaces bytes that are not kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "engine/platform/files.h"
#include "engine/platform/keep_aside.h"
#include "engine/platform/log.h"
#include "engine/platform/save_status.h"
#include "engine/platform/settings_store.h"
#include "support/stand_in_case.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::files::FileOp;
using engine::log::Level;

// Tests plant something at settings.json, use the store, and then look at the folder directly.
// NewFolder serves SetUp and also each row of a table, so rows do not see each other's kept
// copies.
class SettingsProtectionTest : public ::testing::Test {
 protected:
  void SetUp() override { NewFolder(); }
  void TearDown() override {
    engine::files::SetFaultHook({});
    temp_.reset();
  }
  void NewFolder() {
    temp_.reset();
    dir_ = temp_.emplace("ko_settings_").Path();
    // The save status is shared by the whole process; a failed save in one row would otherwise
    // still count in the next.
    engine::save_status::Reset();
  }
  fs::path File() const { return dir_ / "settings.json"; }
  void Put(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  // Reads with a plain stream and not through engine::files, so injected faults do not touch it:
  // the table below calls it while OpenRead is set to fail. A file that cannot be opened gives an
  // empty string.
  std::string Text(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Makes the listed operations fail with err for every name that begins with "settings.json",
  // which takes in the temporary file and the kept copies. Other files, and operations not listed,
  // get 0 and go on. The lambda holds copies because it runs after Fail has returned.
  void Fail(std::vector<FileOp> ops, int err) {
    engine::files::SetFaultHook([ops, err](FileOp op, const fs::path& path) {
      const bool ours = path.filename().string().rfind("settings.json", 0) == 0;
      return ours && std::find(ops.begin(), ops.end(), op) != ops.end() ? err : 0;
    });
  }

  std::optional<testing_support::TempDataDir> temp_;
  fs::path dir_;
  // Collects the log for the whole test, so a table has to clear it for each row or an earlier
  // warning would satisfy a later check.
  engine::log::Capture log_;
};

// One row per thing that can stand at the store's place.
TEST_F(SettingsProtectionTest, EachThingInPlaceOfTheFileEndsWithAWarningAndNothingLost) {
  using test_support::Then;
  // The large file is valid JSON with an integer in it, 70012 bytes long, so only its size can put
  // it aside. 4294967296 is 2^32, the first value past an unsigned 32-bit number. The last row
  // holds good settings behind a failing open: they are not known to be damaged, so they must stay
  // where they are.
  const test_support::StandInCase cases[] = {
      {"a folder", [this] { fs::create_directory(File()); }, Then::KeptAside, "is a folder"},
      {"a FIFO", [this] { ::mkfifo(File().c_str(), 0644); }, Then::KeptAside, "is a FIFO"},
      {"an empty file", [this] { Put(""); }, Then::KeptAside, "not a JSON object of integers"},
      {"a file above 64 KB", [this] { Put("{\"music\": 1" + std::string(70000, ' ') + "}"); }, Then::KeptAside,
       "more than the 65536"},
      {"a value beyond 32 bits", [this] { Put("{\"day\": 4294967296}"); }, Then::KeptAside,
       "not a JSON object of integers"},
      {"a value that is not an integer", [this] { Put("{\"music\": 0.5}"); }, Then::KeptAside,
       "not a JSON object of integers"},
      {"a file that cannot be opened", [this] {
         Put("{\"music\": 0}");
         Fail({FileOp::OpenRead}, EACCES);
       }, Then::LeftAlone, "Permission denied"},
  };
  for (const test_support::StandInCase& c : cases) {
    SCOPED_TRACE(c.what);
    NewFolder();
    log_.Clear();
    c.make();
    struct stat before {};
    // lstat looks at the entry without opening it, which is needed for the FIFO, and gives the
    // inode to compare after the move.
    ASSERT_EQ(::lstat(File().c_str(), &before), 0);
    // Only regular files are read; opening the FIFO here would wait for a writer.
    const std::string textBefore = S_ISREG(before.st_mode) ? Text(File()) : "";

    engine::SettingsStore& store = engine::SettingsStore::Get();
    EXPECT_FALSE(store.HasKey("music"));
    // This write is the test of protection: it may go ahead only if what stood at the path has
    // been kept aside.
    store.SetInt("vibrate", 0);

    EXPECT_TRUE(log_.Contains(Level::Warning, c.logged));
    EXPECT_TRUE(log_.Contains(Level::Warning, File().string()));
    engine::files::SetFaultHook({});
    const auto kept = engine::files::KeptCopies(File());
    if (c.then == Then::KeptAside) {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept[0].filename(), "settings.json.damaged.1");
      struct stat after {};
      ASSERT_EQ(::lstat(kept[0].c_str(), &after), 0);
      // A rename keeps the inode, while a copy would have a new one.
      EXPECT_EQ(after.st_ino, before.st_ino) << "moved aside, not copied";
      EXPECT_EQ(S_ISREG(after.st_mode) ? Text(kept[0]) : "", textBefore);
      EXPECT_TRUE(store.Saved());
      engine::SettingsStore::Reset();
      EXPECT_EQ(engine::SettingsStore::Get().GetInt("vibrate", -1), 0) << "the store saves again";
    } else {
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(Text(File()), textBefore) << "the settings that could not be opened are left as they were";
      // The new value was not written, since doing so would have replaced settings that could not
      // be read. Both the store and the overall save status must admit it.
      EXPECT_FALSE(store.Saved());
      EXPECT_FALSE(engine::save_status::AllSaved());
    }
  }
}

TEST_F(SettingsProtectionTest, TwoDamagesInARowKeepBothAndAnUnkeepableOneIsNeverOverwritten) {
  Put("{\"music\": ");
  engine::SettingsStore::Get().SetInt("music", 1);
  // Overwrites the good file that SetInt has just saved, so the second start meets fresh damage
  // while the first kept copy is already there.
  Put("[1]");
  engine::SettingsStore::Reset();
  engine::SettingsStore::Get().SetInt("music", 1);
  auto kept = engine::files::KeptCopies(File());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(Text(kept[0]), "{\"music\": ");
  EXPECT_EQ(Text(kept[1]), "[1]");

  // A folder that takes no new names.
  Put("{\"music\": true}");
  // With Rename and Create both failing, the damaged file can neither be moved away nor copied, so
  // the store has to give up its own writes.
  Fail({FileOp::Rename, FileOp::Create}, EROFS);
  engine::SettingsStore::Reset();
  engine::SettingsStore& store = engine::SettingsStore::Get();
  store.SetInt("music", 0);
  store.SetInt("day", 3);
  EXPECT_EQ(Text(File()), "{\"music\": true}") << "the damaged file is not overwritten";
  EXPECT_TRUE(log_.Contains(Level::Warning, "cannot be kept aside"));
  EXPECT_FALSE(store.Saved());
  EXPECT_EQ(store.GetInt("day"), 3) << "the values live on in memory";

  // The same store object goes on, without a Reset: once the fault is gone, its next write first
  // keeps the damaged file and then saves.
  engine::files::SetFaultHook({});
  store.SetInt("day", 4);  // the next write keeps the damaged file first
  kept = engine::files::KeptCopies(File());
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(Text(kept[2]), "{\"music\": true}");
  EXPECT_TRUE(store.Saved());
  engine::SettingsStore::Reset();
  // This 0 was set while writes were failing. It reaches the disk with the later write of "day",
  // which shows that a write carries all the values in memory and not just the changed one.
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("music", -1), 0);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("day"), 4);
}

// SetInts differs from SetInt when the write fails: SetInt keeps the new value in memory, while
// SetInts returns false and restores the earlier values, so related settings never end up half
// changed.
TEST_F(SettingsProtectionTest, SeveralValuesAreWrittenAllOrNone) {
  engine::SettingsStore& store = engine::SettingsStore::Get();
  store.SetInt("day", 14);
  store.SetInt("KOVRAB", 1);
  Fail({FileOp::Write}, ENOSPC);
  EXPECT_FALSE(store.SetInts({{"KOVRAB", 0}, {"day", 15}, {"dayPending", 3}}));
  EXPECT_EQ(store.GetInt("day"), 14) << "a failed write leaves the values as they were";
  EXPECT_EQ(store.GetInt("KOVRAB"), 1);
  // A key that was new in the failed call must be absent again, not left with a default value.
  EXPECT_FALSE(store.HasKey("dayPending"));
  EXPECT_TRUE(log_.Contains(Level::Error, "Settings not saved"));

  engine::files::SetFaultHook({});
  EXPECT_TRUE(store.SetInts({{"KOVRAB", 0}, {"day", 15}, {"dayPending", 3}}));
  // Reading from disk again shows that the successful call saved all three values and did not only
  // change them in memory.
  engine::SettingsStore::Reset();
  engine::SettingsStore& again = engine::SettingsStore::Get();
  EXPECT_EQ(again.GetInt("day"), 15);
  EXPECT_EQ(again.GetInt("KOVRAB"), 0);
  EXPECT_EQ(again.GetInt("dayPending"), 3);
}

}  // namespace
