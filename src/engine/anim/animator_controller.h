// The immutable definition of an animation state machine, shared by every
// animator that plays it (all boxers share one): parameters with their
// defaults, states with their clips, speeds and behaviours, and transitions
// with their conditions. Each Animator holds only its own runtime values.
//
// Made with the builder:
//
//   engine::AnimatorControllerBuilder b("Boxer");
//   b.Int("attack").Int("dead").Trigger("reborn");
//   b.State("Idle", idle).Behaviour(std::make_shared<BE_Play_Idle>());   // the first state is the default
//   b.State("Punch1", punch1);
//   b.Transition("Idle", "Punch1").WhenInt("attack", engine::Compare::Equals, 1);
//   b.Transition("Punch1", "Idle").AtExitTime(1.0f);
//   b.AnyTransition("Dead1").WhenInt("dead", engine::Compare::Equals, 1);
//   b.Transition("Dead1", "Idle").WhenTrigger("reborn");
//   std::shared_ptr<const engine::AnimatorController> boxer = b.Build();
//
// Transition order: transitions from any state first, then those of the
// current state, each list in the order given; the first whose conditions all
// hold (and whose exit time has come) fires, at most one per update. A trigger
// is consumed when a transition that tests it fires. Transitions take no time
// (no blending).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/state_behaviour.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };
enum class Compare { Equals, NotEquals, Greater, Less };

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    ParameterType type;
    float defaultFloat = 0;
    int defaultInt = 0;  // also bools (0 or 1)
  };
  struct Condition {
    int parameter;   // index into Parameters()
    Compare compare;  // for bools and triggers: Equals with `threshold` 1 (set) or 0
    float threshold;
  };
  struct Transition {
    int from;  // state index; -1 for a transition from any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // share of the state's clip played (1: its end)
    bool canTransitionToSelf = false;  // any-state transitions only
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
    float speed = 1;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    std::vector<int> transitions;  // indices into Transitions(), in order
    // For each track of the clip, its index into Paths().
    std::vector<int> trackPaths;
  };

  const std::string& Name() const { return name_; }
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  const std::vector<State>& States() const { return states_; }
  const std::vector<Transition>& Transitions() const { return transitions_; }
  const std::vector<int>& AnyStateTransitions() const { return anyTransitions_; }
  int DefaultState() const { return defaultState_; }
  // Every distinct child path keyed by some clip, as names to walk ("" the
  // animated object itself: no names).
  const std::vector<std::vector<std::string>>& Paths() const { return paths_; }
  const std::vector<std::string>& PathTexts() const { return pathTexts_; }

  // Index of the parameter or state named so; -1 when there is none.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

 private:
  friend class AnimatorControllerBuilder;
  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<int> anyTransitions_;
  int defaultState_ = 0;
  std::vector<std::vector<std::string>> paths_;
  std::vector<std::string> pathTexts_;
};

class AnimatorControllerBuilder {
 public:
  class StateBuilder {
   public:
    StateBuilder& Speed(float speed);
    StateBuilder& Behaviour(std::shared_ptr<StateBehaviour> behaviour);

   private:
    friend class AnimatorControllerBuilder;
    AnimatorController::State state;
  };

  class TransitionBuilder {
   public:
    TransitionBuilder& WhenInt(std::string parameter, Compare compare, int value);
    TransitionBuilder& WhenFloat(std::string parameter, Compare compare, float value);
    TransitionBuilder& WhenBool(std::string parameter, bool value);
    TransitionBuilder& WhenTrigger(std::string parameter);
    // Fires only once the state's clip has played `normalizedTime` of its
    // length (1: at its end; 2: after two loops).
    TransitionBuilder& AtExitTime(float normalizedTime = 1);
    // An any-state transition may restart the state it leads to.
    TransitionBuilder& AllowSelf();

   private:
    friend class AnimatorControllerBuilder;
    struct Pending {
      std::string parameter;
      ParameterType expected;
      Compare compare;
      float value;
    };
    std::string from;  // empty: any state
    std::string to;
    std::vector<Pending> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;
  };

  explicit AnimatorControllerBuilder(std::string name);

  AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
  AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0);
  AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
  AnimatorControllerBuilder& Trigger(std::string name);

  // A state; the first one made is the default unless DefaultState says.
  StateBuilder& State(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
  AnimatorControllerBuilder& DefaultState(std::string name);
  TransitionBuilder& Transition(std::string from, std::string to);
  TransitionBuilder& AnyTransition(std::string to);

  // The finished controller. Names that do not resolve (a transition to an
  // unknown state, a condition on an unknown parameter or one of the wrong
  // type) are logged as errors naming the controller and the entry; the
  // entry is left out.
  std::shared_ptr<const AnimatorController> Build() const;

 private:
  std::string name_;
  std::vector<AnimatorController::Parameter> parameters_;
  std::deque<StateBuilder> states_;  // a deque: returned builders stay put
  std::deque<TransitionBuilder> transitions_;
  std::string defaultState_;
};

}  // namespace engine
