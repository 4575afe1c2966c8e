/*
 * Adds up phase times and event counts in one shared record, which starts empty each frame. Enable
 * picks the counted thread, StartFrame clears the record, Note and AddTime add to it, and Current
 * must be read before the next StartFrame clears it.
 */
#include "engine/platform/frame_probe.h"

#include <thread>

namespace engine::frame_probe {
namespace {

struct State {
  bool on = false;
  std::thread::id thread;  // the thread that runs the frames: workers' doings are not the frame's
  Frame frame;
};

State& The() {
  static State state;
  return state;
}

}  // namespace

void Enable(bool on) {
  // Switching off also clears the record, so read Current first.
  The().on = on;
  The().thread = std::this_thread::get_id();
  The().frame = {};
}

bool Enabled() { return The().on; }

void StartFrame() { The().frame = {}; }

// A reference to the live record, not a snapshot: copy it to keep a frame's figures.
const Frame& Current() { return The().frame; }

void Note(Event event) {
  State& s = The();
  if (s.on && std::this_thread::get_id() == s.thread) ++s.frame.events[static_cast<std::size_t>(event)];
}

void AddTime(Phase phase, double ms) {
  State& s = The();
  // Adds rather than sets: a phase timed twice in a frame, 2 ms then 3 ms, reads 5. Nested timers
  // each count the shared time.
  if (s.on && std::this_thread::get_id() == s.thread) s.frame.ms[static_cast<std::size_t>(phase)] += ms;
}

const char* Name(Phase phase) {
  switch (phase) {
    case Phase::Input: return "input";
    case Phase::Physics: return "physics";
    case Phase::FirstFrames: return "first-frames";
    case Phase::Ticks: return "ticks";
    case Phase::Sequences: return "sequences";
    case Phase::Animate: return "animate";
    case Phase::LateTicks: return "late-ticks";
    case Phase::Tweens: return "tweens";
    case Phase::Render: return "render";
    case Phase::Teardown: return "teardown";
    case Phase::SceneBuild: return "scene-build";
    case Phase::kCount: break;
  }
  // Reached by kCount or a value outside the enum; without a default case, compilers can warn of
  // an unnamed phase.
  return "?";
}

const char* Name(Event event) {
  switch (event) {
    case Event::SceneLoad: return "scene-load";
    case Event::PanelOpened: return "panel-opened";
    case Event::Save: return "save";
    case Event::DrawingThreadRaster: return "drawing-thread-raster";
    case Event::AwaitedRaster: return "awaited-raster";
    case Event::Eviction: return "eviction";
    case Event::SoundStarted: return "sound-started";
    case Event::ScenesFirstDraw: return "scenes-first-draw";
    case Event::BlurWorkedOut: return "blur-worked-out";
    case Event::kCount: break;
  }
  return "?";
}

}  // namespace engine::frame_probe
