// Hands work from an advertising network's own threads to the game's main
// thread. A network client posts its callbacks here; the ads host drains the
// queue once per frame, so every handler of the game runs on the main thread,
// between two frames' game code, never in the middle of one.
#pragma once

#include <functional>

namespace ads {

class MainThreadQueue {
 public:
  // Queues `work` to run on the main thread at the next drain. Any thread.
  static void Post(std::function<void()> work);
  // Runs everything queued so far, in posting order; work posted while it
  // runs waits for the next drain. Main thread only.
  static void Drain();
  // Number of posts waiting (tests, diagnostics).
  static std::size_t Pending();
  // Whether the caller runs on the main thread: the thread that started the
  // program, unless `BindToThisThread` moved it.
  static bool OnMainThread();
  // Makes the calling thread the main thread (the program's frame loop runs
  // on the thread that set up the game).
  static void BindToThisThread();
};

}  // namespace ads
