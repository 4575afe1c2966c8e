// Diagnostics in three levels, written through SDL's log (logcat on Android,
// standard error on desktops; in the browser's console warnings and errors
// only). Tests install a capture hook to read what the
// game reported.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

// Writes one plain text line at the given level.
void Write(Level level, std::string_view text);
inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warning(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

// Receives every line; when set, lines are still written to SDL's log unless
// `quiet` is true. Pass an empty function to remove the hook.
using Hook = std::function<void(Level, std::string_view)>;
void SetHook(Hook hook, bool quiet = false);

// Records every line written while it lives (quietly), for tests.
class Capture {
 public:
  struct Line {
    Level level;
    std::string text;
  };
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  // True when some line of `level` contains `fragment`.
  bool Contains(Level level, std::string_view fragment) const;
  // Number of lines of `level` that contain `fragment`.
  int Count(Level level, std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace engine::log
