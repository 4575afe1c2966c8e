// Timed sequences and delayed calls under a fixed frame step.
#include <gtest/gtest.h>

#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace {

using engine::World;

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
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
    }
  }
  void Ping() { ++pings; }
  int pings = 0;
};

// Counts its calls in a counter outside itself, so a call that runs after the
// component was freed still shows (a run on freed memory is undefined, but in
// practice the stale pointer still reaches the counter).
class Tally : public engine::Component {
 public:
  int* hits = nullptr;
  void Hit() { ++*hits; }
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
  w.handle.Stop();
  for (int i = 0; i < 20; ++i) world.RunFrame(0.1f);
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
  for (int i = 0; i < 19; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(w.resumedAt, -1);
  world.RunFrame(0.1f);
  EXPECT_EQ(w.resumedAt, 20);
  engine::time::SetScale(1);
}

TEST(DelayedCallTest, RunsAfterItsDelayAndDiesWithItsComponent) {
  World world;
  int doomedHits = 0;
  auto& keep = world.CreateObject("keep").AddComponent<Waiter>();
  auto& doomedObject = world.CreateObject("doomed");
  auto& doomed = doomedObject.AddComponent<Tally>();
  doomed.hits = &doomedHits;
  keep.Invoke(&Waiter::Ping, 0.25f);
  doomed.Invoke(&Tally::Hit, 0.25f);
  world.RunFrame(0.1f);
  world.Destroy(doomedObject);
  world.RunFrame(0.1f);  // t = 0.2: doomed is gone at the end of this frame
  EXPECT_EQ(keep.pings, 0);
  world.RunFrame(0.1f);  // t = 0.3: keep's call runs, doomed's is dropped
  EXPECT_EQ(keep.pings, 1);
  EXPECT_EQ(doomedHits, 0);
  EXPECT_EQ(world.PendingCallCount(), 0u);
}

TEST(DelayedCallTest, ADestroyedOwnerDropsItsPendingCall) {
  World world;
  // A component destroyed in the frame its call falls due: it exists until
  // the end of that frame, but being destroyed it gets no more calls.
  int goingHits = 0;
  auto& going = world.CreateObject("going").AddComponent<Tally>();
  going.hits = &goingHits;
  going.Invoke(&Tally::Hit, 0.1f);
  world.Destroy(going);
  world.RunFrame(0.1f);
  EXPECT_EQ(goingHits, 0);

  // Destroyed long before its call is due: the call is dropped, never run.
  int hits = 0;
  auto& o = world.CreateObject("o");
  auto& tally = o.AddComponent<Tally>();
  tally.hits = &hits;
  tally.Invoke(&Tally::Hit, 1.0f);
  EXPECT_EQ(world.PendingCallCount(), 1u);
  world.Destroy(o);
  for (int i = 0; i < 15; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(world.PendingCallCount(), 0u);
}

TEST(DelayedCallTest, CancelDropsPendingCalls) {
  World world;
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  w.Invoke(&Waiter::Ping, 0.1f);
  w.Invoke(&Waiter::Ping, 0.2f);
  w.CancelInvokes();
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(w.pings, 0);
}

}  // namespace
