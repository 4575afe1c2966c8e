// The boxer: strikes, the draining bar with its speed steps, death by weapon
// and by an empty bar, and which states refuse input.
#include "core_fixture.h"

namespace {

using core::GMCORE;
using core::Player;
using Status = GMCORE::GameStatus;

// Drives the boxer by taps, injected keys and placed weapons, and checks his bar, his state and
// the state of the run. A strike starts play and also reaches the column, so tests often call
// column->Reborn() after a tap: it takes live weapons away, and the frames that follow cannot kill
// him by contact. The bar changes with time only while frames run, so values set by hand hold
// until the next Step.
class PlayerTest : public core_testing::CoreWorld {
};

// Records what the run asks of its display.
class DisplaySpy : public core::RunDisplay {
 public:
  // Each call is counted separately, so a test can tell a continue offer from a final game over.
  int points = 0, offers = 0, gameOvers = 0, coins = 0;
  void AddScore(int num) override { points += num; }
  void PanContinues() override { ++offers; }
  void GameOver() override { ++gameOvers; }
  void AddCoin() override { ++coins; }
  int Score() const override { return points; }
  int CoinsEarned() const override { return coins; }
};

TEST_F(PlayerTest, TapsMoveTheBoxerAndEveryStrikeCounts) {
  Build(0);
  const auto stand = column->TheObject->posPlay;
  boxer->TapRight();
  // On the right he is mirrored, with scale x at -1; on the left it is 1. Later tests read his
  // side from this sign.
  EXPECT_FLOAT_EQ(boxer->GetTransform().Position().x, stand.x);
  EXPECT_FLOAT_EQ(boxer->GetTransform().LocalScale().x, -1);
  EXPECT_EQ(boxer->currentStatus, Player::Status::PLAY);
  boxer->TapLeft();
  EXPECT_FLOAT_EQ(boxer->GetTransform().Position().x, -stand.x);
  EXPECT_FLOAT_EQ(boxer->GetTransform().LocalScale().x, 1);
  EXPECT_EQ(boxer->countAttack, 2);
  // Each tap strikes the column exactly once, so both counters agree.
  EXPECT_EQ(column->countWea, 2);
  EXPECT_GE(boxer->attack, 1);
  EXPECT_LT(boxer->attack, boxer->maxAttack);
}

TEST_F(PlayerTest, DrainSpeedStepsAtStrikesOneTwentySixAndFiftyOne) {
  Build(0);
  boxer->speedBar = 10;
  boxer->speedBar1 = {4, 1};
  // Strike 1 adds 4 to the initial 10, giving 14. Strikes 26, 51 and 76 then add 1 each, for 15,
  // 16 and 17.
  const std::pair<int, float> expected[] = {{1, 14}, {25, 14}, {26, 15}, {50, 15}, {51, 16}, {76, 17}};
  int strikes = 0;
  for (const auto& [upTo, speed] : expected) {
    while (strikes < upTo) {
      boxer->currentBar = 50;  // keep him alive between strikes
      column->Reborn();
      boxer->TapLeft();
      ++strikes;
    }
    EXPECT_FLOAT_EQ(boxer->speedBar, speed) << "after strike " << upTo;
  }
  EXPECT_EQ(boxer->speedBar1.size(), 1u);  // the last increment stays and repeats
}

TEST_F(PlayerTest, BarAboveFullAfterAStrikeIsClampedAtTheNextDrainStep) {
  Build(0);
  boxer->TapLeft();
  column->Reborn();
  boxer->currentBar = 99;
  boxer->TapLeft();
  column->Reborn();
  // The strike adds 3 to 99 without a limit of its own.
  EXPECT_FLOAT_EQ(boxer->currentBar, 102);
  Step();
  // Exactly 100, not 100 less one frame's drain.
  EXPECT_FLOAT_EQ(boxer->currentBar, 100);
  EXPECT_FLOAT_EQ(boxer->barAttack.currentVal, 100);
}

TEST_F(PlayerTest, EmptyBarKillsInTheSameFrameAndTimerAtHundredNeverDrains) {
  Build(0);
  boxer->TapLeft();
  column->Reborn();
  // Less than one frame's drain, so a single Step empties the bar.
  boxer->currentBar = 0.0001f;
  Step();
  EXPECT_EQ(boxer->currentStatus, Player::Status::DEAD);
  EXPECT_EQ(core->currentStatus, Status::GameOver);

  TearDown();
  SetUp();
  Build(0);
  // Taken again from the new store, because the one from the first half went with its world.
  auto& levels = store->statusTimer.status;
  ASSERT_FALSE(levels.empty());
  levels[0].status = 100;  // the profile starts at level 0
  boxer->TapLeft();
  column->Reborn();
  Step();  // the strike's +3 is clamped here
  // Read after the clamp, so the two seconds that follow are compared with a settled value.
  const float bar = boxer->currentBar;
  Step(120);
  EXPECT_FLOAT_EQ(boxer->currentBar, bar);
}

// The bar drains speedBar units a second, less the "Timer" upgrade's share of
// it in percent: speedBar × (1 − Timer / 100).
TEST_F(PlayerTest, DrainPerSecondIsTheSpeedLessTheTimerShare) {
  // With 5.5 percent off, a speed of 10 becomes 10 × 0.945 = 9.45 a second; at 100 percent nothing
  // drains.
  const std::pair<float, float> cases[] = {{0, 10}, {5.5f, 9.45f}, {50, 5}, {100, 0}};
  for (const auto& [timer, perSecond] : cases) {
    TearDown();
    SetUp();
    Build(0);
    auto& levels = store->statusTimer.status;
    ASSERT_FALSE(levels.empty());
    // The change below is made to entry 0, which counts only while the upgrade is at level 0.
    ASSERT_EQ(store->GetStatusLevel("Timer"), 0);
    levels[0].status = timer;
    boxer->TapLeft();
    column->Reborn();
    // Speed and bar are set after the tap, since the first strike raises both. Starting at 50,
    // even the fastest case ends at 40, clear of both the empty bar and the clamp at 100.
    boxer->speedBar = 10;
    boxer->currentBar = 50;
    Step(60);  // one second
    EXPECT_NEAR(50 - boxer->currentBar, perSecond, 1e-3f) << "Timer " << timer;
    EXPECT_EQ(boxer->currentStatus, Player::Status::PLAY) << "Timer " << timer;
  }
}

TEST_F(PlayerTest, BarWaitsForTheFirstStrike) {
  Build(0);
  Step(60);
  EXPECT_EQ(boxer->currentStatus, Player::Status::IDLE);
  // Still full after a second of frames, because he is idle until he strikes.
  EXPECT_FLOAT_EQ(boxer->currentBar, 100);
  boxer->TapLeft();
  column->Reborn();
  Step(60);
  EXPECT_LT(boxer->currentBar, 100);
}

TEST_F(PlayerTest, KeysDAndAInOneFrameStrikeTwiceRightFirst) {
  Build(0);
  engine::input::InjectKey(engine::input::Key::D);
  engine::input::InjectKey(engine::input::Key::A);
  Step();
  EXPECT_EQ(boxer->countAttack, 2);
  // Right first, then left: he ends on the left.
  EXPECT_FLOAT_EQ(boxer->GetTransform().LocalScale().x, 1);
}

TEST_F(PlayerTest, TapsInPausedAndGameOverDoNothing) {
  for (Status s : {Status::Paused, Status::GameOver}) {
    TearDown();
    SetUp();
    Build(0);
    core->SetStatus(s);
    const auto at = boxer->GetTransform().Position();
    // Both ways in are tried, the direct call and the key, and neither may count a strike or move
    // him.
    boxer->TapRight();
    engine::input::InjectKey(engine::input::Key::D);
    Step();
    EXPECT_EQ(boxer->countAttack, 0);
    EXPECT_EQ(boxer->GetTransform().Position(), at);
  }
}

TEST_F(PlayerTest, WeaponOnHisSideAtHisHeightKillsHim) {
  Build(0);
  boxer->TapLeft();
  column->Reborn();
  Step();
  ASSERT_EQ(boxer->currentStatus, Player::Status::PLAY);
  // This weapon stays live while the next one is placed, so the death below comes from the side
  // and not from a weapon merely being at his height.
  PlaceWeapon(1, +1);  // the other side: harmless
  Step(2);
  EXPECT_EQ(boxer->currentStatus, Player::Status::PLAY);
  PlaceWeapon(1, -1);  // his side, at his fists
  Step(2);
  EXPECT_EQ(boxer->currentStatus, Player::Status::DEAD);
  EXPECT_EQ(core->currentStatus, Status::GameOver);
}

// Two weapons touching him in the same physics step end the run once: one
// continue offer, and after the continue one game over.
TEST_F(PlayerTest, TwoWeaponsInOneStepKillHimOnce) {
  Build(0);
  DisplaySpy display;
  boxer->display = &display;
  boxer->TapLeft();
  EXPECT_EQ(display.points, 1);
  column->Reborn();
  Step();
  PlaceWeapon(1, -1);
  PlaceWeapon(1, -1);
  Step(2);
  ASSERT_EQ(boxer->currentStatus, Player::Status::DEAD);
  // The first death only offers to continue; the game over is kept for a death after that offer
  // was used.
  EXPECT_EQ(display.offers, 1);
  EXPECT_EQ(display.gameOvers, 0);

  boxer->Reborn();
  column->Reborn();
  // Taps are refused in GameOver, so the run is put back in progress before he strikes again.
  core->SetStatus(Status::GameInProgress);
  Step(2);
  boxer->TapLeft();
  column->Reborn();
  Step();
  PlaceWeapon(1, -1);
  PlaceWeapon(1, -1);
  Step(2);
  ASSERT_EQ(boxer->currentStatus, Player::Status::DEAD);
  // The spy is never reset, so one offer in total means the second death made none.
  EXPECT_EQ(display.offers, 1);
  EXPECT_EQ(display.gameOvers, 1);
}

TEST_F(PlayerTest, CoinContactPaysOneGold) {
  Build(0);
  const int gold = store->GetGold(data::CoinKind::Coins);
  engine::GameObject* coin = column->listPoolCoin.front();
  // Taken out of the spares before it goes live, so the coin is in one list at a time.
  column->listPoolCoin.erase(column->listPoolCoin.begin());
  // One unit above his feet is inside his trigger box. The depth of -5 does not matter to 2D
  // colliders. He has not struck yet, so a coin also pays while he is idle.
  core::ObjectManager::InstantObj(*coin, boxer->GetTransform().Position() + engine::Vec3{0, 1, -5});
  column->ListCoin.push_back(coin);
  Step(2);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), gold + 1);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_TRUE(column->ListCoin.empty());
}

TEST_F(PlayerTest, RebornStandsWithAFullBarThatWaitsForTheNextStrike) {
  Build(0);
  boxer->TapLeft();
  column->Reborn();
  boxer->currentBar = 0.0001f;
  Step();
  ASSERT_EQ(boxer->currentStatus, Player::Status::DEAD);
  const float speed = boxer->speedBar;
  boxer->Reborn();
  EXPECT_TRUE(boxer->reborn);
  EXPECT_EQ(boxer->currentStatus, Player::Status::IDLE);
  // With the run in progress again, the bar can only be holding still because he is waiting for a
  // strike.
  core->SetStatus(Status::GameInProgress);
  Step(30);
  EXPECT_FLOAT_EQ(boxer->currentBar, 100);
  // A continue refills the bar but keeps the drain speed reached so far.
  EXPECT_FLOAT_EQ(boxer->speedBar, speed);
}

}  // namespace
