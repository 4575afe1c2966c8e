// The real game binary on hostile and unlucky data folders: signals and the
// window's close button during a run, a second copy on the same folder, a full
// file system, a read-only folder, a save that cannot be opened, and a folder
// or FIFO where a file should be. Every case ends with a message and a clean
// exit, and with no byte of the player's lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/save_reader.h"
#include "data/save_writer.h"
#include "engine/platform/files.h"
#include "engine/platform/keep_aside.h"
#include "game_process.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
using e2e::Count;
using e2e::Game;
using e2e::Slurp;

Bytes RawBytes(const fs::path& path) {
  const std::string text = Slurp(path);
  return Bytes(text.begin(), text.end());
}

class DataFolderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = folder_.emplace("ko_e2e_folder_").Path();
    fs::create_directories(Data());
  }
  void TearDown() override {
    if (mounted_) ::umount2(Data().c_str(), MNT_DETACH);
    folder_.reset();
  }
  fs::path Data() const { return work_ / "data"; }
  fs::path Save() const { return Data() / "kzyumy0u"; }

  // A small file system of its own for the data folder; false where the
  // machine does not allow mounting one (not root, or in a container that
  // forbids it).
  bool MountSmallFileSystem(const char* options) {
    mounted_ = ::mount("tmpfs", Data().c_str(), "tmpfs", 0, options) == 0;
    return mounted_;
  }

  static Bytes Profile(int gold) {
    data::PlayInfo p = data::PlayInfo::Fresh();
    p.MyData.version = engine::files::AppVersion();
    p.MyData.gold = gold;
    return data::EncodeProfile(p);
  }
  void PutSave(const Bytes& bytes) const {
    std::ofstream(Save(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
  }
  std::optional<data::PlayInfo> SaveOnDisk() const { return data::DecodeProfile(RawBytes(Save())); }

  // Waits until the run has saved at least `coins` picked-up coins.
  bool WaitForCoins(int coins) const {
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (Clock::now() < deadline) {
      auto p = SaveOnDisk();
      if (p && p->MyData.gold >= coins) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::optional<testing_support::TempDir> folder_;
  fs::path work_;
  bool mounted_ = false;
};

TEST_F(DataFolderRun, SignalsAndTheCloseButtonLeaveTheCoinsPickedUpOnDisk) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fs::remove_all(Data());
    fs::create_directories(Data());
    Game game(work_, Data(), {"--scene", "Main", "--autoplay"});
    ASSERT_TRUE(WaitForCoins(2)) << game.Err();
    game.Signal(signal);
    EXPECT_EQ(game.Wait(), 128 + signal) << game.Err();
    const auto profile = SaveOnDisk();
    ASSERT_TRUE(profile) << "the profile on disk is whole";
    const nlohmann::json summary = game.Summary();
    EXPECT_GE(profile->MyData.gold, 2);
    EXPECT_EQ(summary.value("gold", -1), profile->MyData.gold) << "every coin picked up is on disk";
    EXPECT_EQ(summary.value("saved", false), true);
    EXPECT_FALSE(fs::exists(fs::path(Save()).concat(".tmp")));
  }

  // The close button, at frame 900 of a bot's run.
  fs::remove_all(Data());
  fs::create_directories(Data());
  std::ofstream(work_ / "close.txt") << "900 close\n";
  Game game(work_, Data(), {"--scene", "Main", "--autoplay", "--script", (work_ / "close.txt").string()});
  EXPECT_EQ(game.Wait(), 0) << game.Err();
  const nlohmann::json summary = game.Summary();
  // The close arrives with the events of the next frame, which is the last.
  EXPECT_EQ(summary.value("frames", -1), 902);
  const auto profile = SaveOnDisk();
  ASSERT_TRUE(profile);
  EXPECT_GT(profile->MyData.gold, 0) << "the bot picks up coins in 15 s";
  EXPECT_EQ(summary.value("gold", -1), profile->MyData.gold);
}

TEST_F(DataFolderRun, ASecondCopyOnTheSameFolderSaysItIsInUseAndLeavesItAlone) {
  Game first(work_, Data(), {"--scene", "Main", "--autoplay"});
  ASSERT_TRUE(WaitForCoins(1)) << first.Err();
  first.Signal(SIGSTOP);  // holds still, so that its file stays as it is
  const Bytes before = RawBytes(Save());

  Game second(work_, Data(), {"--scene", "Main", "--autoplay", "--frames", "600"});
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_NE(second.Err().find("is in use by another copy of the game"), std::string::npos) << second.Err();
  EXPECT_NE(second.Err().find(Data().string()), std::string::npos);
  EXPECT_EQ(RawBytes(Save()), before) << "the second copy wrote nothing";

  // Elsewhere it runs.
  fs::create_directories(work_ / "other");
  Game third(work_, work_ / "other", {"--frames", "30"});
  EXPECT_EQ(third.Wait(), 0) << third.Err();
  first.Signal(SIGCONT);
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 128 + SIGTERM);
  // Once the first copy has ended, the folder is free again.
  Game fourth(work_, Data(), {"--frames", "30"});
  EXPECT_EQ(fourth.Wait(), 0) << fourth.Err();
}

TEST_F(DataFolderRun, AFullFileSystemIsToldOnceAndReportedAsNotSaved) {
  bool full = MountSmallFileSystem("size=64k,mode=0755");
  if (!full) {
    // Without a small file system, a folder that cannot be written stands in
    // for it, which is real only for a user that is not root.
    if (::geteuid() == 0) GTEST_SKIP() << "cannot mount a small file system here";
    ::chmod(Data().c_str(), 0555);
  }
  PutSave(Profile(40));
  ASSERT_TRUE(SaveOnDisk());
  if (full) {
    // Fill what is left of it.
    std::ofstream filler(Data() / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
  }
  const Bytes before = RawBytes(Save());

  Game game(work_, Data(), {"--scene", "Main", "--autoplay", "--frames", "1800"});
  EXPECT_EQ(game.Wait(), 0) << game.Err();
  const nlohmann::json summary = game.Summary();
  EXPECT_EQ(summary.value("saved", true), false) << game.Out();
  EXPECT_GT(summary.value("gold", 0), 40) << "the coins of the run are counted in memory";
  const std::string err = game.Err();
  EXPECT_GE(Count(err, "Your are wrong bro "), 2) << "the log line of every failed save stays";
  EXPECT_EQ(Count(err, "Your progress cannot be saved"), 1) << "the player is told once\n" << err;
  EXPECT_EQ(RawBytes(Save()), before) << "the old file is left whole";
  if (!full) ::chmod(Data().c_str(), 0755);
}

TEST_F(DataFolderRun, ADamagedSaveInAReadOnlyFolderIsNeverOverwritten) {
  const Bytes damaged = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0};
  bool readOnly = MountSmallFileSystem("size=64k,mode=0755");
  PutSave(damaged);
  if (readOnly) {
    readOnly = ::mount("tmpfs", Data().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  } else if (::geteuid() != 0) {
    readOnly = ::chmod(Data().c_str(), 0555) == 0;
  }
  if (!readOnly) GTEST_SKIP() << "cannot make a read-only folder here";

  Game game(work_, Data(), {"--scene", "Main", "--autoplay", "--frames", "900"});
  EXPECT_EQ(game.Wait(), 0) << game.Err();
  EXPECT_EQ(RawBytes(Save()), damaged);
  EXPECT_NE(game.Err().find("cannot be kept aside"), std::string::npos) << game.Err();
  EXPECT_EQ(game.Summary().value("saved", true), false);
  ::chmod(Data().c_str(), 0755);
}

TEST_F(DataFolderRun, ASaveThatCannotBeOpenedIsLeftAloneAndNotDamaged) {
  // Root opens every file: the game then runs as the unprivileged "nobody",
  // from a copy in a folder that user may enter (the checkout may not be).
  std::optional<e2e::OtherUserCopy> other;
  if (::geteuid() == 0) {
    other.emplace();
    if (!other->Ready()) GTEST_SKIP() << "cannot run the game as another user here: " << other->WhyNot();
    fs::remove_all(work_);
    work_ = other->Work();
    fs::create_directories(work_);
  }
  const struct Case {
    const char* what;
    mode_t file, folder;
  } cases[] = {
      {"a save the player may not read", 0000, 0777},
      // Whether a save exists cannot even be asked: that is no first start.
      {"a data folder the player may not search", 0644, 0700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Data());
    fs::create_directories(Data());
    ::chmod(work_.c_str(), 0777);
    const Bytes intact = Profile(700);
    PutSave(intact);
    ::chmod(Save().c_str(), c.file);
    // As "nobody" the others' bits of the root-owned folder count; without
    // root the game owns the folder, whose own bits must then say no.
    if (other) ::chmod(Data().c_str(), c.folder);
    else if (c.folder == 0700) ::chmod(Data().c_str(), 0);

    Game game(work_, Data(), {"--frames", "60"}, other ? &*other : nullptr);
    ASSERT_EQ(game.Wait(), 0) << game.Err();
    const std::string err = game.Err();
    EXPECT_NE(err.find("cannot be opened (Permission denied)"), std::string::npos) << err;
    EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
    EXPECT_EQ(err.find("cash"), std::string::npos) << "a file that cannot be opened is not damaged";
    EXPECT_EQ(game.Summary().value("saved", true), false);
    ::chmod(Data().c_str(), 0755);
    ::chmod(Save().c_str(), 0644);
    EXPECT_EQ(RawBytes(Save()), intact) << "the player's 700 coins are still there";
    EXPECT_TRUE(engine::files::KeptCopies(Save()).empty());
  }
}

TEST_F(DataFolderRun, AFolderAFifoOrAHugeFileWhereAFileShouldBeNeitherAbortsNorBlocks) {
  enum class Kind { Folder, Fifo, Huge };
  const struct Case {
    const char* what;
    Kind kind;
    const char* name;
    const char* logged;
  } cases[] = {
      {"a folder named like the save", Kind::Folder, "kzyumy0u", "is a folder"},
      {"a folder named like the settings", Kind::Folder, "settings.json", "is a folder"},
      {"a FIFO named like the save", Kind::Fifo, "kzyumy0u", "is a FIFO"},
      {"a FIFO named like the settings", Kind::Fifo, "settings.json", "is a FIFO"},
      // Moved aside unread: a start with it is as quick as without.
      {"a 100 MB save", Kind::Huge, "kzyumy0u", "is 104857600 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Data());
    fs::create_directories(Data());
    const fs::path path = Data() / c.name;
    if (c.kind == Kind::Fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else if (c.kind == Kind::Folder) {
      fs::create_directories(path / "inner");
    } else {
      std::ofstream(path, std::ios::binary) << "a player's file, grown huge";
      fs::resize_file(path, 100u << 20);
    }
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    Game game(work_, Data(), {"--frames", "60"});
    EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Err();
    EXPECT_NE(game.Err().find(c.logged), std::string::npos) << game.Err();
    const fs::path kept = fs::path(path).concat(".damaged.1");
    struct stat after {};
    ASSERT_EQ(::lstat(kept.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "kept whole, by a move";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    if (c.kind == Kind::Folder) {
      EXPECT_TRUE(fs::exists(kept / "inner"));
    }
    EXPECT_TRUE(fs::is_regular_file(path)) << "a fresh file took its place";
    EXPECT_EQ(game.Summary().value("saved", false), true);
  }
}

}  // namespace
