// The data manager: loading and saving the profile (first start, version
// change, damaged files, failed writes) and every progress rule with its
// bounds, writes and non-writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/game_manager_data.h"
#include "data/save_writer.h"
#include "data_damage.h"
#include "data_fixture.h"
#include "engine/scene/world.h"

namespace {

namespace fs = std::filesystem;
using data_test::FileBytes;
using data_test::PutBytes;

using data::GameManagerData;
using data::PlayInfo;
using engine::log::Level;
using Bytes = std::vector<std::uint8_t>;

// Drives the data manager through its public calls and compares what it holds in memory with what
// reached the save file, the settings store and the log. A manager gets its state in one of two
// ways: added to a scene object it wakes, loads the save and applies the daily roll-over, while a
// standalone one holds what the test puts in its profile until it is told to read. Both kinds
// share the data folder and the settings, so a second manager in one test acts as the next start
// of the game. Tests about writing remove the file first and then look whether it came back.
class GameManagerDataTest : public data_test::DataDirTest {
 protected:
  // A manager woken in a scene, as a scene load makes it.
  GameManagerData& Wake() {
    // Each call adds one more object to the same world, so managers woken earlier stay alive, and
    // the newcomer reads whatever file they left.
    engine::GameObject& object = world_.CreateObject("GameManagerData");
    return object.AddComponent<GameManagerData>();
  }
  // A manager that has not woken: the rules on a profile the test sets up.
  GameManagerData& Standalone() {
    // The former standalone manager is destroyed here, so a reference or field pointer taken from
    // it must not be used after the next call.
    standalone_ = std::make_unique<GameManagerData>();
    return *standalone_;
  }
  // Tells that a file exists, not that the last call made it; a test that has already saved must
  // call ForgetFile before relying on the answer.
  bool Written() const { return fs::exists(SavePath()); }
  void ForgetFile() { fs::remove(SavePath()); }

  // Destroyed after TearDown has run, so woken managers outlive the temporary folder and the
  // pinned clock.
  engine::World world_;
  std::unique_ptr<GameManagerData> standalone_;
};

// ---------------------------------------------------------------- loading

TEST_F(GameManagerDataTest, FirstStartWritesTheFreshProfileWithoutVersion) {
  GameManagerData& gm = Wake();
  EXPECT_EQ(GameManagerData::Instance(), &gm);
  EXPECT_EQ(gm.FilePath(), dir_.string() + "/kzyumy0u");
  EXPECT_EQ(gm.playInfo, PlayInfo::Fresh());
  // Comparing whole files also shows that the roll-over of a first start adds no change to the
  // save.
  EXPECT_EQ(FileBytes(SavePath()), data::EncodeProfile(PlayInfo::Fresh()));
  // A missing file is an ordinary first start and must not be reported as a damaged one.
  EXPECT_FALSE(log_.Contains(Level::Error, "cash"));
  EXPECT_FALSE(log_.Contains(Level::Error, "Your are wrong bro"));
}

TEST_F(GameManagerDataTest, WakingTakesTheCatalogueAndTheFlashMaterials) {
  GameManagerData& gm = Wake();
  const data::Catalogue& c = data::SharedCatalogue();
  EXPECT_EQ(gm.listItem.size(), c.listItem.size());
  EXPECT_EQ(gm.listColor.size(), c.listColor.size());
  EXPECT_EQ(gm.statusBody.status.size(), c.statusBody.status.size());
  ASSERT_TRUE(gm.defaultSprite && gm.blinkSprite);
  EXPECT_EQ(gm.defaultSprite->GetShader(), engine::Shader::Default);
  EXPECT_EQ(gm.blinkSprite->GetShader(), engine::Shader::Blink);
  // Compares the material itself, not its shader, so two equal but separate materials would fail.
  EXPECT_EQ(gm.blinkSprite, Wake().blinkSprite) << "one shared material for every manager";
}

TEST_F(GameManagerDataTest, NextStartStoresTheVersionAsString5) {
  // The first waking leaves a file without a version; the second reads it, finds that the version
  // differs from the running one and saves again.
  Wake();
  GameManagerData& second = Wake();
  EXPECT_EQ(second.playInfo.MyData.version, engine::files::AppVersion());
  const PlayInfo disk = OnDisk();
  EXPECT_EQ(disk.MyData.version, engine::files::AppVersion());
  // The version string carries object id 5, right after MyData's four integers.
  const Bytes bytes = FileBytes(SavePath());
  const std::string v = engine::files::AppVersion();
  // The length is put in a single byte, so this expected record suits a short version text.
  Bytes record = {0x06, 0x05, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(v.size())};
  record.insert(record.end(), v.begin(), v.end());
  record.insert(record.end(), {0x09, 0x06, 0x00, 0x00, 0x00});  // first list now id 6
  // The record may sit at any offset; the list header at its end ties the text to its place before
  // the first list.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), record.begin(), record.end()), bytes.end());
  EXPECT_FALSE(log_.Contains(Level::Error, "cash"));
}

TEST_F(GameManagerDataTest, AProfileWrittenAndReadBackKeepsEveryField) {
  GameManagerData& writer = Standalone();
  PlayInfo& p = writer.playInfo;
  p = PlayInfo::Fresh();
  // With the running version already stored, no version change can alter the profile between
  // writing and comparing.
  p.MyData.version = engine::files::AppVersion();
  p.MyData.gold = 420;
  p.MyData.goldVideo = 3;
  p.MyData.levelTimer = 2;
  p.MyData.levelBody = 1;
  for (int id : {4, 13, 7, 9}) p.MyData.listHatAva.Add(id);
  p.MyData.listSkinAva.Add(1);
  p.MyData.selectHat = 13;
  p.MyData.selectSkin = 1;
  p.MyData.selectGloves = 2;
  p.MyData.selectTatoo = 3;
  p.MyData.selectColor = 5;
  p.MyData.currentDay = 6;
  p.MyAchi = {150, 9, 8, 7, 31};
  writer.WriteData();

  // A separate manager that is not woken, so no roll-over or repair touches what was read before
  // the comparison.
  GameManagerData reader;
  reader.ReadData();
  EXPECT_EQ(reader.playInfo, p);
  // A fresh list already counts one modification: four added hats make 5, and one added skin makes
  // 2. The skin claimed below then gives 3, which would be lower if reading restarted the count.
  EXPECT_EQ(reader.playInfo.MyData.listHatAva.Modifications(), 5);
  EXPECT_EQ(reader.playInfo.MyData.listSkinAva.Modifications(), 2);
  // A further addition continues the stored count.
  reader.SetListItemAva(2, "Skin");
  EXPECT_EQ(OnDisk().MyData.listSkinAva.Modifications(), 3);
}

TEST_F(GameManagerDataTest, DamagedFileIsKeptReplacedByTheFreshProfileAndReportedAsCash) {
  for (const auto& [what, bytes] : data_test::DamagedSaveFiles()) {
    SCOPED_TRACE(what);
    PutBytes(SavePath(), bytes);
    // Copies from the variant before are removed so that the count of one below belongs to this
    // variant alone. The list of paths is complete before the first removal.
    for (const fs::path& kept : KeptCopies()) fs::remove(kept);
    log_.Clear();

    GameManagerData gm;
    gm.ReadData();

    EXPECT_EQ(gm.playInfo, PlayInfo::Fresh());
    // Exactly one report for each damaged file, whatever part of it was altered.
    EXPECT_EQ(log_.Count(Level::Error, "cash"), 1);
    ASSERT_EQ(KeptCopies().size(), 1u);
    EXPECT_EQ(FileBytes(KeptCopies()[0]), bytes) << "the damaged bytes are kept beside the save file";
    EXPECT_EQ(FileBytes(SavePath()), data::EncodeProfile(PlayInfo::Fresh()));
  }
}

TEST_F(GameManagerDataTest, AnEmptyOwnedListIsRepairedInMemoryOnly) {
  PlayInfo stored = PlayInfo::Fresh();
  stored.MyData.version = engine::files::AppVersion();
  // A fresh list holds id 0, so an empty one has to be put in by hand.
  stored.MyData.listGlovesAva = data::IdList{};
  const Bytes bytes = data::EncodeProfile(stored);
  PutBytes(SavePath(), bytes);
  engine::SettingsStore::Get().SetInt("day", 14);  // no roll-over today

  GameManagerData& gm = Wake();
  EXPECT_EQ(gm.playInfo.MyData.listGlovesAva.Ids(), std::vector<int>{0});
  // The repair causes no save of its own; the stored list stays empty until something else writes
  // the profile.
  EXPECT_EQ(FileBytes(SavePath()), bytes);
}

TEST_F(GameManagerDataTest, TwoManagersBothLoadButOnlyTheFirstRegisters) {
  GameManagerData& first = Wake();
  GameManagerData& second = Wake();
  EXPECT_EQ(GameManagerData::Instance(), &first);
  EXPECT_EQ(second.playInfo.MyData.version, engine::files::AppVersion());
  world_.Destroy(first.Object());
  // The destroyed manager gives up its registration once the frame has run.
  world_.RunFrame(0.016f);
  // The second manager is still alive but does not move up: the place stays empty until another
  // manager wakes, as the third does.
  EXPECT_EQ(GameManagerData::Instance(), nullptr);
  GameManagerData& third = Wake();
  EXPECT_EQ(GameManagerData::Instance(), &third);
}

// A data folder whose parent is a regular file cannot hold a save file.
TEST_F(GameManagerDataTest, AFailedWriteIsLoggedAndKeepsTheProfile) {
  const fs::path blocker = dir_ / "blocker";
  std::ofstream(blocker) << "not a folder";
  engine::files::SetDataDir(blocker / "data");

  GameManagerData gm;
  gm.ReadData();  // missing file: the fresh profile, whose write fails
  // A failed write does not undo the load, and the manager stays usable with the profile in
  // memory.
  EXPECT_EQ(gm.playInfo, PlayInfo::Fresh());
  EXPECT_EQ(log_.Count(Level::Error, "Your are wrong bro "), 1);

  gm.SetGold(data::CoinKind::Coins, 250, true);
  gm.SetListItemAva(6, "Hat");
  EXPECT_EQ(gm.playInfo.MyData.gold, 250);
  EXPECT_TRUE(gm.playInfo.MyData.listHatAva.Contains(6));
  // One line for each failed save: the first write, the coins and the hat.
  EXPECT_EQ(log_.Count(Level::Error, "Your are wrong bro "), 3);
  for (const auto& line : log_.Lines())
    if (line.level == Level::Error) {
      // Searching backwards from position 0 can match at the start alone, so this is a test for
      // the prefix; the rest of the line is left open.
      EXPECT_EQ(line.text.rfind("Your are wrong bro cannot create ", 0), 0u) << line.text;
    }
  EXPECT_FALSE(log_.Contains(Level::Error, "cash"));
}

// In play the saves are written by a thread of their own: the frame that
// picks up a coin never writes, the file holds each save whole once it
// landed, and a failed one is reported when it is collected, as one made at
// once would be.
TEST_F(GameManagerDataTest, SavesInPlayAreWrittenOffTheFramesThread) {
  struct Case {
    const char* what;
    bool failing;
  };
  const Case cases[] = {{"the disk takes it", false}, {"the disk is full", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second case wakes on the file the first one left, so the starting coins are read from
    // the profile instead of being assumed.
    GameManagerData& gm = Wake();
    // With g coins at the start, the three pickups give g + 3 in memory in both cases. The full
    // disk keeps g, yet the later save at once stores g + 4, because the failure took nothing from
    // memory.
    const int gold = gm.playInfo.MyData.gold;
    const std::thread::id frames = std::this_thread::get_id();
    bool writtenByFrames = false;
    // The hook runs on whichever thread does the file work. It refers to locals of this round, so
    // it has to be removed before the round ends.
    engine::files::SetFaultHook([&](engine::files::FileOp op, const fs::path&) {
      // The flag is set on the frames' thread alone, the same one that reads it, so it needs no
      // lock.
      if (op == engine::files::FileOp::Create && std::this_thread::get_id() == frames) writtenByFrames = true;
      // A nonzero result makes the operation fail with that error number; zero lets it go ahead.
      return op == engine::files::FileOp::Write && c.failing ? ENOSPC : 0;
    });
    gm.SetSavesInBackground(true);
    for (int i = 1; i <= 3; ++i) gm.SetGold(data::CoinKind::Coins, 1, true);
    EXPECT_FALSE(writtenByFrames) << "the frame that picked the coins up wrote nothing";
    // Waits for the writing thread and collects its result. Saved, the log and the file say
    // nothing certain about the three pickups before this call.
    gm.FinishSaving();
    EXPECT_EQ(gm.Saved(), !c.failing);
    // Three pickups with a full disk still give one error line, not three.
    EXPECT_EQ(log_.Count(Level::Error, "Your are wrong bro "), c.failing ? 1 : 0);
    EXPECT_EQ(OnDisk().MyData.gold, c.failing ? gold : gold + 3);
    // Out of play a save is written at once again, over the last one.
    engine::files::SetFaultHook({});
    gm.SetSavesInBackground(false);
    gm.SetGold(data::CoinKind::Coins, 1, true);
    EXPECT_TRUE(gm.Saved());
    EXPECT_EQ(OnDisk().MyData.gold, gold + 4);
    // Empties the log so that the next case counts its own errors from zero.
    log_.Clear();
  }
}

// ---------------------------------------------------------------- coins

TEST_F(GameManagerDataTest, SetGoldBoundsAndCounters) {
  // An added amount counts from 0 to 20000 and is otherwise ignored: 20001 and -50 leave 0. Taking
  // has no such upper limit, so 25000 from 100 ends at 0, while a negative amount is ignored too.
  // The result is kept within 0 and the largest int: -20 + 5 gives 0, and 2147483000 + 20000 stops
  // at 2147483647.
  const struct Case {
    int start;
    int type;
    int gold;
    bool add;
    int expected;
  } cases[] = {
      {0, 0, 20000, true, 20000},  {0, 0, 20001, true, 0},     {0, 0, -50, true, 0},
      {300, 0, 500, false, 0},     {300, 0, 120, false, 180},  {300, 0, -40, false, 300},
      {100, 0, 25000, false, 0},   {7, 1, 1, true, 8},          {5, 2, 3, true, 8},
      {5, -1, 30000, true, 5},     {-20, 0, 5, true, 0},        {2147483000, 0, 20000, true, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " type " << c.type << " gold " << c.gold
                                    << (c.add ? " add" : " take"));
    GameManagerData& gm = Standalone();
    // Must be bound after Standalone, which replaces the manager in each round.
    int& counter = c.type == 0 ? gm.playInfo.MyData.gold
                 : c.type == 1 ? gm.playInfo.MyData.goldVideo
                               : gm.playInfo.MyAchi.gold;
    counter = c.start;
    ForgetFile();
    const auto kind = static_cast<data::CoinKind>(c.type);  // the stored kind; any other than 0 and 1 is the statistics'
    gm.SetGold(kind, c.gold, c.add);
    EXPECT_EQ(counter, c.expected);
    EXPECT_EQ(gm.GetGold(kind), c.expected);
    // Even an ignored amount leads to a save.
    EXPECT_TRUE(Written());
  }
}

TEST_F(GameManagerDataTest, GettersNeverAnswerBelowZero) {
  GameManagerData& gm = Standalone();
  // Set directly in the fields, since SetGold and SetHighScore would not store a value below zero.
  gm.playInfo.MyData.gold = -3;
  gm.playInfo.MyData.goldVideo = -1;
  gm.playInfo.MyAchi.gold = -9;
  gm.playInfo.MyAchi.highScore = -4;
  EXPECT_EQ(gm.GetGold(data::CoinKind::Coins), 0);
  EXPECT_EQ(gm.GetGold(data::CoinKind::VideoCoins), 0);
  // Kind 5 falls to the statistics' counter, as in SetGold, so the -9 is what gets raised to 0.
  EXPECT_EQ(gm.GetGold(static_cast<data::CoinKind>(5)), 0);
  EXPECT_EQ(gm.GetHighScore(), 0);
}

TEST_F(GameManagerDataTest, HighScoreAndStatisticsChangeWithoutWriting) {
  GameManagerData& gm = Standalone();
  gm.playInfo.MyAchi.highScore = 40;
  gm.SetHighScore(12);  // replaces, even downwards
  EXPECT_EQ(gm.GetHighScore(), 12);
  gm.SetHighScore(-7);
  EXPECT_EQ(gm.playInfo.MyAchi.highScore, 0);
  // The getter hands out a reference into the profile, so a caller's change takes effect at once
  // but reaches the disk only with some later save.
  gm.GetAchivement().dead += 1;
  EXPECT_EQ(gm.playInfo.MyAchi.dead, 1);
  gm.SetAchivement({5, 6, 7, 8, 9});
  EXPECT_EQ(gm.playInfo.MyAchi, (data::MyAchievement{5, 6, 7, 8, 9}));
  // Covers the whole test, as nothing before this line has saved.
  EXPECT_FALSE(Written());
}

// ---------------------------------------------------------------- tracks

TEST_F(GameManagerDataTest, UpgradingBodyGivesAndWearsTheSkinOfTheNewLevel) {
  GameManagerData& gm = Standalone();
  gm.playInfo = PlayInfo::Fresh();
  // The worn skin is limited by the size of this list, so it needs at least one entry for skin 1
  // to be kept.
  gm.listSkin.resize(5);
  // One call raises the level from 0 to 1, adds the skin with the new level's number to the owned
  // list, selects it and saves.
  gm.SetStatusLevel("Body");
  EXPECT_EQ(gm.GetStatusLevel("Body"), 1);
  EXPECT_EQ(gm.playInfo.MyData.listSkinAva.Ids(), (std::vector<int>{0, 1}));
  EXPECT_EQ(gm.GetItemSelect("Skin"), 1);
  EXPECT_EQ(OnDisk().MyData.selectSkin, 1);

  gm.SetStatusLevel("Timer");
  gm.SetStatusLevel("Timer");
  EXPECT_EQ(gm.GetStatusLevel("Timer"), 2);
  EXPECT_EQ(OnDisk().MyData.levelTimer, 2);
}

TEST_F(GameManagerDataTest, UnknownTrackAnswersZeroAndOnlyWrites) {
  GameManagerData& gm = Standalone();
  gm.playInfo = PlayInfo::Fresh();
  // A level other than 0 makes the lookup of "timer" telling: a match that ignored case would
  // answer 4.
  gm.playInfo.MyData.levelTimer = 4;
  const PlayInfo before = gm.playInfo;
  EXPECT_EQ(gm.GetStatusLevel("timer"), 0);
  EXPECT_EQ(gm.GetStatusLevel("Speed"), 0);
  gm.SetStatusLevel("Speed");
  EXPECT_EQ(gm.playInfo, before);
  EXPECT_TRUE(Written());
}

// ---------------------------------------------------------------- items

TEST_F(GameManagerDataTest, SelectionsAreClampedToTheirKindsBounds) {
  GameManagerData& gm = Standalone();
  // The size itself is the highest selection allowed, not size minus one: with five hats, 5 is
  // kept and 6 becomes 5. Colours have no list here and stop at 99; negative selections become 0
  // for the kinds tried.
  gm.listItem.resize(5);
  gm.listGloves.resize(3);
  gm.listTatoo.resize(2);
  gm.listSkin.resize(4);
  data::MyData& d = gm.playInfo.MyData;

  d.selectHat = 9;
  EXPECT_EQ(gm.GetItemSelect("Hat"), 5);
  // The getter limits its answer alone; the setter below stores the limited value.
  EXPECT_EQ(d.selectHat, 9) << "reading does not change the stored value";
  d.selectHat = -2;
  EXPECT_EQ(gm.GetItemSelect("Hat"), 0);
  EXPECT_EQ(gm.GetItemSelect("hat"), 0) << "kinds are compared exactly";

  const struct Case {
    const char* type;
    int select;
    int stored;
    // Points into the profile of the one manager used throughout, so the table stays valid for the
    // whole loop.
    int* field;
  } cases[] = {
      {"Color", 120, 99, &d.selectColor}, {"Color", 40, 40, &d.selectColor}, {"Color", -1, 0, &d.selectColor},
      {"Hat", 5, 5, &d.selectHat},        {"Hat", 6, 5, &d.selectHat},       {"Gloves", 8, 3, &d.selectGloves},
      {"Tatoo", 2, 2, &d.selectTatoo},    {"Skin", 30, 4, &d.selectSkin},    {"Skin", -3, 0, &d.selectSkin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.select);
    ForgetFile();
    gm.SetItemSelect(c.select, c.type);
    EXPECT_EQ(*c.field, c.stored);
    EXPECT_EQ(gm.GetItemSelect(c.type), c.stored);
    EXPECT_TRUE(Written());
  }

  const PlayInfo before = gm.playInfo;
  ForgetFile();
  gm.SetItemSelect(3, "Boots");
  EXPECT_EQ(gm.playInfo, before);
  // An unknown kind is no error: nothing changes, but the profile is saved all the same.
  EXPECT_TRUE(Written());
}

TEST_F(GameManagerDataTest, OwnedItemsAreAddedOnceAndTheSecondClaimIsAMessage) {
  GameManagerData& gm = Standalone();
  gm.playInfo = PlayInfo::Fresh();
  // Has to be registered before the first claim, or a message would go to the log instead of the
  // list.
  data_test::DialogSpy spy;
  const std::vector<std::string>& dialogs = spy.shown;

  gm.SetListItemAva(3, "Tatoo");
  EXPECT_EQ(gm.GetListItemAva("Tatoo").Ids(), (std::vector<int>{0, 3}));
  EXPECT_TRUE(Written());
  EXPECT_TRUE(dialogs.empty());

  // Without this the file from the first claim would still be there and hide that the second one
  // wrote nothing.
  ForgetFile();
  gm.SetListItemAva(3, "Tatoo");
  EXPECT_EQ(dialogs, std::vector<std::string>{"The item already have."});
  EXPECT_EQ(gm.GetListItemAva("Tatoo").Ids(), (std::vector<int>{0, 3}));
  EXPECT_FALSE(Written()) << "an id already owned is not written";

  const PlayInfo before = gm.playInfo;
  gm.SetListItemAva(3, "Color");
  EXPECT_EQ(gm.playInfo, before);
  EXPECT_TRUE(Written()) << "a colour claim changes nothing but still writes";
  // Colours and unknown kinds have no owned list, and the getter answers with an empty one.
  EXPECT_TRUE(gm.GetListItemAva("Color").Empty());
  EXPECT_TRUE(gm.GetListItemAva("Wings").Empty());

  for (const char* kind : {"Hat", "Gloves", "Skin"}) {
    gm.SetListItemAva(13, kind);
    EXPECT_TRUE(gm.GetListItemAva(kind).Contains(13)) << kind;
  }
  EXPECT_EQ(gm.playInfo.MyData.listHatAva.Ids(), (std::vector<int>{0, 13}));
  EXPECT_EQ(gm.playInfo.MyData.listGlovesAva.Ids(), (std::vector<int>{0, 13}));
  EXPECT_EQ(gm.playInfo.MyData.listSkinAva.Ids(), (std::vector<int>{0, 13}));

  // Without an overlay the message goes to the log.
  spy.Leave();
  // Id 0 is in the hat list from the start, so this claim is a repeat and produces the message.
  gm.SetListItemAva(0, "Hat");
  EXPECT_TRUE(log_.Contains(Level::Info, "The item already have."));
}

// ---------------------------------------------------------------- daily roll-over

TEST_F(GameManagerDataTest, DailyRollOverAdvancesOnlyAfterAClaimOnAnotherDay) {
  // The step moves when a reward was claimed and the day number differs from the stored one.
  // Months are not compared, so the 14th of the next month counts as the same day. The step stops
  // at 8: from 8 it stays, from 11 it comes back to 8, and both are written. An unclaimed reward
  // keeps the old stored day. The written flag is about the save file, not the settings.
  const struct Case {
    const char* what;
    bool hasDay;
    int day, kovrab, today, stepBefore;
    int stepAfter, dayAfter, kovrabAfter;
    bool written;
  } cases[] = {
      {"first start", false, 0, 0, 14, 3, 3, 14, 0, false},
      {"claimed on the 14th, start on the 15th", true, 14, 1, 15, 2, 3, 15, 0, true},
      {"not claimed on the 14th, start on the 20th", true, 14, 0, 20, 2, 2, 14, 0, false},
      {"claimed on the 14th, start on the 14th of the next month", true, 14, 1, 14, 2, 2, 14, 1, false},
      {"claimed on the 31st, start on the 1st", true, 31, 1, 1, 0, 1, 1, 0, true},
      {"claimed at the last step", true, 3, 1, 4, 8, 8, 4, 0, true},
      {"a step beyond the last is brought back", true, 3, 1, 4, 11, 8, 4, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SettingsStore& settings = engine::SettingsStore::Get();
    // The settings outlast each round, so keys of the case before would turn the first start into
    // a later one.
    settings.DeleteKey("day");
    settings.DeleteKey("KOVRAB");
    if (c.hasDay) {
      settings.SetInt("day", c.day);
      settings.SetInt("KOVRAB", c.kovrab);
    }
    // April is used just for the case of the same day number a month later.
    engine::local_clock::Pin(engine::local_clock::Moment{2026, c.today == 14 && c.hasDay ? 4 : 3, c.today, 9, 0, 0});
    GameManagerData& gm = Standalone();
    gm.playInfo.MyData.currentDay = c.stepBefore;
    ForgetFile();

    gm.DailyRollOver();

    EXPECT_EQ(gm.GetCurrentDay(), c.stepAfter);
    // The default -1 tells a missing key from a stored 0.
    EXPECT_EQ(settings.GetInt("day", -1), c.dayAfter);
    EXPECT_EQ(settings.GetInt("KOVRAB", -1), c.kovrabAfter);
    EXPECT_EQ(Written(), c.written);
    if (c.written) {
      EXPECT_EQ(OnDisk().MyData.currentDay, c.stepAfter);
    }
  }
}

TEST_F(GameManagerDataTest, RollOverRunsWhenTheManagerWakes) {
  // The 13th with a claimed reward against a clock on the 14th: the fresh step 0 becomes 1 on the
  // first waking, with no save file beforehand.
  engine::SettingsStore::Get().SetInt("day", 13);
  engine::SettingsStore::Get().SetInt("KOVRAB", 1);
  GameManagerData& gm = Wake();  // the clock says the 14th
  EXPECT_EQ(gm.GetCurrentDay(), 1);
  EXPECT_EQ(OnDisk().MyData.currentDay, 1);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("KOVRAB"), 0);
  // The settings live beside the save file: losing the file resets the step only.
  ForgetFile();
  // The first waking stored the 14th as the day, so this claim belongs to today and does not
  // advance the step; the missing file gives step 0 again.
  engine::SettingsStore::Get().SetInt("KOVRAB", 1);
  GameManagerData& next = Wake();
  EXPECT_EQ(next.GetCurrentDay(), 0);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("day"), 14);
}

// ---------------------------------------------------------------- countdown

TEST_F(GameManagerDataTest, ClockCalFormatsTheRemainingTime) {
  // The clock is pinned, so this reading and those inside ClockCal agree and the texts are exact.
  const std::int64_t now = engine::local_clock::Ticks();
  constexpr std::int64_t kMs = 10000;  // ticks per millisecond
  // The wait minus the elapsed time is split into parts, and show picks how many appear: 3 gives
  // hours, minutes and seconds, 2 and 4 drop the hours, 1 and 0 leave the seconds. Seconds are
  // rounded last without a carry, so 59.6 s reads 60, not one minute. Past the deadline the parts
  // keep their sign: 60 s less 65 s is -5 s, shown as 0:00:-05.
  const struct Case {
    std::int64_t elapsedTicks;
    float msToWait;
    int show;
    const char* text;
  } cases[] = {
      {0, 3903000, 3, "1:05:03"},         // 1 h 5 min 3 s
      {0, 3903000, 2, "05:03"},
      {0, 3903000, 1, "03"},
      {0, 3903000, 4, "05:03"},
      {0, 3903000, 0, "03"},
      {0, 59600, 1, "60"},                // 59.6 s rounds up
      {0, 59600, 2, "00:60"},
      {0, 500, 1, "01"},                  // halves away from zero
      {2000 * kMs, 1500, 1, "-01"},       // -0.5 s
      {12 * kMs + 9999, 2013, 1, "02"},   // elapsed counts whole milliseconds
      {65 * 1000 * kMs, 60000, 3, "0:00:-05"},  // past the deadline
      {3 * 3600 * 1000 * kMs, 7200000, 3, "-1:00:00"},
      {0, 36000000, 3, "10:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elapsedTicks << " ticks, " << c.msToWait << " ms, show " << c.show);
    EXPECT_EQ(GameManagerData::ClockCal(static_cast<std::uint64_t>(now - c.elapsedTicks), c.msToWait, c.show), c.text);
  }
  // A start in the future wraps to a huge elapsed time; the text is negative.
  const std::string wrapped = GameManagerData::ClockCal(static_cast<std::uint64_t>(now + 1), 1000, 3);
  // One tick ahead becomes 2^64 - 1 elapsed ticks, about 1.8e15 ms. The sign is checked and the
  // digits are left open.
  EXPECT_EQ(wrapped.front(), '-') << wrapped;
}

// A claim cut short is finished at the next waking by setting the coins to
// the total its note gives, and only on a save that still holds the coins from
// before it: a save that holds the claim, or what came after it, is left as it
// is. The note goes once the save holds the claim; a second waking changes
// nothing.
TEST_F(GameManagerDataTest, AClaimCutShortIsFinishedBySettingNotAdding) {
  // The note says from 500 to 520. Coins of 500 match its start and are set to 520; 520 and 333 do
  // not match and stay. The item step has 500 at both ends, so a save with 500 receives the items
  // and one with 480 does not.
  const struct Case {
    const char* what;
    int onDisk;     // the save's coins
    int skin, hat;  // the note's items (-1: none)
    int gold;       // after waking
    bool items;     // the note's items owned after waking
  } cases[] = {
      {"killed before the save", 500, -1, -1, 520, false},
      {"killed after the save, before the note went", 520, -1, -1, 520, false},
      {"later saves made, the note left behind", 333, -1, -1, 333, false},
      {"the item step, killed before the save", 500, 4, 13, 500, true},
      {"the item step, with later saves", 480, 4, 13, 480, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayInfo p = PlayInfo::Fresh();
    p.MyData.version = engine::files::AppVersion();
    p.MyData.gold = c.onDisk;
    PutBytes(SavePath(), data::EncodeProfile(p));
    // Drops the settings held in memory, so the keys of the note are added to what the folder
    // holds.
    engine::SettingsStore::Reset();
    // Day 14 equals the pinned clock, so the claimed mark starts no roll-over and can still be
    // expected as 1 after both wakings.
    ASSERT_TRUE(engine::SettingsStore::Get().SetInts({{"day", 14},
                                                     {"KOVRAB", 1},
                                                     {"claimFrom", 500},
                                                     {"claimTo", c.skin < 0 ? 520 : 500},
                                                     {"claimSkin", c.skin},
                                                     {"claimHat", c.hat}}));
    for (int waking = 0; waking < 2; ++waking) {
      // Makes the waking read the settings from disk as a new start would, so a note removed in
      // memory alone would show up again.
      engine::SettingsStore::Reset();
      GameManagerData& gm = Wake();
      EXPECT_EQ(gm.GetGold(data::CoinKind::Coins), c.gold) << "waking " << waking;
      EXPECT_EQ(OnDisk().MyData.gold, c.gold) << "waking " << waking;
      // Skin 4 and hat 13 are in no fresh list, so finding them on disk means that the note was
      // carried out.
      EXPECT_EQ(OnDisk().MyData.listSkinAva.Contains(4), c.items);
      EXPECT_EQ(OnDisk().MyData.listHatAva.Contains(13), c.items);
      EXPECT_FALSE(engine::SettingsStore::Get().HasKey("claimTo")) << "the note goes";
      EXPECT_EQ(engine::SettingsStore::Get().GetInt("KOVRAB"), 1);
    }
  }
}

}  // namespace
