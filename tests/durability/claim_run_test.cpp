// The daily claim through the real binary when what it must remember cannot
// be written: three starts on one day, each pressing the day's reward. A claim
// that cannot be remembered is not paid (and the player is told), so the day
// is paid at most once over the three; where the save fails but the settings
// hold the claim, the next start that can save pays it, once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>

#include "durable_run.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

int Gold(const fs::path& data) {
  const std::string bytes = e2e::Slurp(data / "kzyumy0u");
  const auto profile = data::DecodeProfile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return profile ? profile->MyData.gold : -1;
}

// Fills every temporary name of `file`'s atomic writes with a folder that has
// something in it, so that no write of it can be made; `undo` clears them.
void BlockWrites(const fs::path& file) {
  for (int i = 0; i <= 8; ++i) {
    const fs::path tmp = fs::path(file).concat(i == 0 ? std::string(".tmp") : ".tmp." + std::to_string(i));
    fs::create_directories(tmp);
    std::ofstream(tmp / "something") << "x";
  }
}
void UnblockWrites(const fs::path& file) {
  for (int i = 0; i <= 8; ++i)
    fs::remove_all(fs::path(file).concat(i == 0 ? std::string(".tmp") : ".tmp." + std::to_string(i)));
}

TEST(ClaimRun, AClaimThatCannotBeRememberedIsPaidAtMostOnceOverThreeStarts) {
  testing_support::TempDataDir temp("ko_claim_");
  // Root opens every file: an unreadable file is met as the user "nobody",
  // who runs a copy of the game from a folder that user may enter (the
  // checkout may not be), on a data folder there.
  const bool root = ::geteuid() == 0;
  std::optional<e2e::OtherUserCopy> other;
  if (root) other.emplace();
  const bool nobodyCan = other && other->Ready();
  const fs::path base = nobodyCan ? other->Work() : temp.Path();
  durability::Runner runner(base / "work");
  const fs::path data = base / "data";
  const struct Case {
    const char* what;
    std::function<void()> harm;  // before the first start
    std::function<void()> heal;  // before the third
    bool asNobody;
    int paid;  // coins over the three starts
    const char* told;
  } cases[] = {
      {"settings that cannot be written", [&] { BlockWrites(data / "settings.json"); }, [] {}, false, 0,
       "Daily reward not paid"},
      {"settings that cannot be written, and then can", [&] { BlockWrites(data / "settings.json"); },
       [&] { UnblockWrites(data / "settings.json"); }, false, 20, "Daily reward not paid"},
      {"a folder at the settings' temporary name", [&] {
         fs::create_directories(data / "settings.json.tmp");
         std::ofstream(data / "settings.json.tmp" / "something") << "x";
       },
       [] {}, false, 20, nullptr},
      {"settings the player may not read", [&] { ::chmod((data / "settings.json").c_str(), 0); }, [] {}, root, 0,
       "Daily reward not paid"},
      // The settings hold the claim, the save cannot take its coins: the
      // start after the disk is freed pays them.
      {"a save that cannot be written, and then can", [&] { BlockWrites(data / "kzyumy0u"); },
       [&] { UnblockWrites(data / "kzyumy0u"); }, false, 20, "cannot be saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asNobody && !nobodyCan) {
      std::fprintf(stderr, "skipped \"%s\": cannot run the game as another user here: %s\n", c.what,
                   other->WhyNot().c_str());
      continue;
    }
    durability::Settle(runner, data, 500, 0, "2026-03-14");
    ::chmod(base.c_str(), 0755);
    ::chmod(data.c_str(), 0777);
    for (const char* name : {"kzyumy0u", "settings.json"}) ::chmod((data / name).c_str(), 0666);
    ASSERT_EQ(Gold(data), 500);
    c.harm();
    std::string log;
    for (int start = 0; start < 3; ++start) {
      if (start == 2) c.heal();
      const durability::Stage claim{.name = "claim", .script = "5 click btnGift\n70 click Day1\n", .frames = 90};
      std::string err;
      EXPECT_EQ(runner.Run(data, claim, {}, &err, c.asNobody ? &*other : nullptr), 0) << err;
      log += err;
    }
    UnblockWrites(data / "settings.json");
    UnblockWrites(data / "kzyumy0u");
    ::chmod((data / "settings.json").c_str(), 0666);
    EXPECT_EQ(Gold(data), 500 + c.paid) << log;
    if (c.told) {
      EXPECT_NE(log.find(c.told), std::string::npos) << log;
    }
    // Once all is well again, a start on the same day brings the day's coins
    // to exactly one payment: the first if none was made, nothing more if it was.
    runner.Run(data, {.name = "claim again", .script = "5 click btnGift\n70 click Day1\n", .frames = 90});
    EXPECT_EQ(Gold(data), 520);
  }
}

}  // namespace
