/*
 * Collects mouse, touch, wheel, key and focus input as it arrives and hands it to the game one
 * frame at a time. HandleEvent and the Inject functions write to the pending half of a single
 * shared State; BeginFrame makes that half current, adds the script's input for the frame and then
 * tells the focus listeners of a change. The queries read the current half, so their answers
 * change with BeginFrame and not whenever an event comes in.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/render/platform.h"
#include "engine/render/screen.h"

namespace engine::input {
namespace detail {
void ApplyScriptFrame(std::int64_t frame);
// These three write to the frame being run, not to the pending half, so what is added while
// BeginFrame applies the script is seen in that same frame.
void AddToFrame(const PointerEvent& event);
void AddWheelToFrame(const WheelEvent& event);
void AddKeyToFrame(Key key);
}  // namespace detail

namespace {

// QueueKey and KeyDown index by the enum value without a check, so a new Key needs this raised.
constexpr std::size_t kKeyCount = 4;

struct Listener {
  int id;
  std::function<void(bool)> call;
};

struct State {
  // The two lists of a kind swap every frame, so both get room from the start.
  State() {
    pointers.reserve(16);
    pendingPointers.reserve(16);
    wheels.reserve(8);
    pendingWheels.reserve(8);
  }
  // Events of the frame being run, and those waiting for the next one. Both
  // keep their capacity, so steady frames allocate nothing.
  std::vector<PointerEvent> pointers, pendingPointers;
  std::vector<WheelEvent> wheels, pendingWheels;
  std::array<bool, kKeyCount> keys{}, pendingKeys{};
  bool focused = true, pendingFocused = true;
  // True only in the frame where focus went away; `focused` stays false for as long as it is gone.
  bool focusLost = false;
  bool focusChangePending = false;
  std::int64_t nextInjectedId = 1'000'000;
  std::vector<Listener> listeners;
  int nextListenerId = 1;
};

State& S() {
  static State state;
  return state;
}

// Mouse positions come in window points; the screen is drawn in pixels
// (they differ on high-density screens).
Vec2 MouseToScreen(int x, int y) {
  if (const Platform* platform = Platform::Current()) return platform->WindowToScreen(x, y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

// A flag and not a count: two presses of a key between frames are seen as one.
void QueueKey(Key key) { S().pendingKeys[static_cast<std::size_t>(key)] = true; }

void QueueFocus(bool focused) {
  State& s = S();
  // Compared with the newest queued state, so a repeated event for the same change is dropped.
  if (s.pendingFocused == focused) return;
  s.pendingFocused = focused;
  s.focusChangePending = true;
}

}  // namespace

bool HandleEvent(const SDL_Event& e) {
  State& s = S();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also makes mouse events out of touches. Those are left out here, as the finger events
      // report the same touch and one tap would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      s.pendingPointers.push_back({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                   kMousePointer, MouseToScreen(e.button.x, e.button.y)});
      return true;
    }
    case SDL_MOUSEMOTION: {
      // Only movement with the left button held is a Move; plain hovering is not reported.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
      s.pendingPointers.push_back({PointerPhase::Move, kMousePointer, MouseToScreen(e.motion.x, e.motion.y)});
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // Some systems turn the wheel direction round ("natural" scrolling); undoing that gives the
      // same turn of the wheel the same sign. preciseY keeps fractions of a notch.
      const float amount = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      // A purely sideways scroll has no vertical part: it counts as handled but queues nothing.
      if (amount == 0) return true;
      s.pendingWheels.push_back({MouseToScreen(e.wheel.mouseX, e.wheel.mouseY), amount});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // The reverse case of the mouse branch: touches SDL makes out of the mouse are already
      // reported there.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // Finger positions are fractions of the drawn screen.
      const Vec2 size = screen::Size();
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      // A finger at x = 0.25 on a screen 1080 wide gives 270.
      s.pendingPointers.push_back({phase, static_cast<std::int64_t>(e.tfinger.fingerId),
                                   {e.tfinger.x * size.x, e.tfinger.y * size.y}});
      return true;
    }
    case SDL_KEYDOWN:
      // Holding a key down sends repeats; only the first press sets the flag. Repeats of keys not
      // listed below count as handled too.
      if (e.key.repeat) return true;
      switch (e.key.keysym.sym) {
        case SDLK_a: QueueKey(Key::A); return true;
        case SDLK_d: QueueKey(Key::D); return true;
        case SDLK_ESCAPE: QueueKey(Key::Escape); return true;
        // The back button on Android.
        case SDLK_AC_BACK: QueueKey(Key::Back); return true;
        default: return false;
      }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        QueueFocus(false);
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        QueueFocus(true);
        return true;
      }
      return false;
    // One switch away from a mobile app may send this as well as the window event; QueueFocus
    // ignores the second.
    case SDL_APP_WILLENTERBACKGROUND:
      QueueFocus(false);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      QueueFocus(true);
      return true;
    default:
      return false;
  }
}

void BeginFrame(std::int64_t frame) {
  State& s = S();
  // Cleared before the swap because this list becomes the pending one; otherwise its old events
  // would return a frame later.
  s.pointers.clear();
  std::swap(s.pointers, s.pendingPointers);
  s.wheels.clear();
  std::swap(s.wheels, s.pendingWheels);
  s.keys = s.pendingKeys;
  s.pendingKeys = {};
  const bool wasFocused = s.focused;
  s.focused = s.pendingFocused;
  s.focusLost = wasFocused && !s.focused;
  // Focus lost and regained between two frames ends where it began: wasFocused and focused are
  // both true, so focusLost stays false and no listener is called.
  const bool changed = s.focusChangePending && wasFocused != s.focused;
  s.focusChangePending = false;
  // Comes after the swaps, so the script adds to this frame's lists, and before the listeners,
  // which then see the frame complete.
  detail::ApplyScriptFrame(frame);
  if (changed) {
    // A listener may add or remove listeners; call by index over a stable count.
    const std::size_t n = s.listeners.size();
    for (std::size_t i = 0; i < n && i < s.listeners.size(); ++i) {
      auto call = s.listeners[i].call;  // the listener may remove itself
      call(s.focused);
    }
  }
}

// True for the one frame after the press, not for as long as the key is held: releases are not
// tracked.
bool KeyDown(Key key) { return S().keys[static_cast<std::size_t>(key)]; }

// Views the current list, which the next BeginFrame clears and swaps; copy events that are needed
// for longer.
std::span<const PointerEvent> PointerEvents() { return S().pointers; }

int PressCount() {
  return static_cast<int>(std::count_if(S().pointers.begin(), S().pointers.end(),
                                        [](const PointerEvent& p) { return p.phase == PointerPhase::Down; }));
}

std::span<const WheelEvent> WheelEvents() { return S().wheels; }

bool HasFocus() { return S().focused; }
bool FocusLost() { return S().focusLost; }

int AddFocusListener(std::function<void(bool)> listener) {
  State& s = S();
  s.listeners.push_back({s.nextListenerId, std::move(listener)});
  // Ids are not used twice, so removing a listener a second time does nothing.
  return s.nextListenerId++;
}

void RemoveFocusListener(int id) {
  auto& l = S().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const Listener& x) { return x.id == id; }), l.end());
}

void InjectPointer(PointerPhase phase, std::int64_t pointerId, Vec2 position) {
  S().pendingPointers.push_back({phase, pointerId, position});
}

void InjectTap(Vec2 position) {
  // Each tap gets a fresh id, so several taps in one frame stay separate pointers. Down and Up are
  // queued together and arrive in the same frame.
  const std::int64_t id = S().nextInjectedId++;
  InjectPointer(PointerPhase::Down, id, position);
  InjectPointer(PointerPhase::Up, id, position);
}

void InjectWheel(Vec2 position, float amount) { S().pendingWheels.push_back({position, amount}); }

void InjectKey(Key key) { QueueKey(key); }
void InjectFocus(bool focused) { QueueFocus(focused); }

// Both id counters run on, so an id kept from before cannot match a listener added afterwards.
void Reset() {
  State& s = S();
  s.pointers.clear();
  s.pendingPointers.clear();
  s.wheels.clear();
  s.pendingWheels.clear();
  s.keys = {};
  s.pendingKeys = {};
  s.focused = s.pendingFocused = true;
  s.focusLost = s.focusChangePending = false;
  s.listeners.clear();
  ClearScript();
}

const char* KeyName(Key key) {
  switch (key) {
    case Key::A: return "A";
    case Key::D: return "D";
    case Key::Escape: return "Escape";
    case Key::Back: return "Back";
  }
  return "?";
}

namespace detail {

void AddToFrame(const PointerEvent& event) { S().pointers.push_back(event); }

void AddWheelToFrame(const WheelEvent& event) { S().wheels.push_back(event); }

void AddKeyToFrame(Key key) { S().keys[static_cast<std::size_t>(key)] = true; }

// Uses the same counter as InjectTap, so ids drawn here and those of injected taps do not collide.
std::int64_t NextInjectedId() { return S().nextInjectedId++; }

}  // namespace detail
}  // namespace engine::input
