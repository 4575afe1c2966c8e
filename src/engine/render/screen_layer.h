// A component that draws in screen pixels after the world: the interface's
// canvases. The render system calls every active, enabled ScreenLayer in tree
// order (parents before children, siblings in order) once per frame after all
// world renderers, so a later layer is drawn in front.
#pragma once

#include "engine/component.h"

namespace engine {

class Graphics;

class ScreenLayer : public Component {
 public:
  ScreenLayer() = default;
  ScreenLayer(const ScreenLayer&) = default;

  // Draws this layer's content; called in the render phase.
  virtual void DrawScreen(Graphics& graphics) = 0;
};

}  // namespace engine
