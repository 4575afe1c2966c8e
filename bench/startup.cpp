// The game binary as a player starts it, headless: the time from the
// process's start to its first frame shown (`--frames 1`; the game tells the
// moment in its summary line) and its peak resident memory, at the phone sizes 720 x 1280, 1080 x 2340 and 1440 x 3200, in the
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

// Runs the game with `args`: the time from its start to its first frame
// shown and to its exit, in seconds, and its peak memory in KiB.
struct Timing {
  double firstFrame = 0, exit = 0;
  long peakKiB = 0;
};
bool Run(const std::vector<std::string>& args, Timing* timing) {
  std::vector<std::string> all{kGame.string(), "--headless", "--summary"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return false;
  }
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  // The summary line tells when the first frame was shown, on the same clock.
  const std::string key = "\"firstFrameClockNs\":";
  const std::size_t at = text.rfind(key);
  if (at == std::string::npos) return false;
  const long long shown = std::stoll(text.substr(at + key.size()));
  const long long started =
      std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
  if (timing) {
    timing->firstFrame = static_cast<double>(shown - started) * 1e-9;
    timing->exit = std::chrono::duration<double>(end - start).count();
    timing->peakKiB = usage.ru_maxrss;
  }
  return true;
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
  Timing t;
  double exitSeconds = 0;
  long worstPeak = 0;
  if (start == kWarm && !Run(args, nullptr)) state.SkipWithError("the game failed");
  for (auto _ : state) {
    if (start != kWarm) {
      fs::remove_all(data);
      // A player's first start, not timed: the second is.
      if (start == kSecond && !Run(args, nullptr)) state.SkipWithError("the game failed");
    }
    if (!Run(args, &t)) {
      state.SkipWithError("the game failed");
      break;
    }
    worstPeak = std::max(worstPeak, t.peakKiB);
    exitSeconds = std::max(exitSeconds, t.exit);
    state.SetIterationTime(t.firstFrame);
  }
  // The time is to the first frame; the process then also finishes its
  // writes (and the pictures it makes ahead) before it exits.
  state.counters["peak_MiB"] = static_cast<double>(worstPeak) / 1024.0;
  state.counters["exit_ms"] = exitSeconds * 1e3;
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
  Timing t;
  long worstPeak = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    if (!Run({"--frames", "600", "--fixed-dt", "0.016667", "--autoplay", "--seed", "3", "--size", size, "--data-dir",
              data.string()},
             &t)) {
      state.SkipWithError("the game failed");
      break;
    }
    worstPeak = std::max(worstPeak, t.peakKiB);
    state.SetIterationTime(t.exit);
  }
  state.counters["peak_MiB"] = static_cast<double>(worstPeak) / 1024.0;
  fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryOfARun)->ArgName("size")->DenseRange(0, 2)->Apply(AddStatistics);

}  // namespace
