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

void RunOneFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  if (loop->yield.PassUp(web::StoreInFlight())) return;
  const double start = emscripten_get_now();
  const bool more = loop->frame();
  web::FrameShown(emscripten_get_now() - start);
  if (more) return;
  emscripten_cancel_main_loop();
  loop->finished();
}

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
  // Lives as long as the page; the loop holds the only pointer to it.
  auto* loop = new BrowserLoop{std::move(frame), std::move(finished)};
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
