// A component that draws in screen pixels after the world: the interface's
// canvases. The render system calls every active, enabled ScreenLayer in tree
// order (parents before children, siblings in order) once per frame after all
// world renderers, so a later layer is drawn in front. In the first frame of
// a scene drawn by our own software blitter, every layer is called once more
// before that, to gather the pictures the frame needs (nothing is drawn
// then), so drawing must not change what a layer shows.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class Graphics;

class ScreenLayer : public Component {
 public:
  ScreenLayer() = default;
  ScreenLayer(const ScreenLayer&) = default;

  // Draws this layer's content; called in the render phase.
  virtual void DrawScreen(Graphics& graphics) = 0;
  // Has what this layer may show later but does not draw now (its hidden
  // elements) made ahead; called after a scene's first frame.
  virtual void PrepareHidden(Graphics& graphics) { (void)graphics; }
};

}  // namespace engine
