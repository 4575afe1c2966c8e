/*
 * Collects a state machine by name and turns it into a controller linked by indices. The builder
 * calls only record what they are given, so a transition may name states and parameters declared
 * after it. Build then resolves everything in a fixed order: parameters and states first, then the
 * transitions that refer to them, and last the paths of the clips in the states that were kept.
 * Entries that fail are logged and left out before they get an index, so the stored indices have
 * no gaps.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace engine {
namespace {

const char* TypeName(ParameterType t) {
  switch (t) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "integer";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}

// Empty parts are dropped: "Arm//Fist/" gives Arm and Fist, and "" gives no names. After the last
// part, start is past the end, which ends the loop.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

// Build also calls this on the half-filled controller to detect duplicates.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- builder

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Speed(float speed) {
  state.speed = speed;
  return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Behaviour(
    std::shared_ptr<StateBehaviour> behaviour) {
  // A null behaviour is dropped here because the animator calls each one without a test. The
  // object is shared by all animators of the controller, so it should tell them apart by the
  // Animator it is passed.
  if (behaviour) state.behaviours.push_back(std::move(behaviour));
  return *this;
}

using TB = AnimatorControllerBuilder::TransitionBuilder;

// The number is kept as a float, as are all thresholds; whole numbers up to 16777216 are exact in
// it.
TB& TB::WhenInt(std::string parameter, Compare compare, int value) {
  conditions.push_back({std::move(parameter), ParameterType::Int, compare, static_cast<float>(value)});
  return *this;
}

TB& TB::WhenFloat(std::string parameter, Compare compare, float value) {
  conditions.push_back({std::move(parameter), ParameterType::Float, compare, value});
  return *this;
}

TB& TB::WhenBool(std::string parameter, bool value) {
  conditions.push_back({std::move(parameter), ParameterType::Bool, Compare::Equals, value ? 1.0f : 0.0f});
  return *this;
}

TB& TB::WhenTrigger(std::string parameter) {
  conditions.push_back({std::move(parameter), ParameterType::Trigger, Compare::Equals, 1.0f});
  return *this;
}

// An exit time of 0 or less has come as soon as the state is entered.
TB& TB::AtExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = std::max(0.0f, normalizedTime);
  return *this;
}

// Read only for transitions from any state.
TB& TB::AllowSelf() {
  canTransitionToSelf = true;
  return *this;
}

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : name_(std::move(name)) {}

// The last two values are the float and the integer default; each type fills the one it uses and
// leaves the other 0.
AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int defaultValue) {
  parameters_.push_back({std::move(name), ParameterType::Int, 0, defaultValue});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float defaultValue) {
  parameters_.push_back({std::move(name), ParameterType::Float, defaultValue, 0});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
  parameters_.push_back({std::move(name), ParameterType::Bool, 0, defaultValue ? 1 : 0});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
  parameters_.push_back({std::move(name), ParameterType::Trigger, 0, 0});
  return *this;
}

// The returned reference stays valid while more states are added, because a deque does not move
// its elements when it grows at the end.
AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::State(std::string name,
                                                                          std::shared_ptr<const AnimationClip> clip) {
  states_.emplace_back();
  states_.back().state.name = std::move(name);
  states_.back().state.clip = std::move(clip);
  return states_.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string name) {
  defaultState_ = std::move(name);
  return *this;
}

TB& AnimatorControllerBuilder::Transition(std::string from, std::string to) {
  transitions_.emplace_back();
  transitions_.back().from = std::move(from);
  transitions_.back().to = std::move(to);
  return transitions_.back();
}

// `from` stays empty, which marks the transition as one from any state; Transition with an empty
// `from` does the same.
TB& AnimatorControllerBuilder::AnyTransition(std::string to) {
  transitions_.emplace_back();
  transitions_.back().to = std::move(to);
  return transitions_.back();
}

// Copies out of the builder, so it can be extended and built again without changing earlier
// controllers. Clips and behaviours are shared between the results, not copied.
std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() const {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name_;
  const std::string where = "Animator controller \"" + name_ + "\"";
  for (const auto& p : parameters_) {
    if (c->FindParameter(p.name) >= 0) {
      log::Error(where + ": parameter \"" + p.name + "\" is declared twice; the first one is kept");
      continue;
    }
    c->parameters_.push_back(p);
  }
  for (const StateBuilder& s : states_) {
    if (c->FindState(s.state.name) >= 0) {
      log::Error(where + ": state \"" + s.state.name + "\" is declared twice; the first one is kept");
      continue;
    }
    c->states_.push_back(s.state);
  }
  if (c->states_.empty()) log::Error(where + ": has no states; its animators do nothing");
  if (!defaultState_.empty()) {
    const int d = c->FindState(defaultState_);
    // defaultState_ keeps its initial 0, the first state that was kept.
    if (d < 0)
      log::Error(where + ": default state \"" + defaultState_ + "\" does not exist; the first state is the default");
    else
      c->defaultState_ = d;
  }

  for (const TransitionBuilder& t : transitions_) {
    const std::string label = where + ": transition " + (t.from.empty() ? "(any state)" : t.from) + " -> " + t.to;
    AnimatorController::Transition out;
    out.from = t.from.empty() ? -1 : c->FindState(t.from);
    out.to = c->FindState(t.to);
    // An `out.from` of -1 means either any state or a failed search, so the text of `from` has to
    // tell them apart.
    if ((!t.from.empty() && out.from < 0) || out.to < 0) {
      log::Error(label + ": no state \"" + (out.to < 0 ? t.to : t.from) + "\"; the transition is left out");
      continue;
    }
    bool ok = true;
    // One bad condition drops the whole transition: without that condition it would fire more
    // readily than was asked for.
    for (const auto& cond : t.conditions) {
      const int p = c->FindParameter(cond.parameter);
      if (p < 0 || c->parameters_[static_cast<std::size_t>(p)].type != cond.expected) {
        log::Error(label + ": no " + TypeName(cond.expected) + " parameter \"" + cond.parameter +
                   "\"; the transition is left out");
        ok = false;
        break;
      }
      out.conditions.push_back({p, cond.compare, cond.value});
    }
    if (!ok) continue;
    out.hasExitTime = t.hasExitTime;
    out.exitTime = t.exitTime;
    out.canTransitionToSelf = t.canTransitionToSelf;
    const int index = static_cast<int>(c->transitions_.size());
    c->transitions_.push_back(std::move(out));
    // `out` has been moved from, so the stored copy is read. Each list receives its indices in
    // declaration order, which is the order in which the animator tries them.
    if (c->transitions_.back().from < 0)
      c->anyTransitions_.push_back(index);
    else
      c->states_[static_cast<std::size_t>(c->transitions_.back().from)].transitions.push_back(index);
  }

  // Every animator binds each distinct path once.
  for (auto& s : c->states_) {
    if (!s.clip) continue;
    for (const auto& track : s.clip->Tracks()) {
      // Paths are compared as text, so "Arm" and "Arm/" get an entry each, although both lead to
      // the same child.
      auto it = std::find(c->pathTexts_.begin(), c->pathTexts_.end(), track.path);
      if (it == c->pathTexts_.end()) {
        c->pathTexts_.push_back(track.path);
        c->paths_.push_back(SplitPath(track.path));
        // push_back may have moved the vector's storage, so the iterator is taken anew.
        it = c->pathTexts_.end() - 1;
      }
      // Tracks on "", "Arm" and "" give 0, 1, 0. Apply reads this list by track number, so a clip
      // must gain no tracks after Build.
      s.trackPaths.push_back(static_cast<int>(it - c->pathTexts_.begin()));
    }
  }
  return c;
}

}  // namespace engine
