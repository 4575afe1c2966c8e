// Plays an animator controller on its object: keeps the parameter values and
// the current state, fires transitions, calls state behaviours and applies the
// current state's clip to the object and its children. Run by the
// AnimatorSystem in the World's Animate phase (after sequences, before
// LateTick).
//
// Each update: the first update after the object became active enters the
// default state and applies its first frame; every later one advances the
// state's time by the step times the animator's and the state's speed, fires
// at most one transition (see animator_controller.h) and applies the clip at
// the state's time. Entering a state calls its behaviours' OnStateEnter,
// leaving it their OnStateExit, each once per visit.
//
// (Re)activation resets the animator: default state, parameters at their
// defaults. Many animators share one controller; an Animator holds only its
// values and its bound targets.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

class AnimatorSystem;
class SpriteRenderer;
namespace ui {
class Graphic;
class Image;
}  // namespace ui

class Animator : public Component {
 public:
  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
  Animator(const Animator& other);
  Component* CloneTo(GameObject& target) const override;

  float speed = 1;            // times every state's speed
  bool unscaledTime = false;  // runs on unscaled time (goes on at time scale 0)

  // Replaces the controller; the animator starts over at its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  // Parameter values by name. An unknown name, or a parameter of another
  // type, is logged as a warning naming the object; a read then gives 0.
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Sets a trigger; it stays set until a transition that tests it fires.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // The current state's name ("" before the first update).
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const;
  // Share of the current state's clip played (1 at its end; grows past 1 as
  // a looping clip goes round).
  float NormalizedTime() const;
  // Leaves the current state for `state` now (exit and enter behaviours
  // run); its clip is applied at the next update. Unknown names are logged.
  void Play(std::string_view state);

 protected:
  void Wake() override;
  void Activated() override;
  void Destroyed() override;

 private:
  friend class AnimatorSystem;
  struct Value {
    int i = 0;
    float f = 0;
  };
  // One distinct path of the controller, bound to this object's tree.
  struct Target {
    Ref<GameObject> object;
    Ref<SpriteRenderer> renderer;
    Ref<ui::Graphic> graphic;
    Ref<ui::Image> image;
  };

  void Update(float dt);
  void Reset();
  void ResetValues();
  void Bind();
  void EnterState(int state);
  void ExitState();
  // The transition that fires now, or -1.
  int FindTransition() const;
  bool Holds(const AnimatorController::Transition& t) const;
  void Apply();
  // The parameter `name` of type `type`, or -1 (logged).
  int Lookup(std::string_view name, ParameterType type, const char* operation) const;

  std::shared_ptr<const AnimatorController> controller_;
  AnimatorSystem* system_ = nullptr;
  std::vector<Value> values_;
  std::vector<Target> targets_;
  int state_ = -1;
  double time_ = 0;    // seconds into the state, at the state's speed
  bool fresh_ = true;  // the next update enters the default state
  bool bound_ = false; // targets_ found for this activation
};

}  // namespace engine
