/*
 * Runs a state machine over shared controller data and writes the current clip's values into the
 * object tree. Update drives it: it binds paths to objects, then either enters the default state
 * or advances the time, takes at most one transition and calls Apply. Behaviours called on the way
 * can swap the controller or switch the object off, so Update checks for both before it goes on.
 * The data is tied together by index: values_ follows the controller's parameters and targets_ its
 * paths, so both are renewed through Reset when the controller changes.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Ten steps of 0.1 s reach the end of a one-second clip.
constexpr double kTimeSlack = 1e-6;

bool Compared(float value, Compare compare, float threshold) {
  switch (compare) {
    case Compare::Equals: return value == threshold;
    case Compare::NotEquals: return value != threshold;
    case Compare::Greater: return value > threshold;
    case Compare::Less: return value < threshold;
  }
  return false;
}

GameObject* ChildNamed(GameObject& parent, const std::string& name) {
  for (Transform* child : parent.GetTransform().Children())
    if (!child->Object().IsBeingDestroyed() && child->Object().Name() == name) return &child->Object();
  return nullptr;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
  ResetValues();
}

// Only the settings and the controller are copied. State, time and bound targets start afresh,
// since the source's targets lie in the source's own tree, and parameters start at their defaults,
// not at the source's current values.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), unscaledTime(other.unscaledTime), controller_(other.controller_) {
  ResetValues();
}

Component* Animator::CloneTo(GameObject& target) const { return &target.AddComponent<Animator>(*this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Reset();
}

// ---------------------------------------------------------------- life

void Animator::Wake() {
  system_ = GetWorld().GetSystem<AnimatorSystem>();
  if (!system_) {
    log::Error("Animator on \"" + Object().Name() +
               "\": the world has no AnimatorSystem, so it never plays; add one at start-up");
    return;
  }
  system_->Register(*this);
}

// Parameter values set before activation are lost here, because Reset puts the defaults back.
void Animator::Activated() { Reset(); }

void Animator::Destroyed() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

// Clearing bound_ makes the next Update search the tree again, and fresh_ makes it enter the
// default state. State -1 means that no state has been entered, which ExitState and the queries
// test for.
void Animator::Reset() {
  fresh_ = true;
  state_ = -1;
  time_ = 0;
  bound_ = false;
  ResetValues();
}

// Keeps values_ the same size and order as the controller's parameters, so an index from
// FindParameter is valid in both.
void Animator::ResetValues() {
  if (!controller_) {
    values_.clear();
    return;
  }
  const auto& params = controller_->Parameters();
  values_.resize(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) values_[i] = {params[i].defaultInt, params[i].defaultFloat};
}

// Walks each path one child name at a time from this object; the empty path has no names and so
// ends at the object itself. This happens once per activation, so a child added or renamed later
// is not looked up until the next Reset.
void Animator::Bind() {
  bound_ = true;
  const auto& paths = controller_->Paths();
  targets_.resize(paths.size());
  for (std::size_t p = 0; p < paths.size(); ++p) {
    GameObject* o = &Object();
    for (const std::string& name : paths[p]) {
      o = ChildNamed(*o, name);
      if (!o) break;
    }
    Target& t = targets_[p];
    if (!o) {
      log::Warning("Animator on \"" + Object().Name() + "\": controller \"" + controller_->Name() + "\" animates \"" +
                   controller_->PathTexts()[p] + "\", which is not among its children; those tracks are skipped");
      // The entry may still hold a target from an earlier binding, so it is cleared; Apply passes
      // over targets without an object.
      t = {};
      continue;
    }
    // Components that the object lacks are stored all the same, as Apply tests each one before
    // writing to it.
    t.object = o;
    t.renderer = o->GetComponent<SpriteRenderer>();
    t.graphic = o->GetComponent<ui::Graphic>();
    t.image = o->GetComponent<ui::Image>();
  }
}

// ---------------------------------------------------------------- parameters

int Animator::Lookup(std::string_view name, ParameterType type, const char* operation) const {
  const int p = controller_ ? controller_->FindParameter(name) : -1;
  if (p >= 0 && controller_->Parameters()[static_cast<std::size_t>(p)].type == type) return p;
  log::Warning("Animator on \"" + Object().Name() + "\": " + operation +
               " of parameter \"" + std::string(name) + "\", which its controller does not have with that type");
  return -1;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Lookup(name, ParameterType::Int, "SetInteger"); p >= 0) values_[static_cast<std::size_t>(p)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int p = Lookup(name, ParameterType::Int, "GetInteger");
  return p >= 0 ? values_[static_cast<std::size_t>(p)].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Lookup(name, ParameterType::Float, "SetFloat"); p >= 0) values_[static_cast<std::size_t>(p)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int p = Lookup(name, ParameterType::Float, "GetFloat");
  return p >= 0 ? values_[static_cast<std::size_t>(p)].f : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Lookup(name, ParameterType::Bool, "SetBool"); p >= 0) values_[static_cast<std::size_t>(p)].i = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int p = Lookup(name, ParameterType::Bool, "GetBool");
  return p >= 0 && values_[static_cast<std::size_t>(p)].i != 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (int p = Lookup(name, ParameterType::Trigger, "SetTrigger"); p >= 0) values_[static_cast<std::size_t>(p)].i = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int p = Lookup(name, ParameterType::Trigger, "ResetTrigger"); p >= 0)
    values_[static_cast<std::size_t>(p)].i = 0;
}

// ---------------------------------------------------------------- states

const std::string& Animator::CurrentStateName() const {
  // The function returns a reference, so the empty name must outlive the call.
  static const std::string none;
  return controller_ && state_ >= 0 ? controller_->States()[static_cast<std::size_t>(state_)].name : none;
}

// The state test keeps an empty name from matching before the first state is entered, when
// CurrentStateName() is empty too.
bool Animator::IsInState(std::string_view name) const { return state_ >= 0 && CurrentStateName() == name; }

// Not wrapped for loops: 5 s into a 2 s clip gives 2.5. Without a clip length the result goes from
// 0 to 1 and no further.
float Animator::NormalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  const auto& clip = controller_->States()[static_cast<std::size_t>(state_)].clip;
  const float length = clip ? clip->Length() : 0;
  // An empty state has no clip to wait for: it is over once time has passed.
  if (length <= 0) return time_ > 0 ? 1.0f : 0.0f;
  return static_cast<float>(time_ / length);
}

void Animator::Play(std::string_view state) {
  const int s = controller_ ? controller_->FindState(state) : -1;
  if (s < 0) {
    log::Warning("Animator on \"" + Object().Name() + "\": Play of state \"" + std::string(state) +
                 "\", which its controller does not have");
    return;
  }
  // Otherwise the next Update would enter the default state over the one chosen here. Before the
  // first update there is no state to leave, and ExitState returns at once.
  fresh_ = false;
  ExitState();
  EnterState(s);
}

// State and time are set before the behaviours run, so they already see the new state at time 0.
// The local shared pointer keeps the list being walked alive if a behaviour replaces the
// controller.
void Animator::EnterState(int state) {
  state_ = state;
  time_ = 0;
  // Copied: a behaviour may change the controller.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  for (const auto& b : keep->States()[static_cast<std::size_t>(state)].behaviours) b->OnStateEnter(*this);
}

// state_ still names the state being left while its behaviours run.
void Animator::ExitState() {
  if (state_ < 0) return;
  const std::shared_ptr<const AnimatorController> keep = controller_;
  for (const auto& b : keep->States()[static_cast<std::size_t>(state_)].behaviours) b->OnStateExit(*this);
}

// All conditions must hold; a transition with neither conditions nor an exit time holds at once.
// The slack lets a normalized time of 0.9999999 count as an exit time of 1.
bool Animator::Holds(const AnimatorController::Transition& t) const {
  if (t.hasExitTime && NormalizedTime() + kTimeSlack < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const ParameterType type = controller_->Parameters()[static_cast<std::size_t>(c.parameter)].type;
    const float value = type == ParameterType::Float ? v.f : static_cast<float>(v.i);
    if (type == ParameterType::Bool || type == ParameterType::Trigger) {
      // Flags are compared as set or not set, without regard to c.compare.
      if ((v.i != 0) != (c.threshold != 0)) return false;
    } else if (!Compared(value, c.compare, c.threshold)) {
      return false;
    }
  }
  return true;
}

int Animator::FindTransition() const {
  const auto& all = controller_->Transitions();
  for (int i : controller_->AnyStateTransitions()) {
    const auto& t = all[static_cast<std::size_t>(i)];
    // Without this test, a lasting condition such as an integer that stays at 1 would enter the
    // same state again at every update. A state's own transitions, below, have no such test and
    // may lead back to it.
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (Holds(t)) return i;
  }
  for (int i : controller_->States()[static_cast<std::size_t>(state_)].transitions)
    if (Holds(all[static_cast<std::size_t>(i)])) return i;
  return -1;
}

// ---------------------------------------------------------------- update

void Animator::Update(float dt) {
  if (!controller_ || controller_->States().empty()) return;
  // Bound at the first update after (re)activation, when the whole tree is built.
  if (!bound_) Bind();
  if (fresh_) {
    fresh_ = false;
    EnterState(controller_->DefaultState());
    // A behaviour that called SetController has left state_ at -1 and fresh_ true, and Apply would
    // then index with -1.
    if (IsActiveAndEnabled() && !fresh_) Apply();
    return;
  }
  if (state_ < 0) return;
  // A step of 0.02 s at animator speed 2 and state speed 0.5 adds 0.02 s.
  time_ += static_cast<double>(dt) * speed * controller_->States()[static_cast<std::size_t>(state_)].speed;
  const int fired = FindTransition();
  if (fired >= 0) {
    const auto& t = controller_->Transitions()[static_cast<std::size_t>(fired)];
    // Triggers are cleared before any behaviour runs, so one that a behaviour sets again stays set
    // for a later update.
    for (const auto& c : t.conditions)
      if (controller_->Parameters()[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger)
        values_[static_cast<std::size_t>(c.parameter)].i = 0;
    // Copied because `t` lies in the controller, which an exit behaviour may replace and so free.
    const int to = t.to;
    ExitState();
    // After a reset, `to` would be an index into the former controller, so the entry is dropped.
    if (!IsActiveAndEnabled() || fresh_) return;
    EnterState(to);
    if (!IsActiveAndEnabled() || fresh_) return;
  }
  Apply();
}

// Needs a valid state_ and bound targets. Tracks are written in the order they were added, so the
// later of two tracks on one property wins.
void Animator::Apply() {
  const auto& state = controller_->States()[static_cast<std::size_t>(state_)];
  if (!state.clip) return;
  const AnimationClip& clip = *state.clip;
  const double length = clip.Length();
  float at = 0;
  // At 5 s a 2 s clip is sampled at 1 s when it loops and at 2 s when it does not. A loop at
  // exactly 2 s is back at 0. The length test also keeps fmod from dividing by zero.
  if (length > 0) at = static_cast<float>(clip.Loop() ? std::fmod(time_, length) : std::min(time_, length));
  const auto& tracks = clip.Tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const Target& target = targets_[static_cast<std::size_t>(state.trackPaths[i])];
    // The object may have gone since Bind, so it is fetched through its Ref at each update.
    GameObject* o = target.object.Get();
    if (!o) continue;
    float v[4] = {};
    const Sprite* sprite = nullptr;
    AnimationClip::Sample(tracks[i], at, v, &sprite);
    Transform& t = o->GetTransform();
    switch (tracks[i].property) {
      case AnimatedProperty::LocalPosition: t.SetLocalPosition({v[0], v[1], v[2]}); break;
      case AnimatedProperty::LocalRotation: t.SetLocalRotation(v[0]); break;
      case AnimatedProperty::LocalScale: t.SetLocalScale({v[0], v[1], v[2]}); break;
      case AnimatedProperty::Color:
        if (SpriteRenderer* r = target.renderer.Get())
          r->color = {v[0], v[1], v[2], v[3]};
        else if (ui::Graphic* g = target.graphic.Get())
          g->color = {v[0], v[1], v[2], v[3]};
        break;
      // A graphic that is not an Image takes colour tracks but no sprite.
      case AnimatedProperty::Sprite:
        if (SpriteRenderer* r = target.renderer.Get())
          r->sprite = sprite;
        else if (ui::Image* img = target.image.Get())
          img->sprite = sprite;
        break;
      case AnimatedProperty::Active: {
        const bool on = v[0] > 0.5f;
        // SetActive is called on a change only, not at every update of a held key.
        if (o->ActiveSelf() == on) break;
        o->SetActive(on);
        // Hiding its own object (or a parent) ends this animator's update.
        if (!IsActiveAndEnabled()) return;
        break;
      }
    }
  }
}

}  // namespace engine
