#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// A child that takes a cell: active, an element, and not on its way out (a
// rebuilt list destroys its old children at the end of the frame).
bool Placed(const GameObject& child) {
  return child.ActiveSelf() && !child.IsBeingDestroyed() && child.GetComponent<RectTransform>();
}

}  // namespace

Component* GridLayout::CloneTo(GameObject& target) const { return &target.AddComponent<GridLayout>(*this); }

int GridLayout::Columns(int childCount) const {
  int columns = columnCount;
  if (columns <= 0) {
    const auto* rect = Object().GetComponent<RectTransform>();
    const float inner = (rect ? rect->Size().x : 0) - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    columns = step > 0 ? std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step))) : 1;
  }
  return std::max(1, std::min(columns, std::max(childCount, 1)));
}

int GridLayout::Rows(int childCount) const {
  if (childCount <= 0) return 0;
  const int columns = Columns(childCount);
  return (childCount + columns - 1) / columns;
}

Vec2 GridLayout::PreferredSize(int childCount) const {
  const int columns = childCount > 0 ? Columns(childCount) : 0, rows = Rows(childCount);
  const auto block = [](int n, float cell, float gap) { return n > 0 ? n * cell + (n - 1) * gap : 0.0f; };
  return {padding.left + padding.right + block(columns, cellSize.x, spacing.x),
          padding.top + padding.bottom + block(rows, cellSize.y, spacing.y)};
}

int GridLayout::PlacedChildCount() const {
  int n = 0;
  for (Transform* child : GetTransform().Children())
    if (Placed(child->Object())) ++n;
  return n;
}

void GridLayout::Apply() {
  const auto* self = Object().GetComponent<RectTransform>();
  if (!self) return;
  const int n = PlacedChildCount();
  if (n == 0) return;
  const int columns = Columns(n), rows = Rows(n);
  const Vec2 size = self->Size();
  const float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const Vec2 f = AlignmentFraction(childAlignment);
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  // Offsets from the top-left corner, x right, y down.
  const float left = padding.left + (innerW - blockW) * f.x;
  const float top = padding.top + (innerH - blockH) * f.y;
  int i = 0;
  for (Transform* child : GetTransform().Children()) {
    GameObject& object = child->Object();
    if (!Placed(object)) continue;
    auto* rect = object.GetComponent<RectTransform>();
    const int column = i % columns, row = i / columns;
    ++i;
    const Vec2 topLeft{left + column * (cellSize.x + spacing.x), top + row * (cellSize.y + spacing.y)};
    // Anchored at the parent's top-left; the child's pivot is kept, so its
    // scale (a click pulse) grows it about its own centre.
    const Vec2 pivot = rect->Pivot();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetSizeDelta(cellSize);
    rect->SetAnchoredPosition({topLeft.x + pivot.x * cellSize.x, -(topLeft.y + (1 - pivot.y) * cellSize.y)});
  }
}

}  // namespace engine::ui
