// Where content sits inside a rectangle: text in a label, cells in a grid.
#pragma once

#include "engine/math.h"

namespace engine::ui {

enum class Alignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// The alignment as fractions: x 0 left … 1 right; y 0 top … 1 bottom.
constexpr Vec2 AlignmentFraction(Alignment a) {
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace engine::ui
