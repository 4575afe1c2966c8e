// Clips the drawing of its element's descendants to the element's rectangle,
// and the presses they catch: a descendant is drawn only inside the
// rectangle and is hit only where the rectangle is too. The element's own
// graphics are not clipped. Clips nest: below two clipping elements only
// the overlap is shown. An element wholly outside its clip is not drawn at
// all, so a long scrolled list costs only what is in view. The clip is the
// bounding box of the element's rectangle on the screen; a turned clipping
// element clips to that box.
#pragma once

#include "engine/scene/component.h"

namespace engine::ui {

class RectClip : public Component {
 public:
  RectClip() = default;
  RectClip(const RectClip&) = default;
  Component* CloneTo(GameObject& target) const override;
};

}  // namespace engine::ui
