// The desktop platform under the frame loop: SDL video, the window (portrait,
// the 720x1280 reference scaled to fit the desktop, resizable, GPU renderer
// with vsync) or, headless, a software renderer onto an offscreen surface with
// no display and no audio device. It pumps SDL events once per frame and hands
// each to the registered listeners (the input system is one), and writes
// screenshots.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Graphics;
class RasterStore;

// Receives every SDL event the platform pumps, before the frame runs.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void OnEvent(const SDL_Event& event) = 0;
};

struct PlatformConfig {
  bool headless = false;
  // Window size (in desktop points) or offscreen size (pixels); empty: the
  // reference scaled to fit the desktop (window) or 720x1280 (headless).
  std::optional<std::pair<int, int>> size;
  std::string title = "Knockout Tower";
};

class Platform {
 public:
  // The data folder's subfolder where software rasters are kept between
  // runs, and the most it may hold.
  static constexpr const char* kRasterCacheFolder = "raster-cache";
  static constexpr std::size_t kRasterCacheBytes = std::size_t{64} << 20;

  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The platform that runs now (set by Start, cleared by the destructor).
  static Platform* Current();

  // Opens the output; false (logged) when SDL cannot.
  bool Start(const PlatformConfig& config);

  // Polls every pending event, hands each to the listeners, notes focus and
  // resizes. False once the user asked to quit.
  bool PumpEvents();
  // Shows the frame (window) — headless output needs no present.
  void Present();

  void AddListener(EventListener& listener);
  void RemoveListener(EventListener& listener);

  // Whether the window has input focus (headless: always). Listeners see the
  // SDL_WINDOWEVENT_FOCUS_LOST / _GAINED events themselves as well.
  bool HasFocus() const { return focused_; }
  bool Headless() const { return headless_; }

  Graphics& GetGraphics() const { return *graphics_; }
  SDL_Window* Window() const { return window_; }

  // Converts window coordinates of mouse events to output pixels (they
  // differ on high-DPI displays). Touch events carry 0..1 fractions: multiply
  // by the output size (engine::screen::Size()).
  Vec2 WindowToScreen(int x, int y) const;

  // Writes what was drawn this frame (before Present) as a PNG; false and an
  // error naming the file when it cannot.
  bool SaveScreenshot(const std::filesystem::path& path) const;

 private:
  void UpdateOutputSize();
  // The browser without a GPU to draw with: frames are drawn by the blitter
  // into surface_ and shown on the page's canvas through canvasPixels_.
  bool StartCanvasDrawing();
  void ResizeCanvasSurface(int width, int height);

  bool headless_ = false;
  bool focused_ = true;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<RasterStore> rasterStore_;  // drawing directly: rasters kept on disk
  std::vector<EventListener*> listeners_;
  bool drawsForCanvas_ = false;
  std::vector<std::uint32_t> surfacePixels_;  // surface_'s pixels when drawn for the canvas
  std::vector<std::uint8_t> canvasPixels_;    // the frame in the canvas's byte order
};

}  // namespace engine
