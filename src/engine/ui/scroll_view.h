// A vertical scroll area: a viewport element whose `content` child is longer
// than the viewport and moves up and down inside it. The viewport clips its
// content (a RectClip is added to it when it wakes) and takes presses only
// where it is seen.
//
// Moving it: a drag anywhere on the viewport or its content (a press on a
// button in the content that turns into a drag presses nothing, see
// pointer.h), then it coasts on with the drag's speed and slows down; the
// mouse wheel gives it a push of `wheelStep` per notch, with the same
// slowing. It never goes past either end of the content.
//
// The content is kept anchored to the viewport's top edge, stretched to its
// width: `Position()` is how far it has moved up, 0 at the top and
// `Range()` at the bottom. Its height is whatever its owner gives it.
// Scrolling allocates nothing.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;

class ScrollView : public Component, public DragHandler, public ScrollHandler {
 public:
  ScrollView() = default;
  ScrollView(const ScrollView&) = default;
  Component* CloneTo(GameObject& target) const override;

  RectTransform* content = nullptr;  // a child of the viewport
  // Share of its speed the content keeps after one second of coasting.
  float decelerationRate = 0.135f;
  // Canvas units one notch of the wheel moves the content, in all.
  float wheelStep = 160;

  // How far the content has moved up, 0 … Range().
  float Position() const;
  // Moves the content to `position` (clamped) and stops it.
  void SetPosition(float position);
  // The content's height beyond the viewport's, never below 0.
  float Range() const;
  // Canvas units per second the content is moving up (negative: down).
  float Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(Vec2 startPos) override;
  void OnDrag(Vec2 screenPos, Vec2 delta) override;
  void OnEndDrag(Vec2 screenPos) override;
  void OnScroll(Vec2 screenPos, float amount) override;

 protected:
  void Wake() override;
  void Tick() override;
  void Deactivated() override;

 private:
  // Anchors the content to the top (once) and clamps `position` to the range.
  void Put(float position);
  float Scale() const;  // screen pixels per canvas unit

  float velocity_ = 0;
  float draggedThisFrame_ = 0;  // canvas units, since the last Tick
  bool dragging_ = false;
};

}  // namespace engine::ui
