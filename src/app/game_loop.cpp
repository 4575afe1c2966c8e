#include "app/game_loop.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/frame_times.h"
#include "app/slow_frame.h"
#include "demo/demo_scenes.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/frame_probe.h"
#include "engine/platform/platform_session.h"
#include "engine/platform/quit_signal.h"
#include "engine/platform/summary.h"
#include "engine/render/graphics.h"
#include "engine/render/raster_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "scenes/scenes.h"

namespace app {
namespace {

bool WriteScreenshot(const engine::PlatformSession& platform, const std::string& path) {
  if (platform.SaveScreenshot(path)) return true;
  std::fprintf(stderr, "knockout: cannot write the screenshot %s\n", path.c_str());
  return false;
}

using Clock = std::chrono::steady_clock;

// What the frames of a run share.
struct LoopState {
  engine::World world;
  Clock::time_point last;
  std::int64_t frame = 0;
  FrameTimes times;
  int status = 0;
};

}  // namespace

void AssembleGame(const Options& options, engine::World& world, engine::Graphics& graphics) {
  scenes::RegisterGameScenes({.autoplay = options.autoplay});
  demo::RegisterDemoScenes();
  // Systems run in this order within each phase (system.h).
  engine::ui::AddInterfaceSystems(world);  // input, then presses on the interface
  world.AddSystem<engine::PhysicsSystem>();
  world.AddSystem<engine::AnimatorSystem>();
  world.AddSystem<engine::TweenSystem>();
  world.AddSystem<engine::AudioSystem>(options.headless ? engine::AudioOutput::None : engine::AudioOutput::Device);
  world.AddSystem<engine::RenderSystem>(graphics);
}

int RunGameLoop(const Options& options, engine::PlatformSession& platform) {
  // In the browser the frames run after this function has been left: the
  // page's animation frames call them, and leaving unwinds this function's
  // stack frame (what lives on it is overwritten) while nothing is destroyed.
  // So what the frames share lives on the heap; on the desktop it goes with
  // the function.
  const auto state = std::make_unique<LoopState>();
  LoopState* s = state.get();
  engine::World& world = s->world;
  AssembleGame(options, world, platform.GetGraphics());
  const std::string& first = options.scene;
  if (!world.LoadSceneNow(first)) {
    std::fprintf(stderr, "knockout: there is no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  s->last = Clock::now();
  if (options.slowFrameMs) engine::frame_probe::Enable(true);
  // One frame; false once the run is over (closed, a signal, or --frames done).
  auto runFrame = [&options, &platform, s]() -> bool {
    const bool running = platform.PumpEvents() && !engine::quit_signal::Pending();
    float dt;
    if (options.fixedDt) {
      dt = *options.fixedDt;
    } else {
      const auto now = Clock::now();
      dt = std::chrono::duration<float>(now - s->last).count();
      s->last = now;
      if (s->frame == 0 || dt > 0.1f) dt = s->frame == 0 ? 1.0f / 60.0f : 0.1f;  // a stall is not a leap
    }
    if (options.slowFrameMs) engine::frame_probe::StartFrame();
    const auto work = Clock::now();
    s->world.RunFrame(dt);
    const double workMs = std::chrono::duration<double, std::milli>(Clock::now() - work).count();
    if (options.frameTimes) s->times.Add(workMs);
    if (options.slowFrameMs && workMs > *options.slowFrameMs) {
      char line[512];
      std::printf("%s\n", FormatSlowFrame(line, sizeof line, s->frame, workMs, engine::frame_probe::Current()));
    }
    for (const auto& [at, path] : options.screenshotsAt)
      if (at == s->frame && !WriteScreenshot(platform, path)) s->status = 1;
    const bool finalFrame = options.frames && s->frame + 1 == *options.frames;
    if (options.screenshot && (finalFrame || !running) && !WriteScreenshot(platform, *options.screenshot)) s->status = 1;
    platform.Present();
    // When the first frame was shown, on the clock every process shares (the
    // start-up benchmark measures from the moment it started us).
    if (s->frame == 0)
      engine::summary::Set("firstFrameClockNs", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                                           Clock::now().time_since_epoch())
                                                                           .count()));
    ++s->frame;
    return running && !finalFrame;
  };
  auto endRun = [&options, &platform, s] {
    for (const auto& [at, path] : options.screenshotsAt)
      if (at > engine::time::Frame())
        std::fprintf(stderr, "knockout: no screenshot %s: the run ended before frame %lld\n", path.c_str(),
                     static_cast<long long>(at));
    engine::summary::Set("scene", s->world.ActiveSceneName());
    engine::summary::Set("frames", static_cast<long long>(engine::time::Frame() + 1));
    const engine::RasterCache& rasters = platform.GetGraphics().Rasters();
    engine::summary::Set("svgRasters", static_cast<long long>(rasters.SvgRasterCount()));
    engine::summary::Set("largestRaster", static_cast<long long>(rasters.LargestRaster()));
    engine::summary::Set("rasterBytesPeak", static_cast<long long>(rasters.PeakBytes()));
    // Pictures the drawing thread made, or waited for the worker to make.
    engine::summary::Set("drawingThreadSvg", static_cast<long long>(rasters.DrawingThreadSvgCount()));
    engine::summary::Set("awaitedPrepared", static_cast<long long>(rasters.AwaitedPreparedCount()));
    if (options.frameTimes) {
      engine::summary::Set("firstFrameMs", s->times.FirstMs());
      engine::summary::Set("frameMaxMs", s->times.MaxMs());
      engine::summary::Set("frameP99Ms", s->times.QuantileMs(0.99));
      engine::summary::Set("frameMedianMs", s->times.QuantileMs(0.5));
      engine::summary::Set("framesOver8ms", static_cast<long long>(s->times.Over(8)));
      engine::summary::Set("framesOver16ms", static_cast<long long>(s->times.Over(16.7)));
    }
  };
  // In the browser this never returns: the page's animation frames run the
  // frames, and the page stays when the run is over.
  engine::RunFrames(runFrame, endRun);
  return s->status;
}

}  // namespace app
