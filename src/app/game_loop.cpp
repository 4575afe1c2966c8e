#include "app/game_loop.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/frame_times.h"
#include "demo/demo_scenes.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/frame_loop.h"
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

}  // namespace

int RunGameLoop(const Options& options, engine::PlatformSession& platform) {
  scenes::RegisterGameScenes({.autoplay = options.autoplay});
  demo::RegisterDemoScenes();
  int status = 0;
  engine::World world;
  // Systems run in this order within each phase (system.h).
  engine::ui::AddInterfaceSystems(world);  // input, then presses on the interface
  world.AddSystem<engine::PhysicsSystem>();
  world.AddSystem<engine::AnimatorSystem>();
  world.AddSystem<engine::TweenSystem>();
  world.AddSystem<engine::AudioSystem>(options.headless ? engine::AudioOutput::None : engine::AudioOutput::Device);
  world.AddSystem<engine::RenderSystem>(platform.GetGraphics());
  const std::string& first = options.scene;
  if (!world.LoadSceneNow(first)) {
    std::fprintf(stderr, "knockout: there is no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::int64_t frame = 0;
  app::FrameTimes times;
  // One frame; false once the run is over (closed, a signal, or --frames done).
  auto runFrame = [&]() -> bool {
    const bool running = platform.PumpEvents() && !engine::quit_signal::Pending();
    float dt;
    if (options.fixedDt) {
      dt = *options.fixedDt;
    } else {
      const auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (frame == 0 || dt > 0.1f) dt = frame == 0 ? 1.0f / 60.0f : 0.1f;  // a stall is not a leap
    }
    const auto work = Clock::now();
    world.RunFrame(dt);
    if (options.frameTimes) times.Add(std::chrono::duration<double, std::milli>(Clock::now() - work).count());
    for (const auto& [at, path] : options.screenshotsAt)
      if (at == frame && !WriteScreenshot(platform, path)) status = 1;
    const bool finalFrame = options.frames && frame + 1 == *options.frames;
    if (options.screenshot && (finalFrame || !running) && !WriteScreenshot(platform, *options.screenshot)) status = 1;
    platform.Present();
    // When the first frame was shown, on the clock every process shares (the
    // start-up benchmark measures from the moment it started us).
    if (frame == 0)
      engine::summary::Set("firstFrameClockNs", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                                           Clock::now().time_since_epoch())
                                                                           .count()));
    ++frame;
    return running && !finalFrame;
  };
  auto endRun = [&] {
    for (const auto& [at, path] : options.screenshotsAt)
      if (at > engine::time::Frame())
        std::fprintf(stderr, "knockout: no screenshot %s: the run ended before frame %lld\n", path.c_str(),
                     static_cast<long long>(at));
    engine::summary::Set("scene", world.ActiveSceneName());
    engine::summary::Set("frames", static_cast<long long>(engine::time::Frame() + 1));
    const engine::RasterCache& rasters = platform.GetGraphics().Rasters();
    engine::summary::Set("svgRasters", static_cast<long long>(rasters.SvgRasterCount()));
    engine::summary::Set("largestRaster", static_cast<long long>(rasters.LargestRaster()));
    if (options.frameTimes) {
      engine::summary::Set("firstFrameMs", times.FirstMs());
      engine::summary::Set("frameMaxMs", times.MaxMs());
      engine::summary::Set("frameP99Ms", times.QuantileMs(0.99));
      engine::summary::Set("frameMedianMs", times.QuantileMs(0.5));
      engine::summary::Set("framesOver8ms", static_cast<long long>(times.Over(8)));
      engine::summary::Set("framesOver16ms", static_cast<long long>(times.Over(16.7)));
    }
  };
  // In the browser this never returns: the page's animation frames run the
  // frames, and the page stays when the run is over.
  engine::RunFrames(runFrame, endRun);
  return status;
}

}  // namespace app
