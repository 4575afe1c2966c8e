/*
 * Computes an element's rectangle from its anchors, pivot and size delta, and writes the resulting
 * pivot point into the Transform's local position. written_ remembers the last position accounted
 * for, so a differing Transform shows that other code moved the element, and Adopted() turns that
 * move into an anchored position. Setters take up such a move before changing anchors or pivot,
 * then call Apply(). Sizes are worked out on request up the parent chain, while positions change
 * only when Apply() runs on the element itself.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

Component* RectTransform::CloneTo(GameObject& target) const { return &target.AddComponent<RectTransform>(*this); }

// Example: in a parent 200 by 100 with a centred pivot, anchors at (0, 0) refer to (-100, -50); a
// Transform moved to (-70, -50) reads as (30, 0).
Vec2 RectTransform::Adopted() const {
  const Vec2 local = GetTransform().LocalPosition().xy();
  if (local == written_) return anchoredPosition_;
  // Measured from the present parent, so a re-parent that kept the world
  // place (SetParent(parent, true)) keeps the element where it was.
  return local - AnchorReference(ParentRect());
}

Vec2 RectTransform::AnchoredPosition() const { return Adopted(); }

void RectTransform::SetAnchorMin(Vec2 v) {
  // The order matters here and in the setters below: the move is measured with the old anchors,
  // then marked as seen, and only then do the anchors change. Otherwise Apply() would measure the
  // old place against the new anchors and the anchored position would be wrong.
  anchoredPosition_ = Adopted();
  written_ = GetTransform().LocalPosition().xy();
  anchorMin_ = v;
  Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  anchoredPosition_ = Adopted();
  written_ = GetTransform().LocalPosition().xy();
  anchorMax_ = v;
  Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchoredPosition_ = Adopted();
  written_ = GetTransform().LocalPosition().xy();
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}

void RectTransform::SetPivot(Vec2 v) {
  anchoredPosition_ = Adopted();
  written_ = GetTransform().LocalPosition().xy();
  pivot_ = v;
  Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  written_ = GetTransform().LocalPosition().xy();  // this value replaces a direct write
  Apply();
}

// The size plays no part in the anchor reference, so Apply() can take up a direct move by itself.
void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  Apply();
}

void RectTransform::SetSize(Vec2 size) {
  const Rect parent = ParentRect();
  // The inverse of Size(): anchors spanning a parent 200 wide and a wanted width of 150 give a
  // delta of -50. The delta is what is kept, so a stretched element still follows later changes of
  // its parent's size.
  sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parent.width,
                size.y - (anchorMax_.y - anchorMin_.y) * parent.height};
  Apply();
}

// Leaves the pivot alone. A direct move is dropped on purpose, as the position is replaced too.
void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  SetAnchoredPosition({0, 0});
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  // Anchors and pivot coincide, so (1, 1) with position (-10, -10) puts the top-right corner 10
  // units inside the parent's.
  anchorMin_ = anchorMax_ = pivot_ = anchor;
  sizeDelta_ = size;
  SetAnchoredPosition(position);
}

Vec2 RectTransform::Size() const {
  const Rect parent = ParentRect();
  return {(anchorMax_.x - anchorMin_.x) * parent.width + sizeDelta_.x,
          (anchorMax_.y - anchorMin_.y) * parent.height + sizeDelta_.y};
}

Rect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  // The origin is the pivot: 100 by 40 with a centred pivot starts at (-50, -20).
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Without a parent RectTransform the rectangle is empty, so anchors add nothing and the size is
// just the delta.
Rect RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  if (!parent) return {};
  const auto* rect = parent->Object().GetComponent<RectTransform>();
  return rect ? rect->LocalRect() : Rect{};
}

// The pivot's share of the way across the anchor box: anchors 0 to 1 in a parent from -100 to 100
// with pivot 0.25 give -50.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  const Vec2 boxMin{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
  const Vec2 boxSize{(anchorMax_.x - anchorMin_.x) * parent.width, (anchorMax_.y - anchorMin_.y) * parent.height};
  return {boxMin.x + pivot_.x * boxSize.x, boxMin.y + pivot_.y * boxSize.y};
}

Vec2 RectTransform::PivotPointIn(const Rect& parent) const { return AnchorReference(parent) + anchoredPosition_; }

void RectTransform::Adopt() {
  anchoredPosition_ = Adopted();
  written_ = GetTransform().LocalPosition().xy();
}

void RectTransform::Apply() {
  Transform& t = GetTransform();
  const Vec3 local = t.LocalPosition();
  // Must come before the write below, which would overwrite a direct move. Depth is kept, as only
  // x and y are laid out.
  anchoredPosition_ = Adopted();
  const Vec2 p = PivotPointIn(ParentRect());
  t.SetLocalPosition({p.x, p.y, local.z});
  written_ = p;
}

Affine2D RectTransform::ToCanvas() const {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return {};
  const Transform* stop = &canvas->GetTransform();
  Affine2D m;
  // Each parent is multiplied on the left, so a point passes through the element's own transform
  // first. The walk stops short of the canvas, whose own transform is not part of canvas space.
  for (const Transform* t = &GetTransform(); t && t != stop; t = t->Parent())
    m = Affine2D::Make(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * m;
  return m;
}

namespace {

// Bounds of `r` under `m`.
Rect Bounds(const Affine2D& m, const Rect& r) {
  // A turn can bring any corner to the outside, so all four are tested: 100 by 40 turned a quarter
  // becomes 40 by 100.
  const Vec2 corners[4] = {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 c : corners) {
    const Vec3 p = m.Apply(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

Rect RectTransform::CanvasRect() const { return Bounds(ToCanvas(), LocalRect()); }

Rect RectTransform::ScreenRect() const {
  const Rect c = CanvasRect();
  const Canvas* canvas = GetCanvas();
  if (!canvas) return c;
  const Vec2 a = canvas->CanvasToScreen(c.Min()), b = canvas->CanvasToScreen(c.Max());
  // Canvas y runs up and screen y down, so the corners can swap; taking minimum and absolute
  // difference keeps the size positive.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return false;
  const Affine2D m = ToCanvas();
  const float det = m.a * m.d - m.b * m.c;
  if (std::abs(det) < 1e-12f) return false;  // scaled to nothing: no area to press
  // The point is brought into the element's own space, so a turned element is hit on its true
  // shape, not its bounding box.
  const Vec3 local = m.Inverse().Apply(canvas->ScreenToCanvas(screen));
  return LocalRect().Contains(local.xy());
}

Canvas* RectTransform::GetCanvas() const { return Object().GetComponentInParent<Canvas>(); }

RectTransform& RectOf(GameObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

GameObject& CreateElement(World& world, std::string name, Transform* parent) {
  GameObject& object = world.CreateObject(std::move(name), parent);
  RectOf(object).Apply();
  return object;
}

GameObject& CreateElement(World& world, std::string name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& object = world.CreateObject(std::move(name), parent);
  RectOf(object).Place(anchor, position, size);
  return object;
}

}  // namespace engine::ui
