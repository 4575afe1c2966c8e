// Nothing the player saved is lost: whatever stands at the save file's place
// (damaged bytes, a folder, a FIFO, a huge file, a file that cannot be opened)
// is either kept aside under a name of its own or left alone, the player is
// told, and a save that cannot reach the disk is retried at every later save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/game_manager_data.h"
#include "data/save_protection.h"
#include "data/save_writer.h"
#include "data_fixture.h"
#include "engine/platform/save_status.h"
#include "engine/scene/world.h"
#include "support/stand_in_case.h"

namespace {

namespace fs = std::filesystem;
using data::GameManagerData;
using data::PlayInfo;
using data_test::FileBytes;
using data_test::PutBytes;
using engine::files::FileOp;
using engine::log::Level;
using Bytes = std::vector<std::uint8_t>;

// A profile with real progress, as a player's file after some days of play.
PlayInfo Progress(int gold) {
  PlayInfo p = PlayInfo::Fresh();
  p.MyData.gold = gold;
  p.MyData.version = engine::files::AppVersion();
  for (int id : {3, 5, 7, 9, 11}) p.MyData.listHatAva.Add(id);
  p.MyAchi.highScore = 812;
  return p;
}

class SaveProtectionTest : public data_test::DataDirTest {
 protected:
  GameManagerData& Wake() {
    engine::GameObject& object = world_.CreateObject("GameManagerData");
    return object.AddComponent<GameManagerData>();
  }
  // Makes every operation `op` on files whose name starts with the save
  // file's name fail with `err`.
  void Fail(std::vector<FileOp> ops, int err) {
    engine::files::SetFaultHook([ops, err, this](FileOp op, const fs::path& path) {
      const bool ours = path.filename().string().rfind("kzyumy0u", 0) == 0 && path.parent_path() == dir_;
      return ours && std::find(ops.begin(), ops.end(), op) != ops.end() ? err : 0;
    });
  }
  void Heal() { engine::files::SetFaultHook({}); }

  engine::World world_;
  data_test::DialogSpy spy_;
};

TEST_F(SaveProtectionTest, TwoDamagesInARowKeepBothSetsOfBytes) {
  Bytes first = data::EncodeProfile(Progress(700));
  first.resize(first.size() - 3);  // cut short
  PutBytes(SavePath(), first);
  Wake();
  const Bytes second = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff};
  PutBytes(SavePath(), second);
  Wake();

  const std::vector<fs::path> kept = KeptCopies();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].filename(), "kzyumy0u.damaged.1");
  EXPECT_EQ(kept[1].filename(), "kzyumy0u.damaged.2");
  EXPECT_EQ(FileBytes(kept[0]), first);
  EXPECT_EQ(FileBytes(kept[1]), second);
  EXPECT_EQ(log_.Count(Level::Error, "cash"), 2);
  EXPECT_TRUE(log_.Contains(Level::Warning, "kept as kzyumy0u.damaged.2"));
  EXPECT_EQ(OnDisk().MyData.gold, 0);
}

TEST_F(SaveProtectionTest, TheTenNewestDamagedCopiesStay) {
  // A copy kept by an earlier version of the game counts as the oldest.
  PutBytes(fs::path(SavePath()).concat(".damaged"), {42});
  for (int i = 1; i <= 12; ++i) {
    PutBytes(SavePath(), {static_cast<std::uint8_t>(i)});
    GameManagerData gm;
    gm.ReadData();
  }
  const std::vector<fs::path> kept = KeptCopies();
  ASSERT_EQ(kept.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(kept[i].filename(), "kzyumy0u.damaged." + std::to_string(i + 3));
    EXPECT_EQ(FileBytes(kept[i]), Bytes{static_cast<std::uint8_t>(i + 3)});
  }
  // Files that only look alike are not the game's and stay.
  PutBytes(fs::path(SavePath()).concat(".damaged.x"), {1});
  PutBytes(dir_ / "kzyumy0u.damagedcopy", {1});
  PutBytes(SavePath(), {99});
  GameManagerData gm;
  gm.ReadData();
  EXPECT_TRUE(fs::exists(fs::path(SavePath()).concat(".damaged.x")));
  EXPECT_TRUE(fs::exists(dir_ / "kzyumy0u.damagedcopy"));
  EXPECT_EQ(KeptCopies().back().filename(), "kzyumy0u.damaged.13");
}

// One row per thing that can stand at the save file's place. Every row ends
// with a message and a playable profile, and with what stood there either kept
// aside whole or untouched.
TEST_F(SaveProtectionTest, EachThingInPlaceOfTheSaveEndsWithAMessageAndNothingLost) {
  using test_support::Then;
  const test_support::StandInCase cases[] = {
      {"a folder", [this] {
         fs::create_directory(SavePath());
         PutBytes(SavePath() / "inside", {1, 2});
       }, Then::KeptAside, "is a folder"},
      {"a FIFO", [this] { ::mkfifo(SavePath().c_str(), 0644); }, Then::KeptAside, "is a FIFO"},
      {"an empty file", [this] { PutBytes(SavePath(), {}); }, Then::KeptAside,
       "the file ends early"},
      {"a file above 64 KB", [this] {
         Bytes big = data::EncodeProfile(Progress(5));
         big.resize(64 * 1024 + 1);
         PutBytes(SavePath(), big);
       }, Then::KeptAside, "more than the 65536"},
      {"a list longer than a profile can hold", [this] {
         PlayInfo p = Progress(5);
         for (int id = 100; id < 400; ++id) p.MyData.listTatooAva.Add(id);
         PutBytes(SavePath(), data::EncodeProfile(p));
       }, Then::KeptAside, "more than a profile can hold"},
      {"a file that cannot be opened", [this] {
         PutBytes(SavePath(), data::EncodeProfile(Progress(700)));
         Fail({FileOp::OpenRead}, EACCES);
       }, Then::LeftAlone, "Permission denied"},
      {"a file whose reading fails part-way", [this] {
         PutBytes(SavePath(), data::EncodeProfile(Progress(700)));
         Fail({FileOp::Read}, EIO);
       }, Then::LeftAlone, "cannot be read (Input/output error)"},
      {"a folder whose entries cannot be looked up", [this] {
         PutBytes(SavePath(), data::EncodeProfile(Progress(700)));
         Fail({FileOp::OpenRead}, EIO);
       }, Then::LeftAlone, "Input/output error"},
  };
  for (const test_support::StandInCase& c : cases) {
    SCOPED_TRACE(c.what);
    NewDataDir();  // a folder of its own: nothing carries over
    log_.Clear();
    spy_.shown.clear();
    data::PlayerMessages::Forget();
    engine::save_status::Reset();
    c.make();
    struct stat before {};
    ASSERT_EQ(::lstat(SavePath().c_str(), &before), 0);
    Bytes bytesBefore;
    if (S_ISREG(before.st_mode)) {
      std::ifstream in(SavePath(), std::ios::binary);
      bytesBefore.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    GameManagerData& gm = Wake();
    gm.SetGold(data::CoinKind::Coins, 3, true);

    EXPECT_TRUE(log_.Contains(Level::Warning, c.logged)) << (log_.Lines().empty() ? "" : log_.Lines()[0].text);
    EXPECT_TRUE(log_.Contains(Level::Warning, SavePath().string()));
    ASSERT_EQ(spy_.shown.size(), 1u) << "the player is told once";
    EXPECT_EQ(gm.playInfo.MyData.gold, 3) << "the game plays on";
    if (c.then == Then::KeptAside) {
      ASSERT_EQ(KeptCopies().size(), 1u);
      struct stat kept {};
      ASSERT_EQ(::lstat(KeptCopies()[0].c_str(), &kept), 0);
      EXPECT_EQ(kept.st_ino, before.st_ino) << "moved aside, not copied";
      if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(FileBytes(KeptCopies()[0]), bytesBefore);
      }
      EXPECT_EQ(log_.Count(Level::Error, "cash"), 1);
      EXPECT_EQ(OnDisk().MyData.gold, 3) << "the fresh profile is saved";
      EXPECT_TRUE(gm.Saved());
      EXPECT_NE(spy_.shown[0].find("damaged"), std::string::npos) << spy_.shown[0];
    } else {
      Heal();
      EXPECT_TRUE(KeptCopies().empty());
      EXPECT_EQ(FileBytes(SavePath()), bytesBefore) << "the intact file is left as it was";
      EXPECT_FALSE(log_.Contains(Level::Error, "cash")) << "a file that cannot be opened is not damaged";
      EXPECT_FALSE(gm.Saved());
      EXPECT_FALSE(engine::save_status::AllSaved());
      EXPECT_NE(spy_.shown[0].find("cannot be opened"), std::string::npos) << spy_.shown[0];
    }
    Heal();
  }
}

TEST_F(SaveProtectionTest, AHundredMegabyteSaveIsMovedAsideUnread) {
  {
    std::ofstream out(SavePath(), std::ios::binary);
    out << "start of a huge file";
  }
  fs::resize_file(SavePath(), 100u << 20);  // sparse: no 100 MB written here either
  struct stat before {};
  ASSERT_EQ(::stat(SavePath().c_str(), &before), 0);
  // A read or a copy of it would have to open it.
  int opened = 0;
  engine::files::SetFaultHook([&](FileOp op, const fs::path& path) {
    if (op == FileOp::OpenRead && path == SavePath()) ++opened;
    return 0;
  });

  GameManagerData& gm = Wake();
  EXPECT_EQ(gm.playInfo.MyData.gold, 0);
  ASSERT_EQ(KeptCopies().size(), 1u);
  struct stat kept {};
  ASSERT_EQ(::stat(KeptCopies()[0].c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino);
  EXPECT_EQ(kept.st_size, 100 << 20);
  EXPECT_EQ(opened, 1) << "only the bounded read looked at it";
  EXPECT_TRUE(log_.Contains(Level::Warning, "104857600 bytes"));
  EXPECT_EQ(OnDisk().MyData.gold, 0);
}

TEST_F(SaveProtectionTest, AnUnkeepableDamagedFileIsNeverOverwrittenAndKeptAtALaterSave) {
  const Bytes damaged = {0, 1, 2, 3, 4, 5, 6, 7};
  PutBytes(SavePath(), damaged);
  // A folder that takes no new names: neither a move nor a copy works.
  Fail({FileOp::Rename, FileOp::Create}, EROFS);

  GameManagerData& gm = Wake();
  gm.SetGold(data::CoinKind::Coins, 4, true);
  gm.SetListItemAva(5, "Hat");
  EXPECT_EQ(FileBytes(SavePath()), damaged) << "the damaged bytes are not overwritten";
  EXPECT_TRUE(KeptCopies().empty());
  EXPECT_TRUE(log_.Contains(Level::Warning, "cannot be kept aside"));
  EXPECT_FALSE(log_.Contains(Level::Warning, "it is kept as"));
  EXPECT_FALSE(gm.Saved());
  ASSERT_EQ(spy_.shown.size(), 1u) << ::testing::PrintToString(spy_.shown);
  EXPECT_NE(spy_.shown[0].find("cannot be set aside"), std::string::npos);

  Heal();  // the folder takes names again
  gm.SetGold(data::CoinKind::Coins, 1, true);
  ASSERT_EQ(KeptCopies().size(), 1u);
  EXPECT_EQ(FileBytes(KeptCopies()[0]), damaged);
  EXPECT_TRUE(gm.Saved());
  EXPECT_EQ(OnDisk().MyData.gold, 5);
  EXPECT_TRUE(OnDisk().MyData.listHatAva.Contains(5));
}

TEST_F(SaveProtectionTest, ADamagedFileThatCannotBeMovedIsCopiedAside) {
  const Bytes damaged = {9, 9, 9};
  PutBytes(SavePath(), damaged);
  int renames = 0;  // the move aside fails, later renames work
  engine::files::SetFaultHook([&](FileOp op, const fs::path&) { return op == FileOp::Rename && renames++ == 0 ? EBUSY : 0; });
  GameManagerData& gm = Wake();
  ASSERT_EQ(KeptCopies().size(), 1u);
  EXPECT_EQ(FileBytes(KeptCopies()[0]), damaged);
  EXPECT_TRUE(gm.Saved());
}

TEST_F(SaveProtectionTest, AFullDiskIsToldOnceAndEverySaveTriesAgain) {
  PutBytes(SavePath(), data::EncodeProfile(Progress(40)));
  GameManagerData& gm = Wake();
  Fail({FileOp::Write}, ENOSPC);
  for (int coin = 0; coin < 5; ++coin) gm.SetGold(data::CoinKind::Coins, 1, true);

  EXPECT_EQ(log_.Count(Level::Error, "Your are wrong bro cannot write"), 5);
  EXPECT_TRUE(log_.Contains(Level::Error, "No space left on device"));
  ASSERT_EQ(spy_.shown.size(), 1u) << "told once, not at every coin";
  EXPECT_NE(spy_.shown[0].find("progress cannot be saved"), std::string::npos) << spy_.shown[0];
  EXPECT_FALSE(gm.Saved());
  EXPECT_FALSE(engine::save_status::AllSaved());
  EXPECT_EQ(OnDisk().MyData.gold, 40);

  // A scene load carries on with the run's coins instead of the older file.
  GameManagerData& next = Wake();
  EXPECT_EQ(next.playInfo.MyData.gold, 45);

  Heal();  // space again
  next.SetGold(data::CoinKind::Coins, 1, true);
  EXPECT_TRUE(next.Saved());
  EXPECT_TRUE(engine::save_status::AllSaved());
  EXPECT_EQ(OnDisk().MyData.gold, 46);
  EXPECT_EQ(spy_.shown.size(), 1u);
  EXPECT_EQ(Wake().playInfo.MyData.gold, 46);
}

TEST_F(SaveProtectionTest, AFileThatCanBeReadAgainWinsOverTheRunPlayedBesideIt) {
  const Bytes intact = data::EncodeProfile(Progress(700));
  PutBytes(SavePath(), intact);
  Fail({FileOp::OpenRead}, EACCES);
  GameManagerData& gm = Wake();
  gm.SetGold(data::CoinKind::Coins, 5, true);
  EXPECT_EQ(Wake().playInfo.MyData.gold, 5) << "while it cannot be read, scene loads carry the run on";

  Heal();  // the player mended the permissions
  EXPECT_EQ(FileBytes(SavePath()), intact);
  GameManagerData& next = Wake();
  EXPECT_EQ(next.playInfo.MyData.gold, 700) << "the player's real progress, not the fresh run's";
  next.SetGold(data::CoinKind::Coins, 1, true);
  EXPECT_EQ(OnDisk().MyData.gold, 701);
}

TEST_F(SaveProtectionTest, AMessageOfWakingWaitsForTheOverlay) {
  spy_.Leave();
  PutBytes(SavePath(), {1, 2, 3});
  Wake();
  EXPECT_NE(data::PlayerMessages::Held().find("damaged"), std::string::npos);
  EXPECT_TRUE(log_.Contains(Level::Info, "Your saved progress was damaged"));
  data_test::DialogSpy overlay;  // the scene's overlay registers after the data manager woke
  ASSERT_EQ(overlay.shown.size(), 1u);
  EXPECT_NE(overlay.shown[0].find("damaged"), std::string::npos);
  EXPECT_TRUE(data::PlayerMessages::Held().empty());
  // Every scene load reads the file again; the player is not told twice.
  PutBytes(SavePath(), {4, 5, 6});
  Wake();
  EXPECT_EQ(overlay.shown.size(), 1u);
}

// A step or a track level out of range (a hand-edited or damaged file) would
// stop the daily reward for good or make an upgrade paid at -5 reach -4: it is
// clamped, with a message, and the file as it was is kept aside.
TEST_F(SaveProtectionTest, AStepOrLevelOutOfRangeIsClampedAndTheFileKept) {
  const struct Case {
    const char* what;
    std::function<void(data::MyData&)> damage;
    int day, timer, body;  // read back
  } cases[] = {
      {"a step below the first", [](data::MyData& d) { d.currentDay = -5; }, 0, 0, 0},
      {"a step far past the last", [](data::MyData& d) { d.currentDay = 1000; }, 8, 0, 0},
      {"the last step", [](data::MyData& d) { d.currentDay = 8; }, 8, 0, 0},
      {"a negative Timer level", [](data::MyData& d) { d.levelTimer = -5; }, 0, 0, 0},
      {"a Body level far past the track", [](data::MyData& d) { d.levelBody = 1 << 30; }, 0, 0, -1},
      {"the smallest int everywhere",
       [](data::MyData& d) { d.currentDay = d.levelTimer = d.levelBody = INT_MIN; }, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.Clear();
    PlayInfo p = Progress(700);
    c.damage(p.MyData);
    const Bytes written = data::EncodeProfile(p);
    PutBytes(SavePath(), written);
    GameManagerData& gm = Wake();
    const int lastBody = static_cast<int>(gm.statusBody.status.size()) - 1;
    ASSERT_GT(lastBody, 0) << "the catalogue's Body track";
    const int body = c.body < 0 ? lastBody : c.body;
    EXPECT_EQ(gm.GetCurrentDay(), c.day);
    EXPECT_EQ(gm.GetStatusLevel("Timer"), c.timer);
    EXPECT_EQ(gm.GetStatusLevel("Body"), body);
    EXPECT_EQ(gm.GetGold(data::CoinKind::Coins), 700) << "the rest of the profile is the file's";
    EXPECT_EQ(OnDisk().MyData.currentDay, c.day) << "the clamped profile is saved";
    const bool inRange = c.day == p.MyData.currentDay && c.timer == p.MyData.levelTimer && body == p.MyData.levelBody;
    const std::vector<fs::path> kept = KeptCopies();
    if (inRange) {
      EXPECT_TRUE(kept.empty());
      EXPECT_FALSE(log_.Contains(Level::Warning, "out of range"));
    } else {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(FileBytes(kept[0]), written) << "the file's bytes as they were";
      EXPECT_TRUE(log_.Contains(Level::Warning, "out of range, clamped"));
    }
  }
  // An upgrade on a level read as -5 goes from 0 to 1.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  PlayInfo p = Progress(700);
  p.MyData.levelTimer = -5;
  PutBytes(SavePath(), data::EncodeProfile(p));
  GameManagerData& gm = Wake();
  gm.SetStatusLevel("Timer");
  EXPECT_EQ(OnDisk().MyData.levelTimer, 1);
}

// The protection on its own, without a data manager or a catalogue: what a
// read finds decides how often the profile is written while it is read, and
// whether later saves may reach the file.
class SaveProtectionAloneTest : public SaveProtectionTest {
 protected:
  // Reads the save into `profile_`, counting the writes asked for; every
  // write saves `profile_` through the same protection.
  bool Load() {
    writes_ = 0;
    return save_.Load(
        SavePath().string(), profile_, 64, [this](PlayInfo& p) { return clamp_(p); },
        [this] {
          ++writes_;
          save_.Save(SavePath().string(), profile_);
        });
  }
  data::SaveProtection save_;
  PlayInfo profile_;
  int writes_ = 0;
  std::function<std::string(PlayInfo&)> clamp_ = [](PlayInfo&) { return std::string(); };
};

TEST_F(SaveProtectionAloneTest, WhatStandsAtTheFileDecidesTheWritesAndLaterSaves) {
  const struct Case {
    const char* what;
    std::function<void()> make;
    bool clampSomething;
    int writes;         // asked while reading
    int gold;           // the profile read
    bool ours, saved;   // after reading
    bool fileKept;      // the file's bytes are still where they were
    size_t keptCopies;  // beside the save
  } cases[] = {
      {"nothing: a first start", [] {}, false, 1, 0, true, true, false, 0},
      {"the current profile", [this] { PutBytes(SavePath(), data::EncodeProfile(Progress(700))); }, false, 0, 700,
       true, true, true, 0},
      {"a profile of an earlier version", [this] {
         PlayInfo p = Progress(700);
         p.MyData.version = "0.9";
         PutBytes(SavePath(), data::EncodeProfile(p));
       }, false, 1, 700, true, true, false, 0},
      {"a profile out of range", [this] { PutBytes(SavePath(), data::EncodeProfile(Progress(700))); }, true, 1, 700,
       true, true, false, 1},
      {"damaged bytes", [this] { PutBytes(SavePath(), {7, 7, 7}); }, false, 1, 0, true, true, false, 1},
      {"damaged bytes that cannot be kept", [this] {
         PutBytes(SavePath(), {7, 7, 7});
         Fail({FileOp::Rename, FileOp::Create}, EROFS);
       }, false, 0, 0, false, false, true, 0},
      {"a file that cannot be opened", [this] {
         PutBytes(SavePath(), data::EncodeProfile(Progress(700)));
         Fail({FileOp::OpenRead}, EACCES);
       }, false, 0, 0, false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDataDir();
    save_ = data::SaveProtection();
    clamp_ = [&c](PlayInfo&) { return std::string(c.clampSomething ? "gold 700" : ""); };
    c.make();
    // Read past the fault hook, as the player's file really is.
    const auto raw = [this] {
      std::ifstream in(SavePath(), std::ios::binary);
      return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const Bytes before = raw();

    EXPECT_FALSE(Load()) << "nothing to carry on";
    EXPECT_EQ(writes_, c.writes);
    EXPECT_EQ(profile_.MyData.gold, c.gold);
    if (c.gold == 700) {
      EXPECT_EQ(profile_.MyData.version, engine::files::AppVersion()) << "read from the file and brought up to date";
    }
    EXPECT_EQ(save_.Ours(), c.ours);
    EXPECT_EQ(save_.Saved(), c.saved);
    EXPECT_EQ(KeptCopies().size(), c.keptCopies);
    if (c.fileKept) {
      EXPECT_EQ(raw(), before) << "the file is as it was";
    }

    // A later save reaches the file only when the file is the profile's own.
    profile_.MyData.gold = 33;
    EXPECT_EQ(save_.Save(SavePath().string(), profile_), c.ours);
    EXPECT_EQ(save_.CanSave(SavePath().string()), c.ours);
    Heal();
    if (c.ours) {
      EXPECT_EQ(OnDisk().MyData.gold, 33);
    } else {
      EXPECT_EQ(raw(), before) << "never saved over";
    }
  }
}

TEST_F(SaveProtectionAloneTest, AFailedSaveIsCarriedIntoTheNextReadAndWrittenOnce) {
  PutBytes(SavePath(), data::EncodeProfile(Progress(40)));
  ASSERT_FALSE(Load());
  Fail({FileOp::Write}, ENOSPC);
  profile_.MyData.gold = 45;
  EXPECT_FALSE(save_.Save(SavePath().string(), profile_));

  // A scene load: a new protection, the older file still on disk.
  Heal();
  save_ = data::SaveProtection();
  profile_ = PlayInfo();
  EXPECT_TRUE(Load());
  EXPECT_EQ(profile_.MyData.gold, 45) << "the run's coins, not the file's";
  EXPECT_EQ(writes_, 1);
  EXPECT_TRUE(save_.Saved());
  EXPECT_EQ(OnDisk().MyData.gold, 45);

  // Saved now: the next read takes the file again.
  save_ = data::SaveProtection();
  EXPECT_FALSE(Load());
  EXPECT_EQ(writes_, 0);
  EXPECT_EQ(profile_.MyData.gold, 45);
}

}  // namespace
