// What one frame spent its time on, for finding where the slow frames of a
// long run come from: the time of each phase of the frame, and how often the
// things that may make a frame slow happened in it (a scene loaded, a panel
// opened, the save written, a picture rasterised on the drawing thread or
// waited for, cache entries evicted, a sound started, a blur worked out). Off unless switched
// on (the game's --slow-frames); while off, each mark is one test of a flag.
// Only the thread that switched it on is counted (a worker's file writes are
// not the frame's).
// Fixed-size counters: marking allocates nothing.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace engine::frame_probe {

enum class Phase : std::uint8_t {
  Input,
  Physics,
  FirstFrames,  // components' first frames
  Ticks,
  Sequences,  // sequences and delayed calls
  Animate,
  LateTicks,
  Tweens,
  Render,
  Teardown,    // objects destroyed at the end of the frame, the old scene unloaded
  SceneBuild,  // a scene's builder
  kCount
};

enum class Event : std::uint8_t {
  SceneLoad,
  PanelOpened,
  Save,            // a durable write of a file
  DrawingThreadRaster,
  AwaitedRaster,   // a picture asked of the worker ahead, waited for
  Eviction,        // rasters dropped from the cache
  SoundStarted,
  ScenesFirstDraw,  // the first frame of a scene gathers its pictures and prepares the rest
  BlurWorkedOut,    // a blurred panel's blur worked out again rather than reused
  kCount
};

inline constexpr std::size_t kPhases = static_cast<std::size_t>(Phase::kCount);
inline constexpr std::size_t kEvents = static_cast<std::size_t>(Event::kCount);

struct Frame {
  std::array<double, kPhases> ms{};
  std::array<std::uint32_t, kEvents> events{};
};

// Switched on or off from the thread that runs the frames.
void Enable(bool on);
bool Enabled();
// Starts a new frame's record (zeroes it).
void StartFrame();
// The record of the frame under way (or the last one, before StartFrame).
const Frame& Current();
void Note(Event event);
void AddTime(Phase phase, double ms);

const char* Name(Phase phase);
const char* Name(Event event);

// Times the rest of the scope as `phase` while the probe is on.
class PhaseTimer {
 public:
  explicit PhaseTimer(Phase phase) : phase_(phase), on_(Enabled()) {
    if (on_) start_ = std::chrono::steady_clock::now();
  }
  ~PhaseTimer() {
    if (on_) AddTime(phase_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
  }
  PhaseTimer(const PhaseTimer&) = delete;
  PhaseTimer& operator=(const PhaseTimer&) = delete;

 private:
  Phase phase_;
  bool on_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine::frame_probe
