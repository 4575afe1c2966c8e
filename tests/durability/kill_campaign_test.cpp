// Kills at random moments over a scripted session of several days, as a
// phone that dies whenever it likes: claims, upgrades, a buy, a run of play
// and a rewarded video, with the calendar moving on. After each kill and a
// start that finishes what it left pending, the save and the settings must
// be the state after some prefix of the uncut stage's writes, byte for byte.
//
// The suite runs a short campaign; scripts/killsoak runs a long one
// (KO_KILL_CAMPAIGN_KILLS, KO_KILL_CAMPAIGN_SEED).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "durable_run.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using durability::Files;
using durability::Stage;

long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// Four starts over three days.
std::vector<Stage> Session() {
  return {
      {.name = "day 1: claim, Timer upgrade, a hat",
       .script = "5 click btnGift\n70 click Day1\n100 click btnGiftClose\n130 click btnStatusTemp\n"
                 "170 click btnStatus\n190 click btnStatusTimer\n230 click btnShop\n390 click Hat 4\n"
                 "435 click BuyCoins\n",
       .frames = 470,
       .date = "2026-03-14"},
      {.name = "day 2: a run", .scene = "Main", .script = "", .frames = 600, .date = "2026-03-15"},
      {.name = "day 2: claim, Body upgrade",
       .script = "5 click btnGift\n70 click Day2\n100 click btnGiftClose\n130 click btnStatusTemp\n"
                 "170 click btnStatus\n190 click btnStatusBody\n",
       .frames = 220,
       .date = "2026-03-15"},
      {.name = "day 3: claim, a video coin",
       .script = "5 click btnGift\n70 click Day3\n100 click btnGiftClose\n120 click btnStatusTemp\n"
                 "180 click btnShop\n220 click btnPanVideo\n260 click Watch\n580 click Close\n",
       .frames = 620,
       .date = "2026-03-16"},
  };
}

TEST(KillCampaign, EveryKillLeavesAPrefixOfTheSessionsWrites) {
  const long kills = EnvNumber("KO_KILL_CAMPAIGN_KILLS", 12);
  std::mt19937 rng(static_cast<std::uint32_t>(EnvNumber("KO_KILL_CAMPAIGN_SEED", 20261225)));
  testing_support::TempDataDir temp("ko_kill_campaign_");
  durability::Runner runner(temp.Path() / "work");
  const fs::path data = temp.Path() / "data";
  std::vector<Stage> stages = Session();
  for (Stage& s : stages)
    if (s.scene == "Main") s.extra = {"--autoplay"};

  // The uncut session: the folder before each stage, the states its writes
  // pass through (the state after each prefix), and how long it runs.
  struct Known {
    fs::path before;
    std::vector<Files> prefixes;
    long micros = 0;
  };
  std::vector<Known> known(stages.size());
  durability::Settle(runner, data, 2000, 2, "2026-03-14");
  ASSERT_FALSE(HasFatalFailure());
  for (std::size_t k = 0; k < stages.size(); ++k) {
    Known& stage = known[k];
    stage.before = temp.Path() / ("before_" + std::to_string(k));
    durability::Restore(data, stage.before);
    const auto begin = Clock::now();
    const int writes = runner.CountRenames(data, stages[k]).first;
    stage.micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin).count();
    const fs::path probe = temp.Path() / "probe";
    for (int n = 0; n <= writes; ++n) {
      durability::Restore(stage.before, probe);
      if (n > 0) {
        EXPECT_EQ(runner.Run(probe, stages[k], {{"KO_KILL_AFTER_RENAME", std::to_string(n)}}), 128 + 9);
      }
      stage.prefixes.push_back(runner.Recovered(probe, stages[k].date));
    }
    runner.Recovered(data, stages[k].date);  // the next stage starts from a settled folder
    EXPECT_EQ(stage.prefixes.back(), durability::ReadFiles(data)) << stages[k].name << ": the whole stage";
    EXPECT_NE(stage.prefixes.front(), stage.prefixes.back()) << stages[k].name << " changes nothing";
    std::printf("%s: %d writes, %ld ms\n  after: %s\n", stages[k].name.c_str(), writes, stage.micros / 1000,
                durability::Describe(stage.prefixes.back()).c_str());
  }

  // Rounds go on until `kills` of them were cut short by the kill (some
  // stages end before their kill comes).
  int killed = 0, finished = 0, rounds = 0, none = 0, all = 0, between = 0;
  for (long round = 0; killed < kills && round < kills * 3 && !HasFailure(); ++round, ++rounds) {
    const std::size_t k = std::uniform_int_distribution<std::size_t>(0, stages.size() - 1)(rng);
    const Known& stage = known[k];
    durability::Restore(stage.before, data);
    const long at = std::uniform_int_distribution<long>(0, stage.micros * 11 / 10)(rng);
    int code = 0;
    {
      e2e::Game game(runner.Work(), data, runner.Arguments(stages[k]));
      std::this_thread::sleep_for(std::chrono::microseconds(at));
      game.Signal(SIGKILL);
      code = game.Wait();
    }
    killed += code == 128 + SIGKILL;
    finished += code == 0;
    const Files found = runner.Recovered(data, stages[k].date);
    int prefix = -1;
    for (std::size_t n = 0; n < stage.prefixes.size(); ++n)
      if (found == stage.prefixes[n]) prefix = static_cast<int>(n);
    none += prefix == 0;
    all += prefix == static_cast<int>(stage.prefixes.size()) - 1;
    between += prefix > 0 && prefix + 1 < static_cast<int>(stage.prefixes.size());
    EXPECT_GE(prefix, 0) << "round " << round << ", " << stages[k].name << " killed after " << at / 1000
                         << " ms: not the state after any prefix of its writes\n  found " << durability::Describe(found)
                         << "\n  first " << durability::Describe(stage.prefixes.front()) << "\n  last  "
                         << durability::Describe(stage.prefixes.back());
  }
  std::printf("%d rounds: %d killed, %d ran to their end; the state after none of the stage's writes %d times, "
              "after all %d, after some %d\n",
              rounds, killed, finished, none, all, between);
  RecordProperty("kills", killed);
  EXPECT_GE(killed, kills) << "the kills asked for";
  // A long campaign hits the moments between writes too (the action tests
  // aim at each of them; a dozen random kills need not).
  if (kills >= 100) {
    EXPECT_GT(between, 0) << "some kills fall between a stage's writes";
  }
}

}  // namespace
