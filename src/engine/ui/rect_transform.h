// The rectangle of an interface element, placed relative to its parent's
// rectangle. Units are canvas units (the 720x1280 reference is scaled to the
// screen by the Canvas); y grows upwards, as in the world.
//
//   anchor box  = parent rect min + anchorMin … anchorMax × parent size
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + pivot × anchor box size + anchoredPosition
//
// The pivot point is the element's origin: its Transform's local position is
// kept equal to it, so the transform's rotation and scale (tweens, fitters)
// turn and grow the element about its pivot. The anchored position is the
// truth: when the parent's rectangle changes, the element follows its
// anchors. A local position written directly (Transform::SetLocalPosition,
// SetParent keeping the world place) is taken over, measured from the present
// parent's anchors, the next time the element is read or laid out.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;
  Component* CloneTo(GameObject& target) const override;

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const;
  Vec2 SizeDelta() const { return sizeDelta_; }

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Sets sizeDelta so that the size becomes `size` under the present anchors
  // and parent.
  void SetSize(Vec2 size);
  // Fills the parent: anchors 0 … 1, no size delta, no offset.
  void Stretch();
  // Fixed-size element at anchor point `anchor` of the parent, its pivot
  // there too, offset by `position`.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);

  // The size in own units (before this element's scale).
  Vec2 Size() const;
  // The rectangle in own units, relative to the pivot point.
  Rect LocalRect() const;
  // The parent's LocalRect, or an empty rect at the origin for an element
  // whose parent is no interface element (the canvas itself).
  Rect ParentRect() const;

  // Element-to-canvas transform (the chain of local transforms up to, not
  // including, the canvas object). Identity without a canvas.
  Affine2D ToCanvas() const;
  // Bounding rectangle in canvas units and in screen pixels (y down).
  Rect CanvasRect() const;
  Rect ScreenRect() const;
  // True when the screen point lies on the element's (possibly turned) rect.
  bool ContainsScreenPoint(Vec2 screen) const;
  // The nearest Canvas at or above this element; null outside any canvas.
  Canvas* GetCanvas() const;

  // Writes the pivot point to the local position, after taking over any
  // direct write (see the header comment). Layout passes call it top-down.
  void Apply();
  // Takes over a direct write of the local position now, against the
  // present parent; the canvas does so for every element before it resizes
  // anything, so a write is measured against the rect it was made in.
  void Adopt();

 private:
  Vec2 Adopted() const;  // anchoredPosition_ with a pending direct write
  Vec2 AnchorReference(const Rect& parent) const;  // the pivot point at anchoredPosition 0
  Vec2 PivotPointIn(const Rect& parent) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec2 written_{};  // local position last written by Apply
};

// The RectTransform of `object`, added when missing.
RectTransform& RectOf(GameObject& object);

// A new interface element: an object under `parent` with a RectTransform.
GameObject& CreateElement(World& world, std::string name, Transform* parent);
// A new element of fixed `size` placed at anchor point `anchor` of the
// parent, its pivot there too, offset by `position` (RectTransform::Place).
GameObject& CreateElement(World& world, std::string name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size);

}  // namespace engine::ui
