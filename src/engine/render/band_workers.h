// A few helper threads that share one piece of drawing work with the thread
// that draws: the work is cut into bands (of rows, of columns), and the
// drawing thread and the helpers each take the next band not yet taken
// until none is left. The helpers start with the first work given them and
// wait, asleep, between pieces; once they run, giving them work allocates
// nothing.
//
// Where the platform has no threads (a browser build without them) or no
// helpers are asked for, the drawing thread does every band itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

class BandWorkers {
 public:
  // Helpers for a processor of this many cores: one fewer, at most three.
  static int HelpersFor(unsigned cores);

  explicit BandWorkers(int helpers);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  // Runs work(band, worker) for every band in [0, bands), each once, and
  // returns when all are done. `worker` is 0 on the drawing thread and
  // 1..Helpers() on the helpers, so per-worker scratch space can be kept.
  template <typename Work>
  void Run(int bands, Work&& work) {
    if (bands <= 0) return;
    using Held = std::remove_reference_t<Work>;
    Dispatch(bands, [](void* context, int band, int worker) { (*static_cast<Held*>(context))(band, worker); },
             const_cast<void*>(static_cast<const void*>(&work)));
  }

  // How many helpers share the work (0: the drawing thread alone).
  int Helpers() const { return helpers_; }
  // Stops the helpers (they start again with the next work).
  void Stop();
  // Whether the helper threads are running.
  bool Running() const { return !threads_.empty(); }

 private:
  using Call = void (*)(void*, int, int);
  void Dispatch(int bands, Call call, void* context);
  void Help(int worker);
  // Takes and does bands of the current piece until none is left.
  void Work(std::uint32_t piece, int worker);

  int helpers_ = 0;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> stopping_{false};
  // The current piece of work: its number in the high half of `next_`, the
  // next band in the low half, so a helper still taking bands of a piece
  // that is over takes none of the next.
  std::atomic<std::uint64_t> next_{0};
  std::atomic<int> done_{0};
  std::uint32_t piece_ = 0;
  Call call_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
