#include "engine/render/platform.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/canvas_pixels.h"
#include "engine/render/graphics.h"
#include "engine/render/image_library.h"
#include "engine/render/raster_store.h"
#include "engine/render/screen.h"
#include "engine/render/soft_blur.h"
#include "engine/web/page_bridge.h"

namespace engine {
namespace {

Platform*& CurrentSlot() {
  static Platform* current = nullptr;
  return current;
}

// The reference portrait size scaled to fit 90 % of the desktop's usable area.
std::pair<int, int> FitToDesktop() {
  SDL_Rect usable{0, 0, screen::kReferenceWidth, screen::kReferenceHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {screen::kReferenceWidth, screen::kReferenceHeight};
  const float scale = std::min({1.0f, 0.9f * static_cast<float>(usable.h) / screen::kReferenceHeight,
                                0.9f * static_cast<float>(usable.w) / screen::kReferenceWidth});
  return {std::max(16, static_cast<int>(std::lround(screen::kReferenceWidth * scale))),
          std::max(16, static_cast<int>(std::lround(screen::kReferenceHeight * scale)))};
}

}  // namespace

Platform* Platform::Current() { return CurrentSlot(); }

Platform::Platform() = default;

Platform::~Platform() {
  graphics_.reset();
  rasterStore_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

bool Platform::Start(const PlatformConfig& config) {
  headless_ = config.headless;
  // Sprites are rasterised near their drawn size, so the small remaining
  // scale is filtered linearly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A phone's Back key reaches the game (its interface goes back a step)
  // instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (headless_) {
    const auto [w, h] = config.size.value_or(std::pair{screen::kReferenceWidth, screen::kReferenceHeight});
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
      log::Error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      log::Error(std::string("cannot start the software renderer: ") + SDL_GetError());
      return false;
    }
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::Error(std::string("cannot start the video system: ") + SDL_GetError());
      return false;
    }
    const auto [w, h] = config.size ? *config.size : FitToDesktop();
    // High-DPI: the drawable has the display's real pixels (sprites are
    // rasterised for them); window units stay the desktop's points.
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      log::Error(std::string("cannot open the window: ") + SDL_GetError());
      return false;
    }
    if (web::GpuDrawsInSoftware() && !StartCanvasDrawing()) return false;
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      log::Warning(std::string("no GPU renderer (") + SDL_GetError() + "); drawing in software");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      log::Error(std::string("cannot start a renderer: ") + SDL_GetError());
      return false;
    }
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Headless frames are drawn by our own blitter straight into the surface.
  graphics_ = surface_ ? std::make_unique<Graphics>(renderer_, surface_) : std::make_unique<Graphics>(renderer_, w, h);
  // Frames shown on a page's canvas: a steady blur is worked out at the
  // GPU path's rate, and what it covers is not drawn in between.
  if (drawsForCanvas_) graphics_->SetBlurRefresh(kBlurWorkedOutEvery);
  if (graphics_->DrawsDirectly() && !drawsForCanvas_) {
    // Rasters kept between runs, so a second start rasterises nothing.
    rasterStore_ = std::make_unique<RasterStore>(files::DataDir() / kRasterCacheFolder, kRasterCacheBytes);
    graphics_->SetRasterStore(rasterStore_.get());
  }
  listeners_.reserve(8);
  CurrentSlot() = this;
  return true;
}

bool Platform::StartCanvasDrawing() {
  // A browser whose WebGL is drawn by a software GL: SDL's software renderer
  // would show each frame through a JavaScript loop over its pixels, and a
  // software WebGL canvas holds the page's event loop up for tens of
  // milliseconds a frame. The blitter draws into a surface of our own
  // instead, shown with one copy onto a 2D canvas.
  int w = 0, h = 0;
  web::CanvasSize(w, h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  surface_ = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, 0, 0, 32, 0, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    log::Error(std::string("cannot make the frame's surface: ") + SDL_GetError());
    return false;
  }
  ResizeCanvasSurface(std::max(w, 1), std::max(h, 1));
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    log::Error(std::string("cannot start the software renderer: ") + SDL_GetError());
    return false;
  }
  drawsForCanvas_ = true;
  return true;
}

void Platform::ResizeCanvasSurface(int width, int height) {
  // The surface keeps its identity (the renderer and the graphics hold it)
  // and takes new pixels of its own: SDL never frees pixels it was given.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  surfacePixels_.assign(count, 0xff000000u);
  canvasPixels_.assign(count * 4, 0);
  surface_->pixels = surfacePixels_.data();
  surface_->w = width;
  surface_->h = height;
  surface_->pitch = width * 4;
  SDL_SetClipRect(surface_, nullptr);
  if (renderer_) SDL_RenderSetViewport(renderer_, nullptr);
  if (graphics_) graphics_->TargetResized();
}

void Platform::UpdateOutputSize() {
  int w = 0, h = 0;
  if (drawsForCanvas_) {
    web::CanvasSize(w, h);
    if (w > 0 && h > 0 && (w != surface_->w || h != surface_->h)) ResizeCanvasSurface(w, h);
    return;
  }
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0 &&
      (w != graphics_->Width() || h != graphics_->Height()))
    graphics_->SetOutputSize(w, h);
}

bool Platform::PumpEvents() {
  bool keepRunning = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) keepRunning = false;
#ifdef __EMSCRIPTEN__
    // A page sent to the background (another tab, the phone's home screen)
    // stops getting frames; it pauses the run as a lost focus does. The
    // events after it wait for the next frame, so a "shown" or "focus gained"
    // queued behind it cannot undo the pause before the run has seen it.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_HIDDEN) {
      event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      focused_ = false;
      for (EventListener* listener : listeners_) listener->OnEvent(event);
      break;
    }
#endif
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateOutputSize(); break;
        default: break;
      }
    }
    for (EventListener* listener : listeners_) listener->OnEvent(event);
  }
  return keepRunning;
}

void Platform::Present() {
  if (drawsForCanvas_) {
    // canvasPixels_ holds the frame shown last: only what differs from it
    // is written there and copied onto the canvas (a tutorial's held blur,
    // a menu standing still, cost the page next to nothing).
    const CanvasChanges changes =
        ToCanvasOrderChanges(static_cast<const std::uint32_t*>(surface_->pixels),
                             static_cast<std::size_t>(surface_->pitch / 4), surface_->w, surface_->h, canvasPixels_.data());
    int parts[CanvasChanges::kMaxBands * 4];
    for (int i = 0; i < changes.count; ++i) {
      const PixelRect& band = changes.bands[i];
      parts[i * 4 + 0] = band.x0;
      parts[i * 4 + 1] = band.y0;
      parts[i * 4 + 2] = band.x1;
      parts[i * 4 + 3] = band.y1;
    }
    web::ShowPixels(canvasPixels_.data(), surface_->w, surface_->h, parts, changes.count);
    return;
  }
  if (window_) SDL_RenderPresent(renderer_);
}

void Platform::AddListener(EventListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void Platform::RemoveListener(EventListener& listener) { std::erase(listeners_, &listener); }

Vec2 Platform::WindowToScreen(int x, int y) const {
  if (!window_) return {static_cast<float>(x), static_cast<float>(y)};
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return {static_cast<float>(x) * static_cast<float>(graphics_->Width()) / static_cast<float>(std::max(ww, 1)),
          static_cast<float>(y) * static_cast<float>(graphics_->Height()) / static_cast<float>(std::max(wh, 1))};
}

namespace {

// An SDL stream that appends what is written to a byte vector.
SDL_RWops* MemoryWriter(std::vector<std::uint8_t>& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
    // Only "where am I" is asked of a stream that is written front to back.
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
    return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(bytes.size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool Platform::SaveScreenshot(const std::filesystem::path& path) const {
  // A screenshot replaces a file, never a folder or a device (/dev/full): the
  // picture is written beside it and renamed over it.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    log::Error("cannot write the screenshot " + path.string() + ": it is not a regular file");
    return false;
  }
  SDL_Surface* shot = surface_;
  if (!shot) {
    shot = SDL_CreateRGBSurfaceWithFormat(0, graphics_->Width(), graphics_->Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      log::Error("cannot write the screenshot " + path.string() + ": " + SDL_GetError());
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  }
  std::vector<std::uint8_t> png;
  std::string missing;
  const ImageLibrary* images = LoadImageLibrary(&missing);
  SDL_RWops* out = images ? MemoryWriter(png) : nullptr;
  const bool encoded = out && images->IMG_SavePNG_RW(shot, out, /*freedst=*/1) == 0;
  if (shot != surface_) SDL_FreeSurface(shot);
  if (!encoded) {
    log::Error("cannot write the screenshot " + path.string() + ": " +
               (images ? std::string(SDL_GetError()) : "the image library cannot be loaded (" + missing + ")"));
    return false;
  }
  // Whole or not at all: a full disk leaves no truncated picture behind.
  std::string error;
  if (!files::WriteAtomic(path, png, &error)) {
    log::Error("cannot write the screenshot " + path.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace engine
