// The device pulses of a run: one on a death and one on a coin while the
// player's "vibrate" setting is 1, none while it is 0 (counted whether or
// not the machine has a device to feel them).
#include "core_fixture.h"
#include "engine/platform/haptics.h"

namespace {

class VibrationTest : public core_testing::CoreWorld {
 protected:
  // Kills the boxer with an empty bar.
  void Die() {
    boxer->TapLeft();
    column->Reborn();
    boxer->currentBar = 0.0001f;
    Step();
    ASSERT_EQ(boxer->currentStatus, core::Player::Status::DEAD);
  }
  // Puts a coin on the boxer.
  void PickUpCoin() {
    engine::GameObject* coin = column->listPoolCoin.front();
    column->listPoolCoin.erase(column->listPoolCoin.begin());
    core::ObjectManager::InstantObj(*coin, boxer->GetTransform().Position() + engine::Vec3{0, 1, -5});
    column->ListCoin.push_back(coin);
    Step(2);
    ASSERT_FALSE(coin->ActiveSelf());
  }
};

TEST_F(VibrationTest, ADeathAndACoinPulseWhileVibrationIsOn) {
  for (const int setting : {1, 0}) {
    TearDown();
    SetUp();
    engine::SettingsStore::Get().SetInt("vibrate", setting);
    Build(0);
    const auto before = engine::haptics::PulseCount();
    PickUpCoin();
    EXPECT_EQ(engine::haptics::PulseCount(), before + static_cast<unsigned>(setting)) << "coin, vibrate " << setting;
    Die();
    EXPECT_EQ(engine::haptics::PulseCount(), before + 2u * static_cast<unsigned>(setting)) << "death, vibrate " << setting;
  }
}

}  // namespace
