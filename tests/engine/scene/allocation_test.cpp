// A steady frame of a busy scene makes no heap allocation.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace {

// Builds a world of moving, rescaling and idle components, runs it warm, then counts heap
// allocations over a stretch of equal frames and expects zero. The first kind of component also
// queues delayed calls, so the scheduler is part of what is measured.
class Busy : public engine::Component {
 public:
  void Wobble() { GetTransform().SetLocalRotation(GetTransform().LocalRotation() + 1); }

 protected:
  void Tick() override {
    auto p = GetTransform().Position();
    GetTransform().SetPosition({p.x + 0.01f, p.y, p.z});
    // Every tenth tick queues a call due about three frames later, so the 30 warm-up frames
    // already include queueing and running such calls.
    if (++n % 10 == 0) Invoke(&Busy::Wobble, 0.05f);
  }
  void LateTick() override { GetTransform().SetLocalScale({1, 1, 1}); }
  int n = 0;
};

class Idle : public engine::Component {};

TEST(AllocationTest, SteadyFrameOf500ObjectsAnd1000ComponentsAllocatesNothing) {
  engine::World world;
  for (int i = 0; i < 500; ++i) {
    // Indices 0, 5, 10 and so on become roots; the four after each hang under the newest root.
    auto* parent = i % 5 ? &world.Roots().back()->Object().GetTransform() : nullptr;
    auto& o = world.CreateObject("o" + std::to_string(i), parent);
    o.AddComponent<Busy>();
    o.AddComponent<Idle>();
  }
  ASSERT_EQ(world.ComponentCount(), 1000u);
  // Warm-up frames let the scheduler's queue reach its working size.
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60);
  testing_support::AllocationScope scope;
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0f / 60);
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
