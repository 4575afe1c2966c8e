// The game binary as a player starts it, headless at 720 x 1280: the whole
// process from start to its first frame shown (`--frames 1`), with a cold
// raster cache (a fresh data folder: every picture rasterised) and a warm
// one (the folder of the run before: nothing rasterised); and the peak
// resident memory of a run of 600 frames of play with the bot.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(KO_BINARY_DIR) / "knockout";

// Runs the game with `args`; its wall time in seconds and peak memory in KiB.
bool Run(const std::vector<std::string>& args, double* seconds, long* peakKiB) {
  std::vector<std::string> all{kGame.string(), "--headless"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (peakKiB) *peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  const fs::path data = fs::temp_directory_path() / "ko_bench_startup";
  fs::remove_all(data);
  double seconds = 0;
  if (warm && !Run({"--frames", "1", "--data-dir", data.string()}, &seconds, nullptr)) state.SkipWithError("the game failed");
  for (auto _ : state) {
    if (!warm) fs::remove_all(data);
    if (!Run({"--frames", "1", "--data-dir", data.string()}, &seconds, nullptr)) {
      state.SkipWithError("the game failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)->ArgName("warm")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfARun(benchmark::State& state) {
  const fs::path data = fs::temp_directory_path() / "ko_bench_memory";
  long peak = 0;
  double seconds = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    if (!Run({"--frames", "600", "--fixed-dt", "0.016667", "--autoplay", "--seed", "3", "--data-dir", data.string()},
             &seconds, &peak)) {
      state.SkipWithError("the game failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
  fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryOfARun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
