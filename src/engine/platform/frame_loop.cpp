#include "engine/platform/frame_loop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/web/page_bridge.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
  std::function<bool()> frame;
  std::function<void()> finished;
  int yielded = 0;  // animation frames passed up in a row
};

// A browser runs the page's tasks (storage answers, input) between animation
// frames, and a busy frame after frame can keep them waiting for many
// frames. While a write to storage is on its way, an animation frame is
// passed up so its answers come first: a coin is stored within a frame or
// two of its pickup. Never more than this many frames in a row, so a write
// that takes long cannot stop the game.
constexpr int kMostFramesYielded = 2;

void RunOneFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  if (loop->yielded < kMostFramesYielded && web::StoreInFlight()) {
    ++loop->yielded;
    return;
  }
  loop->yielded = 0;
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
