// The animator under a fixed step: triggers, integer, bool and float
// conditions, exit times, state behaviours, clips keying children, resets on
// reactivation, and the controller builder's handling of bad names.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace {

// Drives animators through a real world in fixed 0.05 s frames and checks the state they reach,
// the behaviours they call and the values their clips write. A test describes states and
// transitions with a controller builder, attaches the result to an object, then alternates between
// setting parameters and running frames. The first frame only enters the default state, the one
// added first, at clip time 0; that is why most tests run one frame before they touch a parameter.
// Clip lengths and key times are multiples of the step, so a change can be pinned to an exact
// frame.
constexpr float kStep = 0.05f;
using Log = std::vector<std::string>;

// Writes "enter NAME" / "exit NAME" of its state into a log the test owns.
class Spy : public engine::StateBehaviour {
 public:
  // Borrows the log and does not own it, so the log must outlive any frame in which the state can
  // be entered or left.
  Spy(Log* log, std::string state) : log_(log), state_(std::move(state)) {}
  void OnStateEnter(engine::Animator&) override { log_->push_back("enter " + state_); }
  void OnStateExit(engine::Animator&) override { log_->push_back("exit " + state_); }

 private:
  Log* log_;
  std::string state_;
};

// Like the boxer's reset behaviour: clears an integer of the animator that runs the state.
class ClearInt : public engine::StateBehaviour {
 public:
  explicit ClearInt(std::string name) : name_(std::move(name)) {}
  // Acts on the animator passed in and keeps no reference to one, so a single instance can serve
  // many animators that share a controller, as the allocation test does with fifty.
  void OnStateEnter(engine::Animator& a) override { a.SetInteger(name_, 0); }

 private:
  std::string name_;
};

// Makes a clip without keys whose duration is set by hand, for tests that need only its timing.
// Clips with keys in this file set no length: theirs ends at the last key.
std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, bool loop = false) {
  auto clip = std::make_shared<engine::AnimationClip>(name, loop);
  clip->SetLength(length);
  return clip;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The system must be in the world before frames are run, since it is what updates the animators;
  // the tests never step one directly.
  AnimatorTest() : boxer(world.CreateObject("boxer")) { world.AddSystem<engine::AnimatorSystem>(); }

  // Builds the controller at the moment of the call, so states and transitions have to be declared
  // on the builder beforehand.
  engine::Animator& Attach(const engine::AnimatorControllerBuilder& b) {
    return boxer.AddComponent<engine::Animator>(b.Build());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kStep);
  }
  // Takes an absolute world time, not a duration, so successive calls need rising times. The 1e-6
  // margin absorbs rounding in the summed steps; without it a sum a hair below the target would
  // cost one frame too many.
  void RunUntil(double seconds) {
    while (engine::time::Now() + 1e-6 < seconds) world.RunFrame(kStep);
  }
  // Spies made here share the fixture's log, so the order of exits and enters across different
  // states can be compared as one list.
  std::shared_ptr<Spy> SpyOn(const char* state) { return std::make_shared<Spy>(&log, state); }

  // Declared before the boxer, because members are initialised in declaration order and the boxer
  // is created from this world, which also owns it.
  engine::World world;
  engine::GameObject& boxer;
  Log log;
};

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndBehavioursRunOncePerVisit) {
  engine::AnimatorControllerBuilder b("Score");
  b.Trigger("addtext");
  b.State("Idle", Clip("still", 1, true)).Behaviour(SpyOn("Idle"));
  b.State("Pop", Clip("pop", 0.2f)).Behaviour(SpyOn("Pop"));
  // Leads to Pop from whatever state is current, so a trigger that stayed set would enter Pop
  // again and lengthen the log.
  b.AnyTransition("Pop").WhenTrigger("addtext");
  b.Transition("Pop", "Idle").AtExitTime();
  engine::Animator& a = Attach(b);

  Frames(1);
  EXPECT_EQ(log, (Log{"enter Idle"}));
  a.SetTrigger("addtext");
  Frames(1);
  EXPECT_EQ(log, (Log{"enter Idle", "exit Idle", "enter Pop"}));
  EXPECT_TRUE(a.IsInState("Pop"));
  Frames(2);  // consumed: it does not fire again
  EXPECT_EQ(log.size(), 3u);
  Frames(2);  // 0.2 s into Pop: its clip has ended
  EXPECT_EQ(log, (Log{"enter Idle", "exit Idle", "enter Pop", "exit Pop", "enter Idle"}));
  // Half a second more in Idle adds nothing: the trigger is spent and Idle has no transition of
  // its own.
  Frames(10);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTestsIt) {
  engine::AnimatorControllerBuilder b("Level");
  b.Trigger("trigger").Bool("ready");
  b.State("Idle");
  b.State("Flash");
  // Both conditions must hold together. While the bool is false the transition fails as a whole
  // and leaves the trigger set, so it still fires three frames later.
  b.Transition("Idle", "Flash").WhenTrigger("trigger").WhenBool("ready", true);
  engine::Animator& a = Attach(b);
  Frames(1);
  a.SetTrigger("trigger");
  Frames(3);
  EXPECT_TRUE(a.IsInState("Idle"));
  a.SetBool("ready", true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Flash"));

  // A trigger reset before it fired is gone.
  engine::AnimatorControllerBuilder c("Reborn");
  c.Trigger("reborn");
  c.State("Dead");
  c.State("Idle");
  c.Transition("Dead", "Idle").WhenTrigger("reborn");
  auto& other = world.CreateObject("other").AddComponent<engine::Animator>(c.Build());
  Frames(1);
  other.SetTrigger("reborn");
  other.ResetTrigger("reborn");
  Frames(2);
  EXPECT_TRUE(other.IsInState("Dead"));
}

TEST_F(AnimatorTest, IntegerAndFloatConditionsPickTheFirstTransitionThatHolds) {
  engine::AnimatorControllerBuilder b("Boxer");
  b.Int("attack").Int("dead").Float("speed");
  for (const char* s : {"Idle", "Punch1", "Punch2", "Duck", "Dead", "Run"}) b.State(s);
  b.Transition("Idle", "Punch1").WhenInt("attack", engine::Compare::Equals, 1);
  // Equals 1 and Greater 1 do not overlap, so 1 gives Punch1 while 2 and 7 both give Punch2.
  b.Transition("Idle", "Punch2").WhenInt("attack", engine::Compare::Greater, 1);
  b.Transition("Idle", "Duck").WhenInt("attack", engine::Compare::Less, 0);
  b.Transition("Idle", "Run").WhenFloat("speed", engine::Compare::Greater, 0.5f);
  b.AnyTransition("Dead").WhenInt("dead", engine::Compare::NotEquals, 0);
  const auto controller = b.Build();
  struct Case {
    int attack, dead;
    float speed;
    const char* state;
  };
  // Two cases satisfy more than one transition. With attack 1 and speed 0.6 both Punch1 and Run
  // hold, and Punch1 wins as the earlier one. With attack 1 and dead 2 the any-state transition to
  // Dead wins over Punch1 although it is declared last.
  for (const Case& c : {Case{0, 0, 0, "Idle"}, Case{1, 0, 0, "Punch1"}, Case{2, 0, 0, "Punch2"},
                        Case{7, 0, 0, "Punch2"}, Case{-1, 0, 0, "Duck"}, Case{0, 0, 0.6f, "Run"},
                        Case{1, 0, 0.6f, "Punch1"}, Case{1, 2, 0, "Dead"}}) {
    SCOPED_TRACE(c.state);
    auto& o = world.CreateObject("case");
    auto& a = o.AddComponent<engine::Animator>(controller);
    // Enters Idle with the default values first, so the frame after the setters tests the
    // transitions out of Idle.
    Frames(1);
    a.SetInteger("attack", c.attack);
    a.SetInteger("dead", c.dead);
    a.SetFloat("speed", c.speed);
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), c.state);
    // Unlike a trigger, an integer is not consumed by the transition it fires.
    EXPECT_EQ(a.GetInteger("attack"), c.attack);
    world.Destroy(o);
  }
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAtTheStateSpeed) {
  engine::AnimatorControllerBuilder b("Countdown");
  b.State("Count", Clip("count", 0.5f));
  // At speed 2 the 0.5 s clip takes 0.25 s, so the exit time counts clip lengths played, not
  // seconds.
  b.State("Fast", Clip("count", 0.5f)).Speed(2);
  b.State("Loop", Clip("spin", 0.2f, true));
  b.State("Done");
  b.Transition("Count", "Fast").AtExitTime(1);
  b.Transition("Fast", "Loop").AtExitTime(1);
  b.Transition("Loop", "Done").AtExitTime(2);  // two turns
  engine::Animator& a = Attach(b);
  struct Sample {
    double time;
    const char* state;
  };
  // Entered at 0.05 (first frame); Count ends 0.5 s later, Fast 0.25 s after.
  for (const Sample& s : {Sample{0.50, "Count"}, Sample{0.55, "Fast"}, Sample{0.75, "Fast"},
                          Sample{0.80, "Loop"}, Sample{1.15, "Loop"}, Sample{1.20, "Done"}}) {
    RunUntil(s.time);
    SCOPED_TRACE(s.time);
    EXPECT_EQ(a.CurrentStateName(), s.state);
  }
}

TEST_F(AnimatorTest, ClipKeysTheObjectAndItsChildrenByPath) {
  auto& arm = world.CreateObject("Arm", &boxer.GetTransform());
  auto& fist = world.CreateObject("Fist", &arm.GetTransform());
  auto& glow = world.CreateObject("Glow", &arm.GetTransform());
  auto& sprite = fist.AddComponent<engine::SpriteRenderer>();
  const engine::Sprite openFist("test/fist_open", "fist_open.svg");  // never drawn: identities only
  const engine::Sprite closedFist("test/fist_closed", "fist_closed.svg");
  const engine::Sprite* open = &openFist;
  const engine::Sprite* closed = &closedFist;
  // The paths are relative to the animator's object, with names joined by a slash; the empty path
  // is the object itself.
  auto punch = std::make_shared<engine::AnimationClip>("punch");
  punch->KeyPosition("Arm/Fist", {{0, {0, 0, 0}}, {0.2f, {1, 0.5f, 0}}})
      .KeyRotation("Arm", {{0.2f, 90}, {0, 0}})  // given out of order
      .KeyScale("", {{0, {1, 1, 1}}, {0.2f, {2, 2, 1}}})
      .KeyColor("Arm/Fist", {{0, engine::Color::White()}, {0.2f, engine::Color{1, 0, 0, 1}}})
      .KeySprite("Arm/Fist", {{0, open}, {0.1f, closed}})
      .KeyActive("Arm/Glow", {{0, true}, {0.1f, false}})
      .KeyPosition("Arm/Missing", {{0, {5, 5, 5}}});
  engine::AnimatorControllerBuilder b("Punch");
  b.State("Punch", punch);
  // Starts before the animator is attached, so the warning about the missing child is caught
  // whenever the path is looked up. That one bad path does not stop the other keys from playing.
  engine::log::Capture capture;
  Attach(b);
  Frames(1);  // enters at 0
  EXPECT_TRUE(capture.Contains(engine::log::Level::Warning, "Arm/Missing"));
  EXPECT_EQ(sprite.sprite, open);
  Frames(1);  // 0.05 into the clip
  // 0.05 of 0.2 s is a quarter of the way: x is 0.25 of 1, y 0.25 of 0.5, the rotation 0.25 of 90,
  // the scale 1 + 0.25 and green 1 - 0.25. Sprite and active keys are not blended and keep their
  // first value until the next key's time.
  EXPECT_NEAR(fist.GetTransform().LocalPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(fist.GetTransform().LocalPosition().y, 0.125f, 1e-5f);
  EXPECT_NEAR(arm.GetTransform().LocalRotation(), 22.5f, 1e-4f);
  EXPECT_NEAR(boxer.GetTransform().LocalScale().x, 1.25f, 1e-5f);
  EXPECT_NEAR(sprite.color.g, 0.75f, 1e-5f);
  EXPECT_EQ(sprite.sprite, open);
  EXPECT_TRUE(glow.ActiveSelf());
  Frames(1);  // 0.10: the step keys change
  EXPECT_EQ(sprite.sprite, closed);
  EXPECT_FALSE(glow.ActiveSelf());
  Frames(4);  // past the end: the last frame holds
  EXPECT_EQ(fist.GetTransform().LocalPosition(), engine::Vec3(1, 0.5f, 0));
  EXPECT_FLOAT_EQ(arm.GetTransform().LocalRotation(), 90.0f);
  EXPECT_EQ(sprite.color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(AnimatorTest, LoopingClipStartsOver) {
  auto& arm = world.CreateObject("Arm", &boxer.GetTransform());
  auto idle = std::make_shared<engine::AnimationClip>("idle", true);
  // The last key, at 0.4 s, sets the length of a turn. After 0.5 s the clip stands at 0.1 s, a
  // quarter of the way to 40 degrees, hence 10.
  idle->KeyRotation("Arm", {{0, 0}, {0.4f, 40}});
  engine::AnimatorControllerBuilder b("Idle");
  b.State("Idle", idle);
  Attach(b);
  Frames(1 + 10);  // 0.5 s in: 0.1 into the second turn
  EXPECT_NEAR(arm.GetTransform().LocalRotation(), 10.0f, 1e-3f);
}

TEST_F(AnimatorTest, BehaviourMayChangeTheAnimatorThatEntersItsState) {
  engine::AnimatorControllerBuilder b("Boxer");
  b.Int("attack");
  b.State("Idle");
  // Clearing the integer on entry keeps the punch to one round: were attack still 1 when Punch
  // ends after 0.1 s, Idle would lead straight back into it.
  b.State("Punch", Clip("punch", 0.1f)).Behaviour(std::make_shared<ClearInt>("attack")).Behaviour(SpyOn("Punch"));
  b.Transition("Idle", "Punch").WhenInt("attack", engine::Compare::Equals, 1);
  b.Transition("Punch", "Idle").AtExitTime();
  engine::Animator& a = Attach(b);
  Frames(1);
  a.SetInteger("attack", 1);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Punch"));
  EXPECT_EQ(a.GetInteger("attack"), 0);
  Frames(2);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_EQ(log, (Log{"enter Punch", "exit Punch"}));
}

TEST_F(AnimatorTest, ReactivationStartsOverAtTheDefaultStateWithDefaultValues) {
  engine::AnimatorControllerBuilder b("Counter");
  // The defaults given here are what reactivation restores. Without that, dead would still be 1
  // and Show would lead to Gone again.
  b.Int("dead", 0).Bool("type", true);
  b.State("Show").Behaviour(SpyOn("Show"));
  b.State("Gone").Behaviour(SpyOn("Gone"));
  b.Transition("Show", "Gone").WhenInt("dead", engine::Compare::Equals, 1);
  engine::Animator& a = Attach(b);
  Frames(1);
  a.SetInteger("dead", 1);
  a.SetBool("type", false);
  Frames(1);
  ASSERT_TRUE(a.IsInState("Gone"));
  boxer.SetActive(false);
  Frames(2);
  boxer.SetActive(true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Show"));
  EXPECT_EQ(a.GetInteger("dead"), 0);
  EXPECT_TRUE(a.GetBool("type"));
  // No "exit Gone" appears: deactivating the object drops the state without calling its exit
  // behaviour, so clean-up placed there does not run in this case.
  EXPECT_EQ(log, (Log{"enter Show", "exit Show", "enter Gone", "enter Show"}));
}

TEST_F(AnimatorTest, HidingItsOwnObjectFromAClipEndsTheUpdateSafely) {
  auto clip = std::make_shared<engine::AnimationClip>("hide");
  // The object is hidden at 0.1 s while the scale keys run on to 0.2 s, so the clip is cut off
  // midway.
  clip->KeyActive("", {{0, true}, {0.1f, false}}).KeyScale("", {{0, {1, 1, 1}}, {0.2f, {3, 3, 3}}});
  engine::AnimatorControllerBuilder b("Panel");
  b.State("Hide", clip);
  Attach(b);
  Frames(3);
  EXPECT_FALSE(boxer.ActiveSelf());
  // An inactive object's animator does not advance. Had the clip started over, its key at 0 would
  // have shown the object again.
  Frames(3);
  EXPECT_FALSE(boxer.ActiveSelf());
}

TEST_F(AnimatorTest, ClonedAnimatorPlaysOnTheCopysOwnChildren) {
  auto& arm = world.CreateObject("Arm", &boxer.GetTransform());
  auto swing = std::make_shared<engine::AnimationClip>("swing");
  swing->KeyRotation("Arm", {{0, 0}, {0.1f, 50}});
  engine::AnimatorControllerBuilder b("Swing");
  b.State("Swing", swing);
  Attach(b);
  // Cloned before any frame has run. If the copy's animator still drove the original's arm, the
  // copy's own arm would stay at 0 instead of reaching 50.
  auto& copy = world.Clone(boxer);
  Frames(3);
  ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
  EXPECT_FLOAT_EQ(copy.GetTransform().Child(0).LocalRotation(), 50.0f);
  EXPECT_FLOAT_EQ(arm.GetTransform().LocalRotation(), 50.0f);
  auto* a = copy.GetComponent<engine::Animator>();
  ASSERT_NE(a, nullptr);
  // The controller is shared by pointer, not duplicated with the object.
  EXPECT_EQ(a->Controller(), boxer.GetComponent<engine::Animator>()->Controller());
}

TEST_F(AnimatorTest, BuilderLeavesOutEntriesWithUnknownNames) {
  engine::log::Capture capture;
  engine::AnimatorControllerBuilder b("Broken");
  b.Int("attack").Bool("type");
  b.State("Idle");
  b.State("Punch");
  b.Transition("Idle", "Punch3");
  // A bad parameter name drops the whole transition, not just its condition; otherwise it would be
  // left unconditional and Idle would go to Punch unasked.
  b.Transition("Idle", "Punch").WhenInt("atack", engine::Compare::Equals, 1);
  b.Transition("Idle", "Punch").WhenInt("type", engine::Compare::Equals, 1);  // a bool, not an integer
  b.Transition("Idle", "Punch").WhenInt("attack", engine::Compare::Equals, 1);
  auto c = b.Build();
  EXPECT_EQ(c->Transitions().size(), 1u);
  EXPECT_TRUE(capture.Contains(engine::log::Level::Error, "\"Punch3\""));
  EXPECT_TRUE(capture.Contains(engine::log::Level::Error, "\"atack\""));
  EXPECT_TRUE(capture.Contains(engine::log::Level::Error, "\"type\""));

  engine::Animator& a = boxer.AddComponent<engine::Animator>(c);
  Frames(1);
  // At run time an unknown name is milder than in the builder: setting it logs a warning and
  // changes nothing, and reading one gives 0.
  a.SetInteger("atack", 1);
  EXPECT_EQ(a.GetInteger("nothing"), 0);
  EXPECT_TRUE(capture.Contains(engine::log::Level::Warning, "\"atack\""));
  a.SetInteger("attack", 1);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Punch"));
}

TEST_F(AnimatorTest, ManyAnimatorsSharingOneControllerRunWithoutAllocating) {
  auto punch = std::make_shared<engine::AnimationClip>("punch");
  punch->KeyPosition("Arm", {{0, {0, 0, 0}}, {0.1f, {1, 0, 0}}}).KeyRotation("Arm", {{0, 0}, {0.1f, 30}});
  engine::AnimatorControllerBuilder b("Boxer");
  b.Int("attack");
  b.State("Idle", Clip("idle", 0.5f, true));
  b.State("Punch", punch).Behaviour(std::make_shared<ClearInt>("attack"));
  b.Transition("Idle", "Punch").WhenInt("attack", engine::Compare::Equals, 1);
  b.Transition("Punch", "Idle").AtExitTime();
  const auto controller = b.Build();
  // Keeps plain pointers while more objects are created, which relies on components staying at
  // their address.
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 50; ++i) {
    auto& o = world.CreateObject("boxer");
    world.CreateObject("Arm", &o.GetTransform());
    animators.push_back(&o.AddComponent<engine::Animator>(controller));
  }
  auto round = [&] {
    // Six frames hold one full cycle: Punch starts on the first, its 0.1 s clip ends two frames
    // later, and the rest are spent in Idle, so the next round begins from the same state.
    for (int f = 0; f < 6; ++f) {
      if (f == 0)
        for (auto* a : animators) a->SetInteger("attack", 1);
      world.RunFrame(kStep);
    }
  };
  // Two rounds before counting let one-time allocations, such as buffers growing to their working
  // size, happen outside the measured part.
  round();
  round();
  testing_support::AllocationScope scope;
  // Thirty frames of fifty animators, covering parameter writes, transitions, behaviours and keyed
  // clips, must not allocate once.
  for (int i = 0; i < 5; ++i) round();
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_TRUE(animators.front()->IsInState("Idle"));
}

}  // namespace
