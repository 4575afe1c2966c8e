// Timed sequences: C++20 coroutines run by a component. A sequence body
// `co_await`s a wait and the World resumes it in the sequence phase of the
// frame in which the wait is over:
//
//   engine::Sequence Blink(float t) {
//     co_await engine::WaitSeconds{t};   // scaled game time
//     co_await engine::NextFrame{};      // the next frame
//   }
//   handle = StartSequence(Blink(0.1f));
//
// A wait is never over in the frame in which it began.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Sequence {
 public:
  struct promise_type {
    double resumeAt = 0;          // game time (or real time) the wait ends
    bool realTime = false;        // the wait is measured in unscaled time
    std::int64_t earliestFrame = 0;  // the wait is not over before this frame

    // Frames are recycled by size (sequence_frames.cpp): a sequence started
    // again allocates nothing after the first time.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // sequences must not throw
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  // Gives up ownership of the coroutine (the World takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Waits `seconds` of scaled game time.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time (goes on while the time scale is 0).
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the next frame's sequence phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Names a running sequence so that it can be stopped. Stopping a sequence
// that already ended does nothing.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::uint64_t id) : id_(id) {}
  void Stop();
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

 private:
  std::uint64_t id_ = 0;
};

}  // namespace engine
