// Interfaces a component implements to hear about pointer presses on its
// element. A press goes to the front-most raycast target under the pointer
// and from there up the parents to the first object with a component that
// implements the interface; every such component on that object is told.
// Screen positions are pixels, origin top-left, y down.
#pragma once

#include "engine/math.h"

namespace engine::ui {

// A finger or the mouse went down on the element.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(Vec2 screenPos) = 0;
};

// The pointer that went down on this element went up (anywhere).
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(Vec2 screenPos) = 0;
};

// The pointer went down and up again on this same element: a click (as
// phones do it, a press dragged off the element and released is no click).
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(Vec2 screenPos) = 0;
};

}  // namespace engine::ui
