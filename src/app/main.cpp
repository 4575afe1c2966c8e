// The game binary: reads the command line, sets up the platform and runs the
// frame loop until the window closes or the asked number of frames is done.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_times.h"
#include "app/options.h"
#include "engine/data_dir_lock.h"
#include "engine/files.h"
#include "engine/frame_loop.h"
#include "engine/input/input_script.h"
#include "engine/audio/audio_system.h"
#include "engine/local_clock.h"
#include "engine/log.h"
#include "engine/physics/physics_system.h"
#include "engine/quit_signal.h"
#include "engine/random.h"
#include "engine/render/platform_session.h"
#include "engine/render/render_system.h"
#include "engine/save_status.h"
#include "engine/summary.h"
#include "engine/time.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "engine/anim/animator_system.h"
#include "engine/world.h"
#include "demo/demo_scenes.h"
#include "scenes/scenes.h"

namespace {


bool WriteScreenshot(const engine::PlatformSession& platform, const std::string& path) {
  if (platform.SaveScreenshot(path)) return true;
  std::fprintf(stderr, "knockout: cannot write the screenshot %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  const app::Options& options = *parsed.options;

  engine::quit_signal::Install();
  std::string error;
  // Everything the platform started is closed when `session` goes, on every
  // way out of main below.
  std::unique_ptr<engine::PlatformSession> session = engine::PlatformSession::Start(options.headless, &error);
  if (!session) {
    std::fprintf(stderr, "knockout: %s\n", error.c_str());
    return 1;
  }
  if (options.dataDir) engine::files::SetDataDir(*options.dataDir);
  engine::DataDirLock lock = engine::DataDirLock::Acquire(engine::files::DataDir());
  if (lock.outcome() == engine::DataDirLock::Outcome::InUse) {
    std::fprintf(stderr, "knockout: %s\n", lock.message().c_str());
    return 1;
  }
  if (lock.outcome() == engine::DataDirLock::Outcome::Unavailable) engine::log::Warning(lock.message());
  if (options.assets) {
    std::vector<std::filesystem::path> roots{*options.assets};
    for (const auto& r : engine::files::AssetRoots()) roots.push_back(r);
    engine::files::SetAssetRoots(roots);
  }
  if (options.seed) engine::random::Seed(*options.seed);
  if (options.date) {
    const auto [year, month, day] = *options.date;
    engine::local_clock::Pin(engine::local_clock::Moment{year, month, day, 12, 0, 0});
  }

  if (!session->OpenScreen(options.size, &error)) {
    std::fprintf(stderr, "knockout: %s\n", error.c_str());
    return 1;
  }
  engine::PlatformSession& platform = *session;
  if (options.script && !engine::input::LoadScript(*options.script, &error)) {
    std::fprintf(stderr, "knockout: %s\n", error.c_str());
    return 2;
  }

  scenes::RegisterGameScenes({.autoplay = options.autoplay});
  demo::RegisterDemoScenes();
  int status = 0;
  {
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
      status = 2;
    } else {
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
        if (options.frameTimes) {
          engine::summary::Set("firstFrameMs", times.FirstMs());
          engine::summary::Set("frameMaxMs", times.MaxMs());
          engine::summary::Set("frameP99Ms", times.QuantileMs(0.99));
          engine::summary::Set("frameMedianMs", times.QuantileMs(0.5));
          engine::summary::Set("framesOver8ms", static_cast<long long>(times.Over(8)));
          engine::summary::Set("framesOver16ms", static_cast<long long>(times.Over(16.7)));
        }
      };
      // In the browser this never returns: the page's animation frames run
      // the frames, and the page stays when the run is over.
      engine::RunFrames(runFrame, endRun);
    }
  }
  if (const int signal = engine::quit_signal::Pending(); signal && status == 0) status = 128 + signal;
  engine::summary::SetBool("saved", engine::save_status::AllSaved());
  if (options.summary && (status == 0 || engine::quit_signal::Pending()))
    std::printf("%s\n", engine::summary::Json().c_str());
  return status;
}
