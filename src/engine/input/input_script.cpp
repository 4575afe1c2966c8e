#include "engine/input/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <utility>

#include "engine/platform/files.h"
#include "engine/platform/quit_signal.h"

namespace engine::input {
namespace detail {
void AddToFrame(const PointerEvent& event);
void AddWheelToFrame(const WheelEvent& event);
void AddKeyToFrame(Key key);
std::int64_t NextInjectedId();
}  // namespace detail

namespace {

struct Running {
  std::vector<ScriptEntry> entries;
  std::size_t next = 0;  // first entry not yet applied
  std::vector<const std::string*> clicks;  // this frame's
};

Running& R() {
  static Running running;
  return running;
}

// Splits a line at runs of spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Joins message parts. Built by appending: chains of operator+ on
// temporaries trip a false -Wrestrict warning of GCC 12 in optimised builds.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

std::optional<Key> ParseKey(std::string_view name) {
  for (Key k : {Key::A, Key::D, Key::Escape, Key::Back})
    if (name == KeyName(k)) return k;
  return std::nullopt;
}

// Pointer ids of scripted drags: far from the platform's and the injected ones.
constexpr std::int64_t kFirstDragId = 4'000'000'000'000;
// The longest drag, in frames (ten seconds): a drag becomes one entry per frame.
constexpr int kLongestDrag = 600;

// Reads `count` numbers from w[first] on; false when one is not a number.
bool Numbers(const std::vector<std::string_view>& w, std::size_t first, std::size_t count, float* out) {
  for (std::size_t i = 0; i < count; ++i)
    if (!ParseNumber(w[first + i], out[i])) return false;
  return true;
}

// The entries of a drag starting at `entry.frame`: down, one move per frame,
// up with the last move.
void ExpandDrag(const ScriptEntry& entry, Vec2 from, Vec2 to, int frames, std::int64_t id,
                std::vector<ScriptEntry>& out) {
  ScriptEntry e = entry;
  e.kind = ScriptEntry::Kind::Pointer;
  e.pointerId = id;
  e.phase = PointerPhase::Down;
  e.position = from;
  out.push_back(e);
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    e.frame = entry.frame + i;
    e.phase = PointerPhase::Move;
    e.position = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    out.push_back(e);
  }
  e.phase = PointerPhase::Up;
  out.push_back(e);
}

// Fills `entry` from the words of one line; an empty text on success, else
// what is wrong. A drag's end, frame count and id go to `drag`.
struct DragWords {
  Vec2 to;
  int frames = 0;
};
std::string ParseLine(const std::vector<std::string_view>& w, ScriptEntry& entry, DragWords& drag) {
  if (!ParseNumber(w[0], entry.frame) || entry.frame < 0)
    return Join({"'", w[0], "' is not a frame number (a whole number from 0)"});
  if (w.size() < 2) return "a frame number needs an action: tap X Y, key NAME, click NAME, drag, wheel, focus or close";
  const std::string_view action = w[1];
  if (action == "tap") {
    if (w.size() != 4) return "tap needs two coordinates: FRAME tap X Y";
    float x = 0, y = 0;
    if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y))
      return Join({"tap coordinates must be numbers, got '", w[2], "' '", w[3], "'"});
    entry.kind = ScriptEntry::Kind::Tap;
    entry.position = {x, y};
    return {};
  }
  if (action == "key") {
    if (w.size() != 3) return "key needs one key name: FRAME key A|D|Escape|Back";
    const auto key = ParseKey(w[2]);
    if (!key) return Join({"unknown key '", w[2], "' (A, D, Escape or Back)"});
    entry.kind = ScriptEntry::Kind::Key;
    entry.key = *key;
    return {};
  }
  if (action == "click") {
    if (w.size() < 3) return "click needs an object name: FRAME click NAME";
    // The name is the rest of the line, so names with spaces work too.
    const std::string_view last = w.back();
    entry.kind = ScriptEntry::Kind::Click;
    entry.name = std::string(w[2].data(), static_cast<std::size_t>(last.data() + last.size() - w[2].data()));
    return {};
  }
  if (action == "drag") {
    float v[4] = {};
    if (w.size() != 7 || !Numbers(w, 2, 4, v) || !ParseNumber(w[6], drag.frames) || drag.frames < 1 ||
        drag.frames > kLongestDrag)
      return "drag needs two points and a frame count from 1 to 600: FRAME drag X1 Y1 X2 Y2 N";
    entry.kind = ScriptEntry::Kind::Pointer;
    entry.position = {v[0], v[1]};
    drag.to = {v[2], v[3]};
    return {};
  }
  if (action == "wheel") {
    float v[3] = {};
    if (w.size() != 5 || !Numbers(w, 2, 3, v)) return "wheel needs a point and an amount: FRAME wheel X Y AMOUNT";
    entry.kind = ScriptEntry::Kind::Wheel;
    entry.position = {v[0], v[1]};
    entry.amount = v[2];
    return {};
  }
  if (action == "focus") {
    if (w.size() != 3 || (w[2] != "off" && w[2] != "on")) return "focus needs off or on: FRAME focus off|on";
    entry.kind = ScriptEntry::Kind::Focus;
    entry.focused = w[2] == "on";
    return {};
  }
  if (action == "close") {
    if (w.size() != 2) return "close takes nothing more: FRAME close";
    entry.kind = ScriptEntry::Kind::Close;
    return {};
  }
  return Join({"unknown action '", action, "' (tap, key, click, drag, wheel, focus or close)"});
}

}  // namespace

std::optional<std::vector<ScriptEntry>> ParseScript(std::string_view text, std::string_view source,
                                                    std::string* error) {
  std::vector<ScriptEntry> entries;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (lineNumber > kMaxScriptLines) {
      if (error)
        *error = Join({source, ": more than ", std::to_string(kMaxScriptLines), " lines; a script holds at most that many"});
      return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = Words(line);
    if (words.empty() || words[0].front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    ScriptEntry entry;
    entry.line = lineNumber;
    DragWords drag;
    const std::string fault = ParseLine(words, entry, drag);
    if (!fault.empty()) {
      if (error) *error = Join({source, " line ", std::to_string(lineNumber), ": ", fault});
      return std::nullopt;
    }
    if (drag.frames > 0)
      ExpandDrag(entry, entry.position, drag.to, drag.frames, kFirstDragId + lineNumber, entries);
    else
      entries.push_back(std::move(entry));
    if (entries.size() > kMaxScriptEntries) {
      if (error)
        *error = Join({source, " line ", std::to_string(lineNumber), ": more than ", std::to_string(kMaxScriptEntries),
                       " input events (each drag frame counts); a script holds at most that many"});
      return std::nullopt;
    }
    if (end == text.size()) break;
  }
  // By frame, then by line: file order within a frame (a drag keeps its
  // own order: its up follows its last move).
  std::stable_sort(entries.begin(), entries.end(), [](const ScriptEntry& a, const ScriptEntry& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.line < b.line;
  });
  return entries;
}

bool LoadScript(const std::filesystem::path& path, std::string* error) {
  // Only a regular file of bounded size is read: a folder, a FIFO or a device
  // (/dev/zero) is refused before a byte is read.
  const files::FileText read = files::ReadTextFile(path, kMaxScriptBytes);
  if (!read) {
    if (error) *error = Join({"cannot read input script ", read.message});
    return false;
  }
  auto entries = ParseScript(read.text, path.string(), error);
  if (!entries) return false;
  SetScript(std::move(*entries));
  return true;
}

void SetScript(std::vector<ScriptEntry> entries) {
  Running& r = R();
  r.entries = std::move(entries);
  r.next = 0;
  r.clicks.clear();
  r.clicks.reserve(r.entries.size());
}

void ClearScript() { SetScript({}); }

std::span<const std::string* const> ScriptedClicks() { return R().clicks; }

namespace detail {

void ApplyScriptFrame(std::int64_t frame) {
  Running& r = R();
  r.clicks.clear();
  // Entries of frames already passed (a script loaded late) are dropped.
  while (r.next < r.entries.size() && r.entries[r.next].frame < frame) ++r.next;
  for (; r.next < r.entries.size() && r.entries[r.next].frame == frame; ++r.next) {
    // A signal that asks the game to quit is honoured between two events,
    // not after a frame of thousands.
    if (quit_signal::Pending()) break;
    const ScriptEntry& e = r.entries[r.next];
    switch (e.kind) {
      case ScriptEntry::Kind::Tap: {
        const std::int64_t id = NextInjectedId();
        AddToFrame({PointerPhase::Down, id, e.position});
        AddToFrame({PointerPhase::Up, id, e.position});
        break;
      }
      case ScriptEntry::Kind::Key: AddKeyToFrame(e.key); break;
      case ScriptEntry::Kind::Click: r.clicks.push_back(&e.name); break;
      case ScriptEntry::Kind::Pointer: AddToFrame({e.phase, e.pointerId, e.position}); break;
      case ScriptEntry::Kind::Wheel: AddWheelToFrame({e.position, e.amount}); break;
      case ScriptEntry::Kind::Focus: InjectFocus(e.focused); break;
      case ScriptEntry::Kind::Close: {
        SDL_Event quit{};
        quit.type = SDL_QUIT;  // what the window's close button sends
        SDL_PushEvent(&quit);
        break;
      }
    }
  }
}

}  // namespace detail
}  // namespace engine::input
