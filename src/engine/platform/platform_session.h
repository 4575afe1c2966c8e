// The platform's life for one run of the game binary: SDL and its image
// loader started once, the input module fed with every event, the screen
// opened, and all of it closed again in one place (the destructor) whichever
// way the run ends. The frame loop talks to the platform through it only, so
// no SDL header reaches the game's own code.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Graphics;
class Platform;

class PlatformSession {
 public:
  // Starts SDL's events and timers (and video with a window); headless, SDL
  // gets no display and no audio device. Null, with the reason in `error`,
  // when SDL cannot start.
  static std::unique_ptr<PlatformSession> Start(bool headless, std::string* error);
  // Closes the screen, the fonts, the image loader and SDL.
  ~PlatformSession();
  PlatformSession(const PlatformSession&) = delete;
  PlatformSession& operator=(const PlatformSession&) = delete;

  // Opens the window (or, headless, the offscreen surface) of `size`, or the
  // default size when empty, and hands its events to the input module; false,
  // with the reason in `error`, when it cannot.
  bool OpenScreen(const std::optional<std::pair<int, int>>& size, std::string* error);
  // Polls the pending events; false once the user asked to quit. Needs an open screen.
  bool PumpEvents();
  // Shows the frame. Needs an open screen.
  void Present();
  // Writes what was drawn this frame as a PNG; false (logged) when it cannot.
  bool SaveScreenshot(const std::filesystem::path& path) const;
  // The drawing surface of the open screen.
  Graphics& GetGraphics() const;

 private:
  class InputForwarder;
  explicit PlatformSession(bool headless);

  bool headless_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<InputForwarder> forwarder_;
};

}  // namespace engine
