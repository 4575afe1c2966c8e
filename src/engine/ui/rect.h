// An axis-aligned rectangle in some 2D space (canvas units, screen pixels or
// an element's own units): the minimum corner and the size.
#pragma once

#include "engine/math.h"

namespace engine::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a press on a shared edge is not lost.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
