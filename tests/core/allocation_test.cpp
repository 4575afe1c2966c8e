// After the first strikes of a run, a strike and a steady frame allocate
// nothing on the heap.
#include "support/alloc_counter.h"

#include "core_fixture.h"

namespace {

class StrikeAllocationTest : public core_testing::CoreWorld {};

TEST_F(StrikeAllocationTest, StrikesAfterTheThirtiethAndSteadyFramesAllocateNothing) {
  // Coins enter far beside the column: a pickup saves the profile, which is
  // an event of its own, not part of a strike or a steady frame.
  Build(0, [](data::CreateObject& kind) { kind.coinPos.x = 40; });
  // Warm-up at the tapping rate measured below (a strike every 3 frames):
  // the effect pools, the spare lists and the scheduler reach their working
  // size. A faster rhythm later would grow the pools once more.
  for (int i = 0; i < 30; ++i) {
    if (i % 2) boxer->TapLeft(); else boxer->TapRight();
    column->Reborn();  // no deaths in this test
    boxer->currentBar = 100;
    Step(3);
  }
  std::uint64_t strikes = 0, frames = 0;
  for (int i = 0; i < 60; ++i) {
    testing_support::AllocationScope strike;
    if (i % 2) boxer->TapLeft(); else boxer->TapRight();
    strikes += strike.Count();
    column->Reborn();
    boxer->currentBar = 100;
    testing_support::AllocationScope frame;
    Step(3);
    frames += frame.Count();
  }
  EXPECT_EQ(boxer->countAttack, 90);
  EXPECT_EQ(strikes, 0u);
  EXPECT_EQ(frames, 0u);
}

}  // namespace
