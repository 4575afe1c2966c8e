// A behaviour attached to a state of an animator controller, called when an
// animator enters or leaves that state (the game's BE_ components derive from
// it). One behaviour object serves every animator that shares the controller,
// so it keeps no state of one animator: what it needs comes through the
// Animator it is called with.
#pragma once

namespace engine {

class Animator;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  // After the state became the animator's current state, before its clip's
  // first frame is applied.
  virtual void OnStateEnter(Animator& /*animator*/) {}
  // When a transition leaves the state (or the animator jumps elsewhere),
  // before the next state is entered.
  virtual void OnStateExit(Animator& /*animator*/) {}
};

}  // namespace engine
