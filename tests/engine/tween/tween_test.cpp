// The tween runner under a fixed frame step: timing of delay and goal, start
// values read when the delay ends, tweens sharing a target, targets that die,
// completion actions, unscaled time and the absence of heap traffic.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/render_tweens.h"
#include "engine/scene/world.h"

namespace {

// Steps a world in 0.05 s frames and compares tweened values at chosen times with numbers worked
// out from start, goal, duration and delay. The fixture holds the world, its tween system and one
// target object; tests start tweens on targets, run the clock forward and read the value back. The
// system's count of running tweens shows when they have really ended. Later tests cover callbacks,
// easing curves, material properties and heap use.
constexpr float kStep = 0.05f;

class TweenTest : public ::testing::Test {
 protected:
  // Both references are filled from the world, so it must stay the first member: members are built
  // in the order of their declaration.
  TweenTest() : tweens(world.AddSystem<engine::TweenSystem>()), panel(world.CreateObject("panel")) {}

  // Runs frames until the clock reads `seconds`.
  void RunUntil(double seconds) {
    while (engine::time::Now() + 1e-6 < seconds) world.RunFrame(kStep);
  }
  float ScaleX() const { return panel.GetTransform().LocalScale().x; }

  engine::World world;
  engine::TweenSystem& tweens;
  engine::GameObject& panel;
};

TEST_F(TweenTest, DelayedTweenStartsFromTheValueAtTheEndOfItsDelayAndEndsOnTime) {
  panel.GetTransform().SetLocalScale({2, 2, 1});
  engine::tween::LocalScale(panel, {6, 6, 1}, 0.4f).SetDelay(0.15f);
  struct Sample {
    double time;
    float scale;
    bool running;
  };
  // At 0.10 another writer moves the value; the tween must start from there.
  const std::vector<Sample> samples = {
      {0.05, 2.0f, true}, {0.10, 3.0f, true}, {0.15, 3.0f, true}, {0.25, 3.75f, true},
      {0.35, 4.5f, true}, {0.50, 5.625f, true}, {0.55, 6.0f, false}, {0.70, 6.0f, false},
  };
  // The move starts at 0.15 from the value 3 and takes 0.4 s, so at 0.25 a quarter is done: 3 + 3
  // / 4 = 3.75. During the delay the tween already counts as running.
  for (const Sample& s : samples) {
    RunUntil(s.time);
    // Written after the frame at 0.10 and before the check, so this sample already reads 3. Had
    // the tween taken its start value when it was made, it would set off from 2 instead.
    if (s.time == 0.10) panel.GetTransform().SetLocalScale({3, 3, 1});
    SCOPED_TRACE(s.time);
    EXPECT_NEAR(ScaleX(), s.scale, 1e-4f);
    EXPECT_EQ(tweens.RunningCount(), s.running ? 1u : 0u);
  }
}

TEST_F(TweenTest, PopThenSettleOnOneTargetBothRun) {
  panel.GetTransform().SetLocalScale({0, 0, 0});
  engine::tween::LocalScale(panel, {1.2f, 1.2f, 1}, 0.4f);
  // The delay equals the first tween's duration, so the second takes over at 1.2 and is halfway,
  // at 1.1, by 0.55. Making it doesn't cancel the first one on the same target.
  engine::tween::LocalScale(panel, {1, 1, 1}, 0.3f).SetDelay(0.4f);
  const std::vector<std::pair<double, float>> samples = {{0.2, 0.6f}, {0.4, 1.2f}, {0.55, 1.1f}, {0.7, 1.0f}};
  for (const auto& [time, scale] : samples) {
    RunUntil(time);
    SCOPED_TRACE(time);
    EXPECT_NEAR(ScaleX(), scale, 1e-4f);
  }
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromThatFrame) {
  class Starter : public engine::Component {
   protected:
    void FirstFrame() override { engine::tween::LocalPosition(Object(), {1, 0, 0}, 0.1f); }
  };
  RunUntil(0.2);
  // Added between frames, so its first frame, which makes the tween, is the one that ends at 0.25.
  panel.AddComponent<Starter>();
  world.RunFrame(kStep);  // 0.25: made in this frame, not moved yet
  EXPECT_FLOAT_EQ(panel.GetTransform().LocalPosition().x, 0.0f);
  world.RunFrame(kStep);  // 0.30
  EXPECT_NEAR(panel.GetTransform().LocalPosition().x, 0.5f, 1e-5f);
  world.RunFrame(kStep);  // 0.35: 0.1 s after it was made
  EXPECT_FLOAT_EQ(panel.GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, TweenEndsQuietlyWhenItsTargetIsDestroyed) {
  auto& target = world.CreateObject("target");
  int writes = 0, completions = 0;
  // The target is passed only to tie the tween to its life; the setter itself just counts and
  // never touches the object.
  engine::tween::FromTo<float>(target, [&writes](float) { ++writes; }, 0.0f, 1.0f, 0.5f)
      .OnComplete([&completions] { ++completions; });
  engine::tween::LocalScale(target, {3, 3, 3}, 0.5f);
  RunUntil(0.2);
  const int before = writes;
  EXPECT_GT(before, 0);
  world.Destroy(target);
  world.RunFrame(kStep);  // destroyed at the end of this frame
  // Taken after the frame of destruction, because the object lives until that frame ends and may
  // still be written to during it.
  const int atDeath = writes;
  RunUntil(1.0);
  EXPECT_EQ(writes, atDeath);
  // A tween cut off by the loss of its target doesn't count as completed.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, CompletionRunsOnceAndMayStartTheNextTween) {
  int completions = 0;
  engine::tween::LocalPosition(panel, {1, 0, 0}, 0.1f).OnComplete([this, &completions] {
    ++completions;
    // Started from within a completion action, while the system is still handling its tweens. The
    // new tween counts from this frame, so it ends at 0.2.
    engine::tween::LocalPosition(panel, {1, 2, 0}, 0.1f);
  });
  RunUntil(0.1);
  EXPECT_EQ(completions, 1);
  // An exact comparison is possible because the last step lands on the goal itself.
  EXPECT_EQ(panel.GetTransform().LocalPosition(), engine::Vec3(1, 0, 0));
  RunUntil(0.2);
  EXPECT_EQ(panel.GetTransform().LocalPosition(), engine::Vec3(1, 2, 0));
  // Runs well past both ends to show that the first action isn't called again.
  RunUntil(0.5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KilledTweenStopsWhereItIsWithoutCompletion) {
  int completions = 0;
  engine::Tween t = engine::tween::LocalRotation(panel, 90, 0.4f);
  t.OnComplete([&completions] { ++completions; });
  RunUntil(0.2);
  EXPECT_TRUE(t.IsRunning());
  t.Kill();
  EXPECT_FALSE(t.IsRunning());
  RunUntil(0.6);
  // Killed at half of its 0.4 s, the rotation stays at 45 of 90 degrees instead of jumping to the
  // goal.
  EXPECT_NEAR(panel.GetTransform().LocalRotation(), 45.0f, 1e-3f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, SetterMayKillItsOwnTween) {
  // Declared ahead of the tween so that the setter can capture it by reference; it receives the
  // real handle once FromTo has returned, before the first frame writes a value.
  engine::Tween self;
  int writes = 0;
  self = engine::tween::FromTo<float>(panel, [&](float v) {
    ++writes;
    if (v >= 0.5f) self.Kill();
  }, 0.0f, 1.0f, 1.0f);
  RunUntil(1.5);
  // The tenth write is the one that kills the tween, from inside its own setter.
  EXPECT_EQ(writes, 10);  // 0.05 … 0.5, then no more
  EXPECT_FALSE(self.IsRunning());
}

TEST_F(TweenTest, UnscaledTweenGoesOnAtTimeScaleZero) {
  auto& other = world.CreateObject("other");
  engine::tween::LocalScale(panel, {2, 2, 2}, 0.2f).SetUnscaled();
  engine::tween::LocalScale(other, {2, 2, 2}, 0.2f);
  // Scaled time stands still from here, so the tween of the other object gets no progress, while
  // four frames of real steps complete the unscaled one.
  engine::time::SetScale(0);
  for (int i = 0; i < 4; ++i) world.RunFrame(kStep);
  // The scale is global, so it has to be restored before the test ends.
  engine::time::SetScale(1);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(TweenTest, EasedTweenFollowsItsCurveAndEndsExactlyOnTheGoal) {
  engine::tween::LocalScale(panel, {2, 2, 2}, 0.4f).SetEase(engine::Ease::OutBack);
  RunUntil(0.3);
  EXPECT_GT(ScaleX(), 2.0f);  // a pop overshoots before it settles
  RunUntil(0.4);
  // However far the curve overshoots, the end value is the goal exactly.
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  using engine::Ease;
  // New curves have to be added to this list by hand to be covered.
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InOutSine, Ease::InBack, Ease::OutBack}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(engine::ApplyEase(e, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(engine::ApplyEase(e, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(engine::ApplyEase(e, -3), 0.0f, 1e-6f);  // clamped
  }
  EXPECT_NEAR(engine::ApplyEase(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
  // This curve pulls back before it moves forward, so values below zero are wanted here; only the
  // input is clamped, not the result.
  EXPECT_LT(engine::ApplyEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, BlurMaterialAndColoursReachTheirGoals) {
  engine::MaterialRef blur = engine::Material::Create("panel blur", engine::Shader::Blur);
  auto& backdrop = world.CreateObject("blur");
  auto& renderer = backdrop.AddComponent<engine::SpriteRenderer>();
  renderer.SetMaterial(blur);
  const engine::Color dark{0.2f, 0.2f, 0.3f, 0.8f};
  engine::tween::MaterialFloat(renderer, blur, "_Size", 2.5f, 0.4f);
  engine::tween::MaterialColor(renderer, blur, "_Color", dark, 0.4f);
  engine::tween::Color(renderer, {1, 0, 0, 1}, 0.4f);
  RunUntil(0.2);
  EXPECT_NEAR(blur->GetFloat("_Size"), 1.25f, 1e-4f);
  // Green goes from 1 to 0, so halfway it reads 0.5.
  EXPECT_NEAR(renderer.color.g, 0.5f, 1e-4f);
  RunUntil(0.4);
  // The named properties and these accessors read the same stored values.
  EXPECT_FLOAT_EQ(blur->BlurSize(), 2.5f);
  EXPECT_EQ(blur->Tint(), dark);
  EXPECT_EQ(renderer.color, (engine::Color{1, 0, 0, 1}));
  engine::log::Capture log;
  // A property name that can't be tweened gives a tween that isn't running, plus an error naming
  // the property, rather than a crash.
  EXPECT_FALSE(engine::tween::MaterialFloat(renderer, blur, "_AVeryLongPropertyName", 1, 1).IsRunning());
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "_AVeryLongPropertyName"));
}

TEST_F(TweenTest, MakingAndRunningTweensAllocatesNothingOnceWarm) {
  std::vector<engine::GameObject*> targets;
  for (int i = 0; i < 40; ++i) targets.push_back(&world.CreateObject("t"));
  // One round makes two tweens per target, and the longest ends after 0.05 + 0.1 = 0.15 s. Five
  // frames cover 0.25 s, so nothing is left running when the next round starts.
  auto round = [&] {
    for (auto* t : targets) {
      engine::tween::LocalScale(*t, {2, 2, 1}, 0.1f).SetEase(engine::Ease::OutBack).OnComplete([t] {
        // Puts the scale back so that every round has the same distance to cover.
        t->GetTransform().SetLocalScale({1, 1, 1});
      });
      engine::tween::LocalPosition(*t, {1, 1, 0}, 0.1f).SetDelay(0.05f);
    }
    for (int f = 0; f < 5; ++f) world.RunFrame(kStep);
  };
  // Two rounds outside the measurement let the storage for tweens grow to the size a round needs.
  round();
  round();
  // Counting starts only after the targets exist and the warm-up is over, since both may allocate.
  testing_support::AllocationScope scope;
  for (int i = 0; i < 5; ++i) round();
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

}  // namespace
