// Escape on a desktop keyboard and the phone's Back key ask the interface to
// go back one step. Each press is offered, in the interface phase of its
// frame, to the BackHandlers of the active objects, front-most first (the
// draw order reversed: a later root or canvas before an earlier one, a later
// sibling before an earlier one, a child before its parent), until one
// answers that it used the press. When none does, nothing happens; a desktop
// window closes with its own button, never with Escape.
//
// A scene hooks in by putting a handler on the object whose going back it
// knows: a panel closes itself while it is open and passes otherwise, a
// run's HUD pauses. A frame with both keys down counts one press.
#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace engine::ui {

class BackHandler : public Component {
 public:
  BackHandler() = default;
  explicit BackHandler(std::function<bool()> action) : onBack(std::move(action)) {}
  BackHandler(const BackHandler&) = default;
  Component* CloneTo(GameObject& target) const override;

  // Answers true when it used the press; false lets the handlers behind it try.
  std::function<bool()> onBack;

  // Offers one press to the active, enabled handlers of `world`; answers
  // whether one used it.
  static bool Offer(const World& world);
};

}  // namespace engine::ui
