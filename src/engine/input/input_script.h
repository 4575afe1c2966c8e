// Scripted input for test runs (--script FILE). One entry per line:
//   FRAME tap X Y      a press and release at screen pixel (X, Y)
//   FRAME key NAME     key A, D, Escape or Back goes down
//   FRAME click NAME   the button of the active object named NAME is pressed
//                      (NAME is the rest of the line and may hold spaces)
//   FRAME drag X1 Y1 X2 Y2 N
//                      a press at (X1, Y1) that moves in a straight line to
//                      (X2, Y2) over the next N frames (1 or more) and is
//                      released there in the last of them
//   FRAME wheel X Y AMOUNT
//                      the mouse wheel over (X, Y) turns AMOUNT notches
//                      (positive: away from the user)
//   FRAME close        the window's close button: the game ends after that
//                      frame, as when the player closes the window
//   FRAME focus off|on the window loses or regains the input focus (the app
//                      goes to the background or comes back); seen from the
//                      next frame, as a platform event would be
// FRAME is the frame number (0 is the first frame); blank lines and lines
// starting with '#' are ignored. Entries are applied in the input phase of
// their frame, in file order within a frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine::input {

struct ScriptEntry {
  // A drag is parsed into Pointer entries: its down, a move per frame, its up.
  enum class Kind { Tap, Key, Click, Pointer, Wheel, Close, Focus };
  std::int64_t frame = 0;
  Kind kind = Kind::Tap;
  Vec2 position;     // Tap, Pointer, Wheel
  PointerPhase phase = PointerPhase::Down;  // Pointer
  std::int64_t pointerId = 0;               // Pointer: one id per drag
  float amount = 0;                         // Wheel
  Key key = Key::A;  // Key
  bool focused = true;  // Focus
  std::string name;  // Click: the object's name
  int line = 0;      // line in the file, from 1
};

// The bounds of a script: bigger files, more lines or more events are
// refused with a message, not read.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
inline constexpr int kMaxScriptLines = 200'000;
inline constexpr std::size_t kMaxScriptEntries = 200'000;

// Parses a whole script, sorted by frame (file order kept within a frame).
// On a malformed line: nullopt, and `error` names `source`, the line number
// and what is wrong.
std::optional<std::vector<ScriptEntry>> ParseScript(std::string_view text, std::string_view source,
                                                    std::string* error);

// Reads and parses the file and makes it the running script; false (and
// `error` filled) when the file cannot be read (missing, a folder, a FIFO, a
// device, too large), is over a bound or has a malformed line, and the
// running script is then left as it was. Never throws.
bool LoadScript(const std::filesystem::path& path, std::string* error);
// Makes `entries` (sorted by frame) the running script.
void SetScript(std::vector<ScriptEntry> entries);
void ClearScript();

// Names of the objects whose buttons the script presses in this frame.
std::span<const std::string* const> ScriptedClicks();

}  // namespace engine::input
