// Sizes the main camera so that the designed width fits every screen: the
// visible width is that of the reference resolution on every aspect ratio.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace core {

class ScreenScale : public engine::Component {
 public:
  float size = 5;                      // orthographic half-height at the reference resolution
  engine::Vec2 screensize{720, 1280};  // the reference resolution in pixels

  // The camera size for a screen of `width` x `height` pixels.
  float SizeFor(float width, float height) const { return size * (screensize.x * height) / (screensize.y * width); }

 protected:
  void Wake() override;
};

}  // namespace core
