// Sizes the main camera to the screen's shape. On the reference aspect and on
// every narrower (taller) screen the visible width is the reference's, so a
// tall phone shows more sky and ground around the same width. On a screen
// wider than the reference (a 3:4 tablet) fitting the width alone would cut
// away the height the boxer fights at; there the visible height is the
// reference's instead, and the extra width shows more of the scenery.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"

namespace core {

class ScreenScale : public engine::Component {
 public:
  float size = 5;                      // orthographic half-height at the reference resolution
  engine::Vec2 screensize{720, 1280};  // the reference resolution in pixels

  // The camera size for a screen of `width` x `height` pixels: never less
  // than `size`, the reference's own.
  float SizeFor(float width, float height) const {
    const float widthFit = size * (screensize.x * height) / (screensize.y * width);
    return widthFit < size ? size : widthFit;
  }

 protected:
  void Wake() override;
};

}  // namespace core
