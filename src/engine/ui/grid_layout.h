// Places the active children of its element (not those being destroyed) in
// a grid of equal cells, row by row from the top-left, in child order: fixed
// cell size, spacing between cells, inner margins on the four sides, a fixed
// number of columns (0: as many as fit the width). The block of cells sits in the space inside the
// margins by `childAlignment`. Each placed child is anchored at the top-left
// and gets the cell's size. The Canvas lays grids out every frame
// before drawing and before presses are delivered; Apply does it at once.
// A placed child keeps its pivot, so a scale on it grows it about its pivot.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/ui/alignment.h"

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayout : public Component {
 public:
  GridLayout() = default;
  GridLayout(const GridLayout&) = default;
  Component* CloneTo(GameObject& target) const override;

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Padding padding;
  int columnCount = 1;  // 0: as many columns as fit inside the margins
  Alignment childAlignment = Alignment::UpperLeft;

  // The columns used for `childCount` children in the present width.
  int Columns(int childCount) const;
  // Rows for `childCount` children.
  int Rows(int childCount) const;
  // Width and height that hold `childCount` children with margins.
  Vec2 PreferredSize(int childCount) const;
  // Number of children placed: active elements not being destroyed.
  int PlacedChildCount() const;

  // Places the children now.
  void Apply();
};

}  // namespace engine::ui
