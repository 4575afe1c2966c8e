// Who calls the next frame. On the desktop a plain loop runs frames back to
// back (the renderer's vsync paces them). In the browser a loop would never
// let the page draw, so the page's animation frames call each frame after
// the first (emscripten's main loop; the first is drawn at once), and the
// page is told about the first frame and
// keeps the script time of the recent ones (engine/web/page_bridge.cpp).
#pragma once

#include <functional>

namespace engine {

// Calls `frame` until it returns false, then `finished` once. On the desktop
// this returns after `finished`. In the browser it never returns: the caller's
// stack is kept as it is (so locals it captured by reference stay valid), and
// the page's animation frames run `frame`, then `finished`, from then on.
void RunFrames(std::function<bool()> frame, std::function<void()> finished);

}  // namespace engine
