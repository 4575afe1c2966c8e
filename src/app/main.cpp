// The game binary: reads the command line, starts the platform, takes the
// data folder, and runs the frame loop (app/game_loop.h) until the window
// closes or the asked number of frames is done; then prints the summary.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/options.h"
#include "engine/input/input_script.h"
#include "engine/platform/data_dir_lock.h"
#include "engine/platform/files.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/memory_policy.h"
#include "engine/platform/platform_session.h"
#include "engine/platform/quit_signal.h"
#include "engine/platform/save_status.h"
#include "engine/platform/summary.h"
#include "engine/random.h"

int main(int argc, char** argv) {
  // Before anything allocates: the first frame's large picture buffers are
  // handed back as soon as they are freed, keeping the memory peak down.
  engine::memory_policy::ReturnLargeBuffersWhenFreed();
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
  if (options.script && !engine::input::LoadScript(*options.script, &error)) {
    std::fprintf(stderr, "knockout: %s\n", error.c_str());
    return 2;
  }

  int status = app::RunGameLoop(options, *session);
  if (const int signal = engine::quit_signal::Pending(); signal && status == 0) status = 128 + signal;
  engine::summary::SetBool("saved", engine::save_status::AllSaved());
  if (options.summary && (status == 0 || engine::quit_signal::Pending()))
    std::printf("%s\n", engine::summary::Json().c_str());
  return status;
}
