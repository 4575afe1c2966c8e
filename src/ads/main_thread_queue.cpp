#include "ads/main_thread_queue.h"

#include <cassert>
#include <mutex>
#include <thread>
#include <vector>

namespace ads {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> waiting;
  std::vector<std::function<void()>> running;  // kept between drains so its storage is reused
  std::thread::id mainThread = std::this_thread::get_id();
  bool draining = false;  // main thread only
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Static initialisation runs on the thread that starts the program.
[[maybe_unused]] const bool kBound = (TheQueue(), true);

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.waiting.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  Queue& q = TheQueue();
  assert(OnMainThread() && "the ads event queue is drained on the main thread");
  if (q.draining) return;  // a handler that runs a nested drain: the outer one goes on
  {
    std::lock_guard lock(q.mutex);
    if (q.waiting.empty()) return;
    q.running.swap(q.waiting);
  }
  q.draining = true;
  // A handler may post again (or drain re-entrantly through a nested frame);
  // take each item out before calling it.
  for (std::size_t i = 0; i < q.running.size(); ++i) {
    std::function<void()> work = std::move(q.running[i]);
    if (work) work();
  }
  q.running.clear();
  q.draining = false;
}

std::size_t MainThreadQueue::Pending() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

bool MainThreadQueue::OnMainThread() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.mainThread == std::this_thread::get_id();
}

void MainThreadQueue::BindToThisThread() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.mainThread = std::this_thread::get_id();
}

}  // namespace ads
