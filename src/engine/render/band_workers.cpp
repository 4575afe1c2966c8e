#include "engine/render/band_workers.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: _mm_pause while a band is waited for
#endif

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// `next_` holds the piece's number, its band count and the next band.
constexpr int kBandBits = 20, kPieceShift = 2 * kBandBits;
constexpr std::uint64_t kBandMask = (std::uint64_t{1} << kBandBits) - 1;
constexpr std::uint32_t kPieceMask = (std::uint32_t{1} << 24) - 1;

std::uint32_t PieceOf(std::uint64_t next) { return static_cast<std::uint32_t>(next >> kPieceShift); }
int BandsOf(std::uint64_t next) { return static_cast<int>((next >> kBandBits) & kBandMask); }
int BandOf(std::uint64_t next) { return static_cast<int>(next & kBandMask); }

// How long a helper looks for the next piece before it sleeps: the pieces
// of one blur come one after another.
constexpr int kSpins = 4000;

inline void Pause() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

int BandWorkers::HelpersFor(unsigned cores) {
  if (!kThreads) return 0;
  return static_cast<int>(std::clamp(cores, 1u, 4u)) - 1;
}

BandWorkers::BandWorkers(int helpers) : helpers_(kThreads ? std::clamp(helpers, 0, 8) : 0) {}

BandWorkers::~BandWorkers() { Stop(); }

void BandWorkers::Stop() {
  if (threads_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  stopping_.store(false);
}

void BandWorkers::Dispatch(int bands, Call call, void* context) {
  if (helpers_ == 0 || bands == 1) {
    for (int band = 0; band < bands; ++band) call(context, band, 0);
    return;
  }
  if (threads_.empty()) {
    threads_.reserve(static_cast<std::size_t>(helpers_));
    for (int k = 1; k <= helpers_; ++k) threads_.emplace_back([this, k] { Help(k); });
  }
  const auto count = static_cast<std::uint64_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(bands), kBandMask));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    piece_ = (piece_ + 1) & kPieceMask;
    call_ = call;
    context_ = context;
    done_.store(0, std::memory_order_relaxed);
    next_.store((static_cast<std::uint64_t>(piece_) << kPieceShift) | (count << kBandBits), std::memory_order_release);
  }
  wake_.notify_all();
  Work(piece_, 0);
  // The bands the helpers took: each is short, so the wait is too.
  for (int spins = 0; done_.load(std::memory_order_acquire) < static_cast<int>(count); ++spins) {
    if (spins < kSpins)
      Pause();
    else
      std::this_thread::yield();
  }
}

void BandWorkers::Work(std::uint32_t piece, int worker) {
  std::uint64_t next = next_.load(std::memory_order_acquire);
  while (PieceOf(next) == piece && BandOf(next) < BandsOf(next)) {
    if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    // The band is ours, and the piece cannot end before it is done.
    call_(context_, BandOf(next), worker);
    done_.fetch_add(1, std::memory_order_release);
    next = next_.load(std::memory_order_acquire);
  }
}

void BandWorkers::Help(int worker) {
  std::uint32_t seen = 0;
  for (;;) {
    bool found = false;
    for (int spins = 0; spins < kSpins && !found; ++spins) {
      found = PieceOf(next_.load(std::memory_order_acquire)) != seen;
      if (!found) Pause();
    }
    if (!found) {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_.load() || PieceOf(next_.load(std::memory_order_acquire)) != seen; });
    }
    if (stopping_.load()) return;
    seen = PieceOf(next_.load(std::memory_order_acquire));
    Work(seen, worker);
  }
}

}  // namespace engine
