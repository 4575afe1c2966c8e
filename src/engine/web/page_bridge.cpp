#include "engine/web/page_bridge.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/save_status.h"
#include "engine/platform/summary.h"

namespace engine::web {
namespace {

// Script time of the most recent frames, as a ring.
struct FrameTimes {
  std::array<double, 240> ms{};
  std::int64_t shown = 0;  // every frame since start
  std::int64_t kept = 0;   // frames since the last reset; the ring holds the latest
};
FrameTimes& Times() {
  static FrameTimes times;
  return times;
}

}  // namespace

void FlushStorage(const char* written) {
  EM_ASM({
    if ($0 && Module['koStoreNow']) {
      Module['koStoreNow'](UTF8ToString($0));
    } else if (Module['koFlushStorage']) {
      Module['koFlushStorage']();
    }
  }, written);
}

bool StorageKept() {
  return EM_ASM_INT({ return Module['koStorageLost'] ? 0 : 1; }) != 0;
}

bool StoreInFlight() {
  return EM_ASM_INT({ return Module['koStoresInFlight'] > 0 ? 1 : 0; }) != 0;
}

void KeepScreenOn(bool on) {
  EM_ASM({ if (Module['koKeepScreenOn']) Module['koKeepScreenOn']($0 !== 0); }, on ? 1 : 0);
}

void Vibrate(int milliseconds) {
  EM_ASM({ if (Module['koVibrate']) Module['koVibrate']($0); }, milliseconds);
}

void FrameShown(double scriptMilliseconds) {
  FrameTimes& t = Times();
  t.ms[static_cast<std::size_t>(t.kept++ % static_cast<std::int64_t>(t.ms.size()))] = scriptMilliseconds;
  if (++t.shown == 1) {
    EM_ASM({
      Module['koFirstFrameTime'] = performance.now();
      if (Module['koFirstFrame']) Module['koFirstFrame']();
    });
  }
}

bool FirstFrameShown() { return Times().shown > 0; }

bool GpuDrawsInSoftware() {
  return EM_ASM_INT({
    // A context that fails with a major performance caveat is one drawn by
    // a software GL; a throwaway canvas asks, as the game's own canvas can
    // hold only one kind of context.
    try {
      var probe = document.createElement('canvas');
      var gl = probe.getContext('webgl', {failIfMajorPerformanceCaveat : true});
      if (!gl) return 1;
      // Some browsers hand out a software GL without the caveat; its name
      // tells.
      var names = gl.getExtension('WEBGL_debug_renderer_info');
      var name = String(names ? gl.getParameter(names.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
    } catch (error) {
      return 1;
    }
  }) != 0;
}

void CanvasSize(int& width, int& height) {
  width = EM_ASM_INT({ return Module['canvas'] ? Module['canvas'].width : 0; });
  height = EM_ASM_INT({ return Module['canvas'] ? Module['canvas'].height : 0; });
}

void ShowPixels(const unsigned char* rgba, int width, int height, const int* parts, int partCount) {
  EM_ASM({
    var canvas = Module['canvas'];
    if (!canvas) return;
    var shown = Module['koShown'] || (Module['koShown'] = {});
    if (shown.canvas !== canvas) {
      shown.canvas = canvas;
      shown.context = canvas.getContext('2d', {alpha : false});
      shown.image = null;
      // The next frame is put whole whenever the canvas may have lost what
      // it showed: the browser dropped its context and gave it back, or the
      // page was resized (SDL sizes the canvas again, which clears it even
      // at the same size), hidden or brought back from the history.
      var again = function () { shown.whole = true; };
      canvas.addEventListener('contextrestored', again);
      window.addEventListener('resize', again);
      document.addEventListener('visibilitychange', again);
      window.addEventListener('pageshow', again);
    }
    if (!shown.context) return;
    if (canvas.width !== $1 || canvas.height !== $2) {
      canvas.width = $1;
      canvas.height = $2;
      shown.whole = true;
    }
    if (!shown.image || shown.at !== $0 || shown.image.width !== $1 || shown.image.height !== $2 ||
        shown.image.data.buffer !== HEAPU8.buffer) {
      shown.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
      shown.at = $0;
    }
    if (shown.whole || $4 < 0) {
      shown.whole = false;
      shown.context.putImageData(shown.image, 0, 0);
      shown.parts = -1;
      return;
    }
    // Only what changed since the last frame: the canvas holds the rest.
    shown.parts = $4;
    for (var i = 0; i < $4; i++) {
      var at = ($3 >> 2) + 4 * i;
      var x0 = HEAP32[at];
      var y0 = HEAP32[at + 1];
      shown.context.putImageData(shown.image, 0, 0, x0, y0, HEAP32[at + 2] - x0, HEAP32[at + 3] - y0);
    }
  }, rgba, width, height, parts, partCount);
}

}  // namespace engine::web

// Read by the page and the browser test (exported by cmake/WebPage.cmake).
extern "C" {

// Frames shown so far.
EMSCRIPTEN_KEEPALIVE double ko_frames() { return static_cast<double>(engine::web::Times().shown); }

// The run's summary line (the desktop's --summary) as it stands now.
EMSCRIPTEN_KEEPALIVE const char* ko_summary() {
  static std::string json;
  engine::summary::SetBool("saved", engine::save_status::AllSaved());
  json = engine::summary::Json();
  return json.c_str();
}

// Script time of the recent frames: {"frames":n,"meanMs":..,"p50Ms":..,"p95Ms":..,"maxMs":..}.
EMSCRIPTEN_KEEPALIVE const char* ko_frame_stats() {
  static std::string json;
  const auto& t = engine::web::Times();
  const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(t.kept, t.ms.size()));
  std::vector<double> ms(t.ms.begin(), t.ms.begin() + static_cast<std::ptrdiff_t>(n));
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  auto at = [&](double q) { return n ? ms[std::min(n - 1, static_cast<std::size_t>(q * static_cast<double>(n)))] : 0.0; };
  json = "{\"frames\":" + std::to_string(n) + ",\"meanMs\":" + std::to_string(n ? sum / static_cast<double>(n) : 0.0) +
         ",\"p50Ms\":" + std::to_string(at(0.5)) + ",\"p95Ms\":" + std::to_string(at(0.95)) +
         ",\"maxMs\":" + std::to_string(n ? ms.back() : 0.0) + "}";
  return json.c_str();
}

// Forgets the kept frame times, so a measurement covers only what follows.
EMSCRIPTEN_KEEPALIVE void ko_frame_stats_reset() {
  auto& t = engine::web::Times();
  t.ms.fill(0);
  t.kept = 0;
}

}  // extern "C"

#else

namespace engine::web {

void FlushStorage(const char*) {}
bool StorageKept() { return true; }
bool StoreInFlight() { return false; }
void KeepScreenOn(bool) {}
void Vibrate(int) {}
void FrameShown(double) {}
bool FirstFrameShown() { return true; }
bool GpuDrawsInSoftware() { return false; }
void CanvasSize(int& width, int& height) { width = height = 0; }
void ShowPixels(const unsigned char*, int, int, const int*, int) {}

}  // namespace engine::web

#endif
