// The game binary as a player starts it, headless: the whole process from
// start to its first frame shown (`--frames 1`) and its peak resident
// memory, at the phone sizes 720 x 1280, 1080 x 2340 and 1440 x 3200, in the
// menu and in play:
// - cold: a fresh data folder, every picture rasterised;
// - warm: the folder of the same start before (same seed), nothing
//   rasterised;
// - second: a player's second start, with no seed on either start, so the
//   scene picks its random pictures anew (the first start must have made
//   whatever the second may choose).
// And the peak memory of a run of 600 frames of play with the bot.
// Every figure is given as min / median / max over its repetitions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// A data folder of this benchmark's own (named after the process).
fs::path Folder(const char* name) {
  return fs::temp_directory_path() / (std::string("ko_bench_") + name + "_" + std::to_string(::getpid()));
}

const char* const kSizes[] = {"720x1280", "1080x2340", "1440x3200"};
const char* const kScenes[] = {"Menu", "Main"};
enum Start { kCold = 0, kWarm = 1, kSecond = 2 };

void AddStatistics(benchmark::internal::Benchmark* b) {
  b->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

// range(0): the size, range(1): the scene, range(2): cold, warm or second.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string size = kSizes[state.range(0)];
  const std::string scene = kScenes[state.range(1)];
  const auto start = static_cast<Start>(state.range(2));
  state.SetLabel(size + " " + scene + (start == kCold ? " cold" : start == kWarm ? " warm" : " second start"));
  const fs::path data = Folder("startup");
  std::vector<std::string> args{"--frames", "1", "--size", size, "--scene", scene, "--data-dir", data.string()};
  if (start != kSecond) args.insert(args.end(), {"--seed", "3"});
  fs::remove_all(data);
  double seconds = 0;
  long peak = 0, worstPeak = 0;
  if (start == kWarm && !Run(args, &seconds, nullptr)) state.SkipWithError("the game failed");
  for (auto _ : state) {
    if (start != kWarm) {
      state.PauseTiming();
      fs::remove_all(data);
      // A player's first start, not timed: the second is.
      if (start == kSecond && !Run(args, &seconds, nullptr)) state.SkipWithError("the game failed");
      state.ResumeTiming();
    }
    if (!Run(args, &seconds, &peak)) {
      state.SkipWithError("the game failed");
      break;
    }
    worstPeak = std::max(worstPeak, peak);
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MiB"] = static_cast<double>(worstPeak) / 1024.0;
  fs::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgNames({"size", "scene", "start"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {kCold, kWarm, kSecond}})
    ->Apply(AddStatistics);

// range(0): the size.
void BM_PeakMemoryOfARun(benchmark::State& state) {
  const std::string size = kSizes[state.range(0)];
  state.SetLabel(size + " 600 frames of play");
  const fs::path data = Folder("memory");
  long peak = 0, worstPeak = 0;
  double seconds = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    if (!Run({"--frames", "600", "--fixed-dt", "0.016667", "--autoplay", "--seed", "3", "--size", size, "--data-dir",
              data.string()},
             &seconds, &peak)) {
      state.SkipWithError("the game failed");
      break;
    }
    worstPeak = std::max(worstPeak, peak);
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MiB"] = static_cast<double>(worstPeak) / 1024.0;
  fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryOfARun)->ArgName("size")->DenseRange(0, 2)->Apply(AddStatistics);

}  // namespace
