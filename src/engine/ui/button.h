// A pressable element: its click actions run when a pointer goes down and up
// again on it (a release elsewhere cancels the press) while it is
// interactable. While held its target graphic is tinted darker; while not
// interactable it is tinted grey and half transparent, and presses on it are
// still caught (they do not fall through to what lies behind).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

// An ordered list of click actions. Actions added or all removed while the
// list runs take effect from the next run; the running one completes.
class ClickEvent {
 public:
  ClickEvent() = default;
  // A copied button starts with the same actions.
  ClickEvent(const ClickEvent& other) : listeners_(other.listeners_) {}
  ClickEvent& operator=(const ClickEvent&) = delete;

  void AddListener(std::function<void()> action);
  void RemoveAllListeners();
  // Runs every action in the order added.
  void Invoke();
  std::size_t ListenerCount() const;

 private:
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void()>> added_;  // during a run
  int running_ = 0;
  bool clearAfterRun_ = false;
};

class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other);
  Component* CloneTo(GameObject& target) const override;

  ClickEvent onClick;
  // Runs after onClick's actions on every click: the button's own feedback
  // (a sound, a pulse), which game code clearing onClick must not remove.
  ClickEvent onClicked;
  bool interactable = true;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  // The graphic tinted by the button's state: the one set, else the first
  // Graphic on the button's object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = Ref<Graphic>(graphic); }

  // A click by code (the input script's "click"): runs the actions when the
  // button is interactable, active, enabled and behind no shut PressGate;
  // false otherwise.
  bool Press();
  bool IsHeld() const { return held_ > 0; }

  void OnPointerDown(Vec2 screenPos) override;
  void OnPointerUp(Vec2 screenPos) override;
  void OnPointerClick(Vec2 screenPos) override;

 protected:
  void LateTick() override;
  void Deactivated() override;

 private:
  void UpdateTint() const;
  Ref<Graphic> target_;
  int held_ = 0;  // pointers down on it
};

}  // namespace engine::ui
