// Sizes a section grid of the shop to its buttons: the grid is scaled to span
// its parent's width, and its height becomes its top and bottom inner
// margins plus one cell height per row (rows = children / numCol, rounded
// up). The row spacing is not counted, so the designer's grids keep their
// rows' room inside the cells. Sits next to the grid's GridLayout, reads its
// cell size and margins, and fits once when it wakes and on every Active().
#pragma once

#include "engine/scene/component.h"

namespace menu {

class UIGridAutoFit : public engine::Component {
 public:
  UIGridAutoFit() = default;

  int numCol = 1;        // the grid layout's column count; at least 1
  float totalSize = 0;   // the content height found by Active, in the grid's own units

  // Rows that `children` buttons take in `columns` columns.
  static int Rows(int children, int columns);
  // Fits the grid to its present children.
  void Active();

 protected:
  void Wake() override { Active(); }
};

}  // namespace menu
