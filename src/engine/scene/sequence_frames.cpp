// Coroutine frames of timed sequences, recycled by size. Panels that pop,
// dialogs that type and countdowns start the same few sequences again and
// again; keeping their frames makes a restart free of heap allocation once
// each size has been seen. Frames are only made and freed on the main thread.
#include <array>
#include <new>
#include <utility>

#include "engine/scene/sequence.h"

namespace engine {
namespace {

constexpr std::size_t kGrain = 64;       // frame sizes are rounded up to this
constexpr std::size_t kBuckets = 64;     // frames up to 4 KiB are recycled

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  std::array<FreeFrame*, kBuckets> heads{};
  bool closed = false;  // after exit-time teardown frames go straight back
  ~FramePool() {
    for (FreeFrame*& head : heads)
      while (head) ::operator delete(std::exchange(head, head->next));
    closed = true;
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

std::size_t Bucket(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t b = Bucket(size);
  FramePool& pool = Pool();
  if (b < kBuckets && !pool.closed && pool.heads[b]) {
    FreeFrame* frame = pool.heads[b];
    pool.heads[b] = frame->next;
    return frame;
  }
  // The global allocator, so allocation counters of the tests see new frames.
  return ::operator new(b < kBuckets ? (b + 1) * kGrain : size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t b = Bucket(size);
  FramePool& pool = Pool();
  if (b >= kBuckets || pool.closed) {
    ::operator delete(frame);
    return;
  }
  pool.heads[b] = new (frame) FreeFrame{pool.heads[b]};
}

}  // namespace engine
