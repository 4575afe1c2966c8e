// The game binary: reads the command line, sets up the platform and runs the
// frame loop until the window closes or the asked number of frames is done.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/summary.h"
#include "engine/time.h"
#include "engine/world.h"
#include "scenes/scenes.h"

namespace {

std::string FirstScene(const app::Options& options, bool sceneGiven) {
  if (sceneGiven || engine::World::HasScene(options.scene)) return options.scene;
  // Until the menu exists, the game starts straight in the run.
  return engine::World::HasScene("Main") ? "Main" : options.scene;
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
  bool sceneGiven = false;
  for (const std::string& a : args) sceneGiven = sceneGiven || a == "--scene";

  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | (options.headless ? 0 : SDL_INIT_VIDEO)) != 0) {
    std::fprintf(stderr, "knockout: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  if (options.dataDir) engine::files::SetDataDir(*options.dataDir);
  if (options.assets) {
    std::vector<std::filesystem::path> roots{*options.assets};
    for (const auto& r : engine::files::AssetRoots()) roots.push_back(r);
    engine::files::SetAssetRoots(roots);
  }
  if (options.seed) engine::random::Seed(*options.seed);

  scenes::RegisterGameScenes();
  int status = 0;
  {
    engine::World world;
    const std::string first = FirstScene(options, sceneGiven);
    if (!world.LoadSceneNow(first)) {
      std::fprintf(stderr, "knockout: there is no scene named \"%s\"\n", first.c_str());
      status = 2;
    } else {
      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      bool running = true;
      for (std::int64_t frame = 0; running && (!options.frames || frame < *options.frames); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
          if (e.type == SDL_QUIT) running = false;
        float dt;
        if (options.fixedDt) {
          dt = *options.fixedDt;
        } else {
          const auto now = Clock::now();
          dt = std::chrono::duration<float>(now - last).count();
          last = now;
          if (frame == 0 || dt > 0.1f) dt = frame == 0 ? 1.0f / 60.0f : 0.1f;  // a stall is not a leap
        }
        world.RunFrame(dt);
      }
      engine::summary::Set("scene", world.ActiveSceneName());
      engine::summary::Set("frames", static_cast<long long>(engine::time::Frame() + 1));
    }
  }
  if (options.summary && status == 0) std::printf("%s\n", engine::summary::Json().c_str());
  SDL_Quit();
  return status;
}
