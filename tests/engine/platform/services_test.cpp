// Settings store, random ranges, local clock, files, links and the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/options.h"
#include "engine/platform/files.h"
#include "engine/platform/links.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/random.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// A work folder of the test's own.
struct TempDir : testing_support::TempDir {
  // The prefix goes into the folder's name; making and removing the folder is left to the base.
  TempDir() : testing_support::TempDir("ko_engine_") {}
};

// Reset drops the store held in memory, so the next Get has to read settings.json again; that
// stands in for a restart. The data folder must be set before the first Get.
TEST(SettingsStoreTest, ValuesSurviveARestart) {
  TempDir dir;
  engine::files::SetDataDir(dir.Path());
  engine::SettingsStore::Reset();
  auto& store = engine::SettingsStore::Get();
  EXPECT_FALSE(store.HasKey("music"));
  EXPECT_EQ(store.GetInt("music", 7), 7);
  store.SetInt("music", 0);
  store.SetInt("day", 31);

  engine::SettingsStore::Reset();  // as a new launch
  auto& again = engine::SettingsStore::Get();
  EXPECT_TRUE(again.HasKey("music"));
  // The default differs from the stored 0, so a store that took zero for a missing value would
  // answer 1 and fail.
  EXPECT_EQ(again.GetInt("music", 1), 0);
  EXPECT_EQ(again.GetInt("day"), 31);
  EXPECT_FALSE(fs::exists(dir.Path() / "settings.json.tmp"));
  // Leaves no store behind that still holds this folder's values once the folder is removed.
  engine::SettingsStore::Reset();
}

// The texts are cut-off JSON, an array where an object is expected, a string value, an integer too
// large for 32 bits, and bytes that are no JSON. Each must leave the store empty but usable, with
// the original bytes in the kept copy.
TEST(SettingsStoreTest, DamagedFileIsReportedKeptAndReadAsEmpty) {
  const char* damaged[] = {"{\"music\": 1", "[1, 2]", "{\"music\": \"on\"}", "{\"big\": 99999999999}", "\x01\x02\x03"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempDir dir;
    engine::files::SetDataDir(dir.Path());
    { std::ofstream(dir.Path() / "settings.json") << text; }
    // Must exist before the store reads the file, or the warning would be missed.
    engine::log::Capture capture;
    engine::SettingsStore::Reset();
    auto& store = engine::SettingsStore::Get();
    EXPECT_FALSE(store.HasKey("music"));
    EXPECT_TRUE(capture.Contains(engine::log::Level::Warning, "damaged"));
    EXPECT_EQ(*engine::files::ReadText(dir.Path() / "settings.json.damaged.1"), text);
    store.SetInt("music", 1);
    engine::SettingsStore::Reset();
    EXPECT_EQ(engine::SettingsStore::Get().GetInt("music"), 1);
    engine::SettingsStore::Reset();
  }
}

// The integer range leaves out its upper bound: Range(1, 9) gives 1 to 8. The float range may
// reach both of its bounds.
TEST(RandomTest, RangesHoldTheirBoundsAndSeedsRepeat) {
  engine::random::Seed(42);
  int low = 0, high = 0;
  for (int i = 0; i < 20000; ++i) {
    const int n = engine::random::Range(1, 9);
    ASSERT_GE(n, 1);
    ASSERT_LT(n, 9);
    low += n == 1;
    high += n == 8;
    const float f = engine::random::Range(-0.3f, 0.3f);
    ASSERT_GE(f, -0.3f);
    ASSERT_LE(f, 0.3f);
  }
  // Eight equally likely values over 20000 draws give about 2500 each, so 2000 leaves wide room
  // for chance; the fixed seed also makes the draws the same in each run.
  EXPECT_GT(low, 2000);  // both ends are reached, about 1/8 of the time
  EXPECT_GT(high, 2000);
  // Equal bounds give that bound, also for integers, where the half-open range would hold no
  // value.
  EXPECT_EQ(engine::random::Range(5, 5), 5);
  EXPECT_EQ(engine::random::Range(0.5f, 0.5f), 0.5f);

  engine::random::Seed(7);
  const int a = engine::random::Range(0, 1000000);
  engine::random::Seed(7);
  EXPECT_EQ(engine::random::Range(0, 1000000), a);
}

// One tick is 100 ns, so a day is 86400 s times 10,000,000, or 864000000000, the second row. The
// last two rows lie 11.5 hours apart, 414000000000 ticks, which holds only if February 29 is the
// last day of that month.
TEST(LocalClockTest, TicksCountHundredNanosecondsFromYearOne) {
  struct Case {
    engine::local_clock::Moment moment;
    std::int64_t ticks;
  };
  // Reference values: 0001-01-01 is 0; 2000-01-01 is 630822816000000000;
  // 2024-02-29 12:30:00 checks the leap day (values from an independent
  // calendar library).
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0}, 0},
      {{1, 1, 2, 0, 0, 0}, 864000000000},
      {{2000, 1, 1, 0, 0, 0}, 630822816000000000},
      {{2024, 2, 29, 12, 30, 0}, 638448066000000000},
      {{2024, 3, 1, 0, 0, 0}, 638448480000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::local_clock::TicksOf(c.moment), c.ticks);
  engine::local_clock::Pin(engine::local_clock::Moment{2026, 12, 31, 23, 59, 59});
  EXPECT_EQ(engine::local_clock::DayOfMonth(), 31);
  // An empty pin returns to the real clock, which the next line checks by a time later than the
  // start of 2000. Without it the pinned date would reach later tests.
  engine::local_clock::Pin(std::nullopt);
  EXPECT_GT(engine::local_clock::Ticks(), 630822816000000000);
}

TEST(FilesTest, AtomicWriteReplacesAndFailsCleanly) {
  TempDir dir;
  const fs::path file = dir.Path() / "profile";
  const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5};
  ASSERT_TRUE(engine::files::WriteAtomic(file, first));
  ASSERT_TRUE(engine::files::WriteAtomic(file, second));
  EXPECT_EQ(*engine::files::ReadAll(file), second);
  EXPECT_FALSE(fs::exists(dir.Path() / "profile.tmp"));

  // A folder that is really a file cannot hold the save.
  std::string error;
  // The parent of this path is the regular file written above, so no temporary file can be made
  // beside the target. The error must say so, and the file used as a folder must keep its bytes.
  EXPECT_FALSE(engine::files::WriteAtomic(file / "inside", first, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
  EXPECT_EQ(*engine::files::ReadAll(file), second);
}

TEST(LinksTest, OnlyWebLinksAreOpenable) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/game", true}, {"HTTP://example.org", true},  {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},     {"https://", false},          {"https://a b", false},
      {"", false},                        {"market://details?id=x", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(engine::links::IsOpenable(url), ok) << url;
  engine::links::PinReachable(0);
  EXPECT_FALSE(engine::links::IsReachable());
  engine::links::PinReachable(1);
  EXPECT_TRUE(engine::links::IsReachable());
  engine::links::PinReachable(-1);
}

// Options that were not given stay empty or false, so the good line is read through the optionals
// after checking that parsing succeeded. "1080x2340" splits at the x into a pair, and "30:a.png"
// at the colon.
TEST(OptionsTest, GoodAndBadCommandLines) {
  auto ok = app::ParseOptions({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed", "9", "--scene", "Main",
                               "--screenshot-at", "30:a.png", "--summary", "--size", "1080x2340", "--frame-times"});
  ASSERT_TRUE(ok.options);
  EXPECT_TRUE(ok.options->frameTimes);
  EXPECT_FALSE(app::ParseOptions({"--headless"}).options->frameTimes);
  EXPECT_TRUE(ok.options->headless);
  EXPECT_EQ(*ok.options->frames, 120);
  EXPECT_FLOAT_EQ(*ok.options->fixedDt, 0.02f);
  EXPECT_EQ(ok.options->scene, "Main");
  EXPECT_TRUE(ok.options->sceneGiven);
  EXPECT_FALSE(app::ParseOptions({"--headless"}).options->sceneGiven);  // the first scene is the game's choice
  EXPECT_EQ(ok.options->screenshotsAt.at(0).second, "a.png");
  EXPECT_EQ(ok.options->size->second, 2340);

  // Each row breaks one rule: a missing value, a word for a number, a count of zero, a negative
  // step, and so on. "nan" needs its own check in a parser, since every ordering comparison with
  // NaN is false and a test for "below zero" lets it through.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},        {"--frames", "ten"},       {"--frames", "0"},     {"--fixed-dt", "-1"},
      {"--fixed-dt", "nan"}, {"--seed", "-3"},        {"--screenshot-at", "x.png"}, {"--size", "10x10"},
      {"--wat"},           {"--scene", ""},
  };
  for (const auto& args : bad) {
    auto r = app::ParseOptions(args);
    EXPECT_FALSE(r.options) << args[0];
    // A refused line gives no options, exit code 2 and a message that includes the usage text.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("Usage"), std::string::npos);
  }
}

}  // namespace
