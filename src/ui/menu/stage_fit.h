// Stands a character on a stage of the interface: an element of the canvas
// (the room left between a screen's panels) whose bottom edge is the floor
// he stands on. His scale is the largest at which a figure of
// `figureSize` (world units at scale 1, feet to the top of the tallest hat)
// fits the stage, at most `maxScale`; his shadow gets the same. He stays
// where the world puts him (on its ground): the main camera is moved up or
// down so that his feet fall on the middle of the stage's bottom edge. The
// facing (the sign of his x scale) is kept. Applied whenever the stage's
// place on the screen changes, so every screen shape shows him as large as
// it has room for, on the ground of the ring.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace menu {

class StageFit : public engine::Component {
 public:
  engine::ui::RectTransform* stage = nullptr;
  engine::Transform* figure = nullptr;  // the character's root, at his feet; a root of the world
  engine::Transform* shadow = nullptr;  // optional
  engine::Vec2 figureSize{2, 3};
  float maxScale = 3;

  // The scale the figure gets on the stage as it lies on the screen now.
  float Scale() const { return scale_; }

 protected:
  void LateTick() override;

 private:
  engine::ui::Rect placed_{};  // the stage's screen rectangle last applied
  float scale_ = 0;
};

}  // namespace menu
