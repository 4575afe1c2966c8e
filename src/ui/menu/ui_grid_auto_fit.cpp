/*
 * Scales the grid to its parent's width, then sets its height from the number of rows. Both steps
 * use the width read at the start, which is written back unchanged.
 */
#include "ui/menu/ui_grid_auto_fit.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_transform.h"

namespace menu {

// Rounds up: 7 children in 3 columns give 2 full rows plus 1. A column count below 1 is taken as
// 1, which keeps the division valid.
int UIGridAutoFit::Rows(int children, int columns) {
  if (children <= 0) return 0;
  const int c = std::max(1, columns);
  return children / c + (children % c != 0 ? 1 : 0);
}

void UIGridAutoFit::Active() {
  auto* rect = Object().GetComponent<engine::ui::RectTransform>();
  const auto* grid = Object().GetComponent<engine::ui::GridLayout>();
  if (!rect || !grid) return;
  // Spans the parent's width.
  const engine::Transform* parent = GetTransform().Parent();
  const auto* parentRect = parent ? parent->Object().GetComponent<engine::ui::RectTransform>() : nullptr;
  const float width = rect->Size().x;
  // A zero width cannot be divided by, so the scale then stays as it was.
  if (parentRect && width > 0) {
    const float k = parentRect->Size().x / width;
    GetTransform().SetLocalScale({k, k, 1});
  }
  // Children on their way out (a rebuilt list) take no cell.
  int n = 0;
  for (const engine::Transform* child : GetTransform().Children())
    if (!child->Object().IsBeingDestroyed()) ++n;
  totalSize = grid->padding.top + grid->padding.bottom + static_cast<float>(Rows(n, numCol)) * grid->cellSize.y;
  rect->SetSize({width, totalSize});
}

}  // namespace menu
