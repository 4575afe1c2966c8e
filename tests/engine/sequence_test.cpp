// Timed sequences and delayed calls under a fixed frame step.
#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine/world.h"

namespace {

using engine::World;

// Runs coroutine sequences and delayed calls in worlds stepped by hand, mostly at 0.1 s a frame,
// so that the frame in which something resumes can be worked out. One component serves all the
// tests: it notes the frame in which a wait ended, counts loop passes and counts delayed calls.
// The pending counts of the world show whether stopped, destroyed or cancelled work was really
// dropped rather than just left idle.
class Waiter : public engine::Component {
 public:
  std::int64_t resumedAt = -1;
  int steps = 0;
  engine::SequenceHandle handle;

  engine::Sequence WaitOneSecond() {
    co_await engine::WaitSeconds{1.0f};
    resumedAt = engine::time::Frame();
  }
  engine::Sequence CountFrames() {
    // The loop has no exit of its own; it ends only when the sequence is ended from outside.
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
    }
  }
  void Ping() { ++pings; }
  int pings = 0;
};

TEST(SequenceTest, OneSecondWaitAtTenthSecondStepsResumesOnTheTenthFrame) {
  World world;
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  world.RunFrame(0.1f);  // frame 0: time 0.1
  w.handle = w.StartSequence(w.WaitOneSecond());
  EXPECT_TRUE(w.handle.IsRunning());
  for (int i = 0; i < 12; ++i) world.RunFrame(0.1f);
  // Started at t = 0.1, due at t = 1.1, which frame 10 reaches.
  EXPECT_EQ(w.resumedAt, 10);
  EXPECT_FALSE(w.handle.IsRunning());
}

TEST(SequenceTest, StoppedSequenceNeverResumes) {
  World world;
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  world.RunFrame(0.1f);
  w.handle = w.StartSequence(w.WaitOneSecond());
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1f);
  // Five frames after the start the clock reads 0.6, well before the wait is due at 1.1, and the
  // 20 frames that follow go far past it.
  w.handle.Stop();
  for (int i = 0; i < 20; ++i) world.RunFrame(0.1f);
  // Still the initial value, so the code after the wait never ran.
  EXPECT_EQ(w.resumedAt, -1);
  EXPECT_EQ(world.PendingSequenceCount(), 0u);
}

TEST(SequenceTest, NextFrameRunsOncePerFrameStartingTheFrameAfter) {
  World world;
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  w.StartSequence(w.CountFrames());
  EXPECT_EQ(w.steps, 1);  // ran at once up to its first wait
  for (int i = 0; i < 4; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(w.steps, 5);
}

TEST(SequenceTest, SequencesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
  World world;
  auto& o = world.CreateObject("o");
  auto& w = o.AddComponent<Waiter>();
  w.StartSequence(w.CountFrames());
  o.SetActive(false);
  world.RunFrame(0.1f);
  o.SetActive(true);
  world.RunFrame(0.1f);
  // Deactivation ended the sequence for good: activating the object again doesn't take it up, and
  // the count stays at the pass made on starting.
  EXPECT_EQ(w.steps, 1);

  w.StartSequence(w.CountFrames());
  world.Destroy(o);
  world.RunFrame(0.1f);
  for (int i = 0; i < 3; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(world.PendingSequenceCount(), 0u);
}

TEST(SequenceTest, WaitsUseScaledTime) {
  World world;
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  world.RunFrame(0.1f);
  engine::time::SetScale(0.5f);
  w.StartSequence(w.WaitOneSecond());
  // At half speed each frame adds 0.05 s, so one second takes 20 frames; after 19 the wait still
  // has one to go.
  for (int i = 0; i < 19; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(w.resumedAt, -1);
  world.RunFrame(0.1f);
  EXPECT_EQ(w.resumedAt, 20);
  // The scale is global and not tied to this world, so it is put back for the tests that follow.
  engine::time::SetScale(1);
}

TEST(DelayedCallTest, RunsAfterItsDelayAndDiesWithItsComponent) {
  World world;
  auto& keep = world.CreateObject("keep").AddComponent<Waiter>();
  auto& doomedObject = world.CreateObject("doomed");
  auto& doomed = doomedObject.AddComponent<Waiter>();
  // Called before the first frame, the delay counts from time 0; 0.25 falls between two steps, so
  // the call is due in the third frame, at 0.3.
  keep.Invoke(&Waiter::Ping, 0.25f);
  doomed.Invoke(&Waiter::Ping, 0.25f);
  world.RunFrame(0.1f);
  world.RunFrame(0.1f);
  EXPECT_EQ(keep.pings, 0);
  world.Destroy(doomedObject);
  world.RunFrame(0.1f);  // t = 0.3: keep's call runs; doomed still alive this frame
  EXPECT_EQ(keep.pings, 1);
  EXPECT_EQ(world.PendingCallCount(), 0u);
}

TEST(DelayedCallTest, ADestroyedOwnerDropsItsPendingCall) {
  World world;
  auto& o = world.CreateObject("o");
  o.AddComponent<Waiter>().Invoke(&Waiter::Ping, 1.0f);
  EXPECT_EQ(world.PendingCallCount(), 1u);
  world.Destroy(o);
  // Fifteen frames reach 1.5 s, past the due time of 1.0, so a call still queued would have come
  // up.
  for (int i = 0; i < 15; ++i) world.RunFrame(0.1f);  // would crash if the call ran on a freed owner
  EXPECT_EQ(world.PendingCallCount(), 0u);
}

TEST(DelayedCallTest, CancelDropsPendingCalls) {
  World world;
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  w.Invoke(&Waiter::Ping, 0.1f);
  w.Invoke(&Waiter::Ping, 0.2f);
  // One cancel drops both calls of this component, not just the latest.
  w.CancelInvokes();
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(w.pings, 0);
}

}  // namespace
