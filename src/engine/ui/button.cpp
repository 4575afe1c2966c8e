/*
 * Turns pointer events into click actions and a tint. Down and up events keep a count of held
 * pointers, from which UpdateTint picks the look; LateTick repeats that, so a change to
 * interactable shows without an event. OnPointerClick and Press both run onClick, then onClicked.
 */
#include "engine/ui/button.h"

#include <utility>

#include "engine/scene/game_object.h"
#include "engine/ui/press_gate.h"

namespace engine::ui {

void ClickEvent::AddListener(std::function<void()> action) {
  if (!action) return;
  (running_ > 0 ? added_ : listeners_).push_back(std::move(action));
}

void ClickEvent::RemoveAllListeners() {
  if (running_ > 0) {
    // Actions already waiting go too, but ones added after this call survive: Invoke clears
    // listeners_ before it appends added_.
    clearAfterRun_ = true;
    added_.clear();
    return;
  }
  listeners_.clear();
  added_.clear();
}

void ClickEvent::Invoke() {
  ++running_;
  // The vector does not change while it runs (changes wait in added_ and
  // clearAfterRun_), so the running action stays valid.
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n; ++i) listeners_[i]();
  // A nested Invoke leaves the changes to the outermost run: running_ drops from 2 to 1 and it
  // returns here.
  if (--running_ > 0) return;
  if (clearAfterRun_) {
    listeners_.clear();
    clearAfterRun_ = false;
  }
  for (auto& a : added_) listeners_.push_back(std::move(a));
  added_.clear();
}

std::size_t ClickEvent::ListenerCount() const {
  return (clearAfterRun_ ? 0 : listeners_.size()) + added_.size();
}

// target_ and held_ are left out: the copy starts unheld and tints its own object's graphic until
// another is set.
Button::Button(const Button& other)
    : Component(other), onClick(other.onClick), onClicked(other.onClicked), interactable(other.interactable), pressedTint(other.pressedTint),
      disabledTint(other.disabledTint) {}

Component* Button::CloneTo(GameObject& target) const { return &target.AddComponent<Button>(*this); }

Graphic* Button::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return Object().GetComponent<Graphic>();
}

bool Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // A click by code obeys the same gates as a finger.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (const auto* gate = t->Object().GetComponent<PressGate>(); gate && gate->Enabled() && !gate->IsOpen())
      return false;
  onClick.Invoke();
  onClicked.Invoke();
  return true;
}

void Button::OnPointerDown(Vec2) {
  ++held_;
  UpdateTint();
}

void Button::OnPointerUp(Vec2) {
  // Deactivated may have zeroed the count while a pointer was down, so a late up must not make it
  // negative.
  if (held_ > 0) --held_;
  UpdateTint();
}

void Button::OnPointerClick(Vec2) {
  if (!interactable) return;
  onClick.Invoke();
  onClicked.Invoke();
}

void Button::LateTick() { UpdateTint(); }

void Button::Deactivated() {
  held_ = 0;
  UpdateTint();
}

void Button::UpdateTint() const {
  Graphic* g = TargetGraphic();
  if (!g) return;
  g->stateTint = !interactable ? disabledTint : held_ > 0 ? pressedTint : Color::White();
}

}  // namespace engine::ui
