#include "engine/platform/log.h"

#include <SDL.h>

#include <string>

namespace engine::log {
namespace {

// In the browser the console is the player's own (a phone's remote
// debugger): information lines stay out of it, warnings and errors go in.
#ifdef __EMSCRIPTEN__
constexpr bool kInfoLines = false;
#else
constexpr bool kInfoLines = true;
#endif

struct HookState {
  Hook hook;
  bool quiet = false;
};

HookState& State() {
  static HookState state;
  return state;
}

}  // namespace

void Write(Level level, std::string_view text) {
  HookState& state = State();
  if (state.hook) state.hook(level, text);
  if (state.hook && state.quiet) return;
  // The text may be a view into a larger string: printed by its length, so
  // a diagnostic line costs no allocation.
  const int length = static_cast<int>(text.size());
  switch (level) {
    case Level::Info:
      if (!kInfoLines) break;
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%.*s", length, text.data());
      break;
    case Level::Warning:
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%.*s", length, text.data());
      break;
    case Level::Error:
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%.*s", length, text.data());
      break;
  }
}

void SetHook(Hook hook, bool quiet) {
  State().hook = std::move(hook);
  State().quiet = quiet;
}

Capture::Capture() {
  SetHook([this](Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); },
          /*quiet=*/true);
}

Capture::~Capture() { SetHook({}); }

bool Capture::Contains(Level level, std::string_view fragment) const { return Count(level, fragment) > 0; }

int Capture::Count(Level level, std::string_view fragment) const {
  int n = 0;
  for (const Line& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine::log
