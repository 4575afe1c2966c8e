// Every player action through the real binary, killed just before and just
// after each rename of the save or the settings it makes, one by one: the
// next start finds the state from before the action or the one after it,
// never one between (a price without its item, a claimed day without its
// coins, a day paid twice); and each action writes the save once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "durable_run.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using durability::Files;
using durability::Stage;

struct Action {
  const char* name;
  Stage lead;     // the presses that bring the player to the action (none, or into a run)
  std::string act;  // the press or presses of the action itself
  int saveWrites;   // writes of the save the action makes
  int allWrites;    // of the save and the settings
};

// A menu stage: the presses before, then the action's, `frames` long.
Stage Menu(std::string script, int frames) { return {.scene = "Menu", .script = std::move(script), .frames = frames}; }

const Action kActions[] = {
    // The claim: the settings note it, the save pays it, the note goes.
    {"daily claim", Menu("5 click btnGift\n", 90), "70 click Day1\n", 1, 3},
    {"Timer upgrade", Menu("5 click btnStatusTemp\n40 click btnStatus\n", 90), "60 click btnStatusTimer\n", 1, 1},
    {"Body upgrade", Menu("5 click btnStatusTemp\n40 click btnStatus\n", 90), "60 click btnStatusBody\n", 1, 1},
    {"buying a hat", Menu("20 click btnStatusTemp\n80 click btnShop\n240 click Hat 4\n", 320), "285 click BuyCoins\n",
     1, 1},
    // A rewarded video's gift is paid when the video has run.
    {"a video coin (gift)", Menu("20 click btnStatusTemp\n80 click btnShop\n120 click btnPanVideo\n", 520),
     "160 click Watch\n480 click Close\n", 1, 1},
    // The free coins at game over, for a rewarded video too.
    {"the free coins", {.scene = "Main", .script = "10 tap 30 220\n900 click GiveUp\n1100 click GetFree\n", .frames = 1500},
     "1150 click Watch\n", 1, 1},
};

void PrintTo(const Action& action, std::ostream* os) { *os << action.name; }

class ActionKillRun : public ::testing::TestWithParam<Action> {};

TEST_P(ActionKillRun, AKillBeforeOrAfterAnyWriteLeavesTheStateBeforeOrAfterTheAction) {
  const Action& action = GetParam();
  testing_support::TempDataDir temp("ko_action_kill_");
  durability::Runner runner(temp.Path() / "work");
  const fs::path base = temp.Path() / "base", data = temp.Path() / "data";
  durability::Settle(runner, base, 1000, 3, "2026-03-14");
  ASSERT_FALSE(HasFatalFailure());

  // Without the action: the writes of the lead, and the state before.
  Stage lead = action.lead;
  lead.name = std::string(action.name) + " (lead)";
  durability::Restore(base, data);
  const auto [leadWrites, leadSaves] = runner.CountRenames(data, lead);
  const Files before = runner.Recovered(data, lead.date);
  // With it: the state after.
  Stage whole = lead;
  whole.name = action.name;
  whole.script += action.act;
  durability::Restore(base, data);
  const auto [wholeWrites, wholeSaves] = runner.CountRenames(data, whole);
  const Files after = runner.Recovered(data, whole.date);
  ASSERT_NE(before, after) << action.name << ": the action changes nothing: " << durability::Describe(before);
  EXPECT_EQ(wholeSaves - leadSaves, action.saveWrites) << action.name << ": writes of the save";
  EXPECT_EQ(wholeWrites - leadWrites, action.allWrites) << action.name << ": writes of the save and the settings";

  int sawBefore = 0, sawAfter = 0;
  for (int n = leadWrites + 1; n <= wholeWrites; ++n) {
    for (const char* when : {"KO_KILL_BEFORE_RENAME", "KO_KILL_AFTER_RENAME"}) {
      const std::string where = std::string(action.name) + ", killed at " + when + "=" + std::to_string(n);
      durability::Restore(base, data);
      EXPECT_EQ(runner.Run(data, whole, {{when, std::to_string(n)}}), 128 + 9) << where;
      const Files once = runner.Recovered(data, whole.date);
      const Files twice = runner.Recovered(data, whole.date);
      sawBefore += once == before;
      sawAfter += once == after;
      EXPECT_TRUE(once == before || once == after)
          << where << "\n  found  " << durability::Describe(once) << "\n  before " << durability::Describe(before)
          << "\n  after  " << durability::Describe(after);
      EXPECT_EQ(once, twice) << where << ": a second start changes it again";
    }
  }
  EXPECT_GT(sawBefore, 0) << action.name << ": no kill came before the action's first write";
  EXPECT_GT(sawAfter, 0) << action.name << ": no kill came after its last";
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionKillRun, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
