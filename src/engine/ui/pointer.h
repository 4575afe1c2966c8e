// Interfaces a component implements to hear about pointer presses on its
// element. A press goes to the front-most raycast target under the pointer
// and from there up the parents to the first object with a component that
// implements the interface; every such component on that object is told.
// Screen positions are pixels, origin top-left, y down.
//
// Drags: a pointer that goes down and then moves farther than
// kDragThreshold from where it went down starts a drag of the first object
// at or above the hit that has a DragHandler. From then on the press is
// over: its object hears the pointer's up at once and no click follows, so a
// tap that turns into a drag presses nothing.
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

// A pointer must move this far, in canvas units, before a press becomes a drag.
inline constexpr float kDragThreshold = 14;

// Dragged by a pointer (see the header comment).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // The pointer went down at `startPos` and has now moved past the threshold.
  virtual void OnBeginDrag(Vec2 startPos) = 0;
  // The pointer moved by `delta` pixels to `screenPos`; the first call
  // carries the whole way from the start.
  virtual void OnDrag(Vec2 screenPos, Vec2 delta) = 0;
  // The pointer went up; the drag is over.
  virtual void OnEndDrag(Vec2 screenPos) = 0;
};

// Turned by the mouse wheel over the element.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  // `amount` notches, positive when turned away from the user.
  virtual void OnScroll(Vec2 screenPos, float amount) = 0;
};

}  // namespace engine::ui
