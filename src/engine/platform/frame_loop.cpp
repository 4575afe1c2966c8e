#include "engine/platform/frame_loop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/frame_yield.h"
#include "engine/web/page_bridge.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
  std::function<bool()> frame;
  std::function<void()> finished;
  FrameYield yield;
};

// One frame, its script time kept; false once the run is over.
bool TimedFrame(BrowserLoop& loop) {
  const double start = emscripten_get_now();
  const bool more = loop.frame();
  web::FrameShown(emscripten_get_now() - start);
  return more;
}

void RunOneFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  if (loop->yield.PassUp(web::StoreInFlight())) return;
  if (TimedFrame(*loop)) return;
  emscripten_cancel_main_loop();
  loop->finished();
}

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
  // Lives as long as the page; the loop holds the only pointer to it.
  auto* loop = new BrowserLoop{std::move(frame), std::move(finished)};
  // The first frame is drawn at once, in the turn of the page's event loop
  // that built its scene: waiting for the next animation frame would only
  // keep the loading bar up that much longer.
  if (!TimedFrame(*loop)) {
    loop->finished();
    emscripten_exit_with_live_runtime();  // the page stays, as after any last frame
  }
  // 0 frames per second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(RunOneFrame, loop, 0, /*simulate_infinite_loop=*/1);
}

#else

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
  while (frame()) {
  }
  finished();
}

#endif

}  // namespace engine
