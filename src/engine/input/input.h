// Player input of one frame: pointer presses (mouse and touch), the keys the
// game reads and the window's focus. The platform loop feeds every SDL event
// to `HandleEvent`; at the start of each frame's input phase `BeginFrame`
// makes what arrived since the last frame the frame's input, so every query
// below answers "during this frame" and stays the same for the whole frame.
//
// Screen positions are in render pixels of the screen: origin at the top-left
// corner, x to the right, y downwards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/math.h"

union SDL_Event;

namespace engine::input {

enum class Key { A, D, Escape, Back };

// Down and Up as the finger or the left mouse button goes; Move while it is
// down and moves (the mouse with its left button held, a finger on the glass).
enum class PointerPhase { Down, Up, Move };

// One finger or the mouse going down, moving or going up.
struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  std::int64_t pointerId = 0;  // the finger; kMousePointer for the mouse
  Vec2 position;               // screen pixels
};

inline constexpr std::int64_t kMousePointer = INT64_MIN;

// A turn of the mouse wheel over `position`: `amount` notches, positive when
// turned away from the user (towards the top of a list).
struct WheelEvent {
  Vec2 position;  // screen pixels
  float amount = 0;
};

// Takes one SDL event; true when it was an input event this module uses.
// Synthetic mouse events made from touches (and touches made from the mouse)
// are dropped, so a finger counts once.
bool HandleEvent(const SDL_Event& event);

// For the input system: makes the events received since the previous frame
// the input of frame `frame`, then adds the scripted input of that frame and
// tells the focus listeners of focus changes.
void BeginFrame(std::int64_t frame);

// True when `key` went down during this frame (key repeats do not count).
bool KeyDown(Key key);
// The frame's pointer downs and ups, in the order they happened.
std::span<const PointerEvent> PointerEvents();
// Number of pointer downs in this frame (every finger is one).
int PressCount();
// The frame's wheel turns, in the order they happened.
std::span<const WheelEvent> WheelEvents();

// Whether the window has the input focus (true until told otherwise).
bool HasFocus();
// True when the focus was lost during this frame.
bool FocusLost();
// Calls `listener(focused)` in the input phase of the frame after each focus
// change; the id removes it again.
int AddFocusListener(std::function<void(bool focused)> listener);
void RemoveFocusListener(int id);

// Input made by code (tests, the input script): takes effect at the next
// BeginFrame, exactly like a platform event.
void InjectPointer(PointerPhase phase, std::int64_t pointerId, Vec2 position);
// A press and release at `position` with a fresh pointer id.
void InjectTap(Vec2 position);
void InjectWheel(Vec2 position, float amount);
void InjectKey(Key key);
void InjectFocus(bool focused);

// Forgets queued and current input, focus listeners and the loaded script
// (a new world, tests).
void Reset();

// The text of a key as scripts write it ("A", "D", "Escape", "Back").
const char* KeyName(Key key);

}  // namespace engine::input
