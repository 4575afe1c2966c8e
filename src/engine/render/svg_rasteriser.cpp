#include "engine/render/svg_rasteriser.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/image_library.h"
#include "engine/render/picture_rasteriser.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

// A band holds at least this many rows: fewer would cost more in parsing
// the picture again than they save.
constexpr int kMinBandRows = 128;

// The picture's box in its own units: its viewBox, else 0 0 and its size.
void OwnBox(const Sprite& sprite, std::string_view tag, float box[4]) {
  box[0] = 0;
  box[1] = 0;
  box[2] = sprite.SvgSize().x;
  box[3] = sprite.SvgSize().y;
  const std::size_t at = tag.find("viewBox=\"");
  if (at == std::string_view::npos) return;
  const char* p = tag.data() + at + 9;
  const char* end = tag.data() + tag.size();
  float v[4];
  for (float& f : v) {
    while (p < end && (*p == ' ' || *p == ',')) ++p;
    const auto [next, ec] = std::from_chars(p, end, f);
    if (ec != std::errc()) return;
    p = next;
  }
  if (v[2] > 0 && v[3] > 0) std::copy(v, v + 4, box);
}

// The SVG text with its root element asking for exactly `width` x `height`
// pixels, stretched when that is not the picture's own shape (the
// rasteriser alone only scales uniformly); only rows [top, top + rows) of
// it when `rows` is less than `height`. Attributes added at the end of the
// root tag win over the same ones before them.
std::string SizedSource(const Sprite& sprite, int width, int height, int top, int rows) {
  const std::string_view text(reinterpret_cast<const char*>(sprite.Source().data()), sprite.Source().size());
  const std::size_t open = text.find("<svg");
  std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
  if (close == std::string_view::npos) return std::string(text);
  if (close > open && text[close - 1] == '/') --close;
  const std::string_view tag = text.substr(open, close - open);
  std::string extra = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(rows) +
                      "\" preserveAspectRatio=\"none\"";
  if (rows < height || tag.find("viewBox") == std::string_view::npos) {
    float box[4];
    OwnBox(sprite, tag, box);
    // A band: the same scale, the box moved down by `top` rows.
    const float perRow = box[3] / static_cast<float>(height);
    char view[128];
    std::snprintf(view, sizeof view, " viewBox=\"%.9g %.9g %.9g %.9g\"", static_cast<double>(box[0]),
                  static_cast<double>(box[1] + perRow * static_cast<float>(top)), static_cast<double>(box[2]),
                  static_cast<double>(perRow * static_cast<float>(rows)));
    extra += view;
  }
  std::string out;
  out.reserve(text.size() + extra.size());
  out.append(text.substr(0, close));
  out.append(extra);
  out.append(text.substr(close));
  return out;
}

}  // namespace

namespace {

// The rasteriser's own surface (ARGB8888 or ABGR8888) of `width` x `height`,
// or of its rows [top, top + rows) when `rows` is given.
SDL_Surface* SvgSurface(const Sprite& sprite, int width, int height, std::string* error, int top = 0, int rows = -1) {
  if (rows < 0) rows = height;
  if (!sprite.Valid() || width < 1 || height < 1 || width > Raster::kMaxSide || height > Raster::kMaxSide ||
      top < 0 || rows < 1 || top + rows > height) {
    if (error) *error = "no picture or a size out of range";
    return nullptr;
  }
  const std::string source = SizedSource(sprite, width, height, top, rows);
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  std::string missing;
  const ImageLibrary* images = LoadImageLibrary(&missing);
  if (!images) {
    if (rw) SDL_RWclose(rw);
    if (error) *error = "the image library cannot be loaded (" + missing + ")";
    return nullptr;
  }
  SDL_Surface* surface = rw ? images->IMG_LoadSizedSVG_RW(rw, width, rows) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
      surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
  }
  if (!surface && error) *error = SDL_GetError();
  return surface;
}

}  // namespace

SDL_Surface* RasteriseSvgSurface(const Sprite& sprite, int width, int height, std::string* error) {
  if (const SvgPicture* picture = sprite.Picture()) {
    if (width < 1 || height < 1 || width > Raster::kMaxSide || height > Raster::kMaxSide) {
      if (error) *error = "no picture or a size out of range";
      return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
      if (error) *error = SDL_GetError();
      return nullptr;
    }
    SDL_LockSurface(out);
    auto* pixels = static_cast<std::uint32_t*>(out->pixels);
    const int stride = out->pitch / 4;
    for (int y = 0; y < height; ++y) std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, 0u);
    RasterisePicture(*picture, width, height, {0, 0, width, height}, {}, false, pixels, stride);
    // The texture takes straight alpha.
    for (int y = 0; y < height; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x], a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        row[x] = (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) | straight(p & 0xff);
      }
    }
    SDL_UnlockSurface(out);
    return out;
  }
  SDL_Surface* surface = SvgSurface(sprite, width, height, error);
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
    if (!surface && error) *error = SDL_GetError();
  }
  return surface;
}

namespace {

// Runs `work(i)` for i in [0, count), on threads of their own where there
// are threads.
template <typename Work>
void Parallel(int count, Work&& work) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(count - 1));
  for (int i = 1; i < count; ++i) helpers.emplace_back(work, i);
  work(0);
  for (std::thread& t : helpers) t.join();
#else
  for (int i = 0; i < count; ++i) work(i);
#endif
}

bool WindowFits(int width, int height, PictureWindow window) {
  return width >= 1 && height >= 1 && width <= Raster::kMaxSide && height <= Raster::kMaxSide && window.x >= 0 &&
         window.y >= 0 && window.w >= 1 && window.h >= 1 && window.x + window.w <= width &&
         window.y + window.h <= height;
}

// The window of `picture` drawn at `width` x `height`, `bands` bands of
// rows side by side.
Raster PictureRaster(const SvgPicture& picture, int width, int height, PictureWindow window, RasterTint tint,
                     bool silhouette, int bands) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(window.w) * static_cast<std::size_t>(window.h), 0u);
  bands = std::clamp(bands, 1, std::max(1, window.h / kMinBandRows));
  Parallel(bands, [&](int i) {
    const int top = window.h * i / bands, rows = window.h * (i + 1) / bands - top;
    const PictureWindow band{window.x, window.y + top, window.w, rows};
    RasterisePicture(picture, width, height, band, tint, silhouette,
                     pixels.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(window.w), window.w);
  });
  return Raster(window.w, window.h, std::move(pixels));
}

}  // namespace

Raster RasteriseSvg(const Sprite& sprite, int width, int height, RasterTint tint, bool silhouette, std::string* error,
                    std::size_t maxPixels, int bands) {
  if (const SvgPicture* picture = sprite.Picture()) {
    if (!WindowFits(width, height, {0, 0, width, height})) {
      if (error) *error = "no picture or a size out of range";
      return {};
    }
    return PictureRaster(*picture, width, height, {0, 0, width, height}, tint, silhouette, bands);
  }
  return RasteriseSvgThroughSdl(sprite, width, height, tint, silhouette, error, maxPixels, bands);
}

Raster RasteriseSvgWindow(const Sprite& sprite, int width, int height, PictureWindow window, RasterTint tint,
                          bool silhouette, std::string* error, int bands) {
  if (!sprite.Valid() || !WindowFits(width, height, window)) {
    if (error) *error = "no picture or a window out of range";
    return {};
  }
  if (const SvgPicture* picture = sprite.Picture())
    return PictureRaster(*picture, width, height, window, tint, silhouette, bands);
  // The slower way makes the whole picture; the window is cut from it.
  const Raster whole = RasteriseSvgThroughSdl(sprite, width, height, tint, silhouette, error,
                                              std::size_t{Raster::kMaxSide} * Raster::kMaxSide, bands);
  if (whole.Empty()) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(window.w) * static_cast<std::size_t>(window.h));
  for (int y = 0; y < window.h; ++y)
    std::copy_n(whole.Row(window.y + y) + window.x, window.w,
                pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(window.w));
  return Raster(window.w, window.h, std::move(pixels));
}

Raster RasteriseSvgThroughSdl(const Sprite& sprite, int width, int height, RasterTint tint, bool silhouette,
                              std::string* error, std::size_t maxPixels, int bands) {
  // A picture drawn in another shape than its own is rasterised in its own
  // shape, large enough for both sides, then shrunk to the drawn size: it
  // looks like the stretched bitmap the designer placed.
  const float ownW = sprite.SvgSize().x, ownH = sprite.SvgSize().y;
  const float scale = std::max(static_cast<float>(width) / ownW, static_cast<float>(height) / ownH);
  const int fullW = std::clamp(static_cast<int>(std::lround(ownW * scale)), width, Raster::kMaxSide);
  const int fullH = std::clamp(static_cast<int>(std::lround(ownH * scale)), height, Raster::kMaxSide);
  // (Rasterised stretched instead, outlines would keep their width and
  // dashes would move along the longer or shorter outline.)
  const bool stretched = (fullW > width + 1 || fullH > height + 1) &&
                         static_cast<std::size_t>(fullW) * static_cast<std::size_t>(fullH) <= maxPixels;
  const int rw = stretched ? fullW : width, rh = stretched ? fullH : height;
  Raster raster;
  bands = std::clamp(bands, 1, std::max(1, rh / kMinBandRows));
  if (bands == 1) {
    SDL_Surface* surface = SvgSurface(sprite, rw, rh, error);
    if (!surface) return {};
    SDL_LockSurface(surface);
    raster = Raster::FromStraight(static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h,
                                  surface->pitch / 4, tint, silhouette,
                                  surface->format->format == SDL_PIXELFORMAT_ABGR8888);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
  } else {
    // Bands of rows rasterised and converted side by side, each straight
    // into its rows of the one raster.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rw) * static_cast<std::size_t>(rh));
    std::vector<char> made(static_cast<std::size_t>(bands), 0);
    std::vector<std::string> errors(static_cast<std::size_t>(bands));
    auto band = [&](int i) {
      const int top = rh * i / bands, rows = rh * (i + 1) / bands - top;
      SDL_Surface* surface = SvgSurface(sprite, rw, rh, &errors[static_cast<std::size_t>(i)], top, rows);
      if (!surface || surface->w != rw || surface->h != rows) {
        if (surface) SDL_FreeSurface(surface);
        return;
      }
      SDL_LockSurface(surface);
      Raster::PremultiplyInto(static_cast<const std::uint32_t*>(surface->pixels), rw, rows, surface->pitch / 4, tint,
                              silhouette, surface->format->format == SDL_PIXELFORMAT_ABGR8888,
                              pixels.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(rw));
      SDL_UnlockSurface(surface);
      SDL_FreeSurface(surface);
      made[static_cast<std::size_t>(i)] = 1;
    };
    Parallel(bands, band);
    for (int i = 0; i < bands; ++i)
      if (!made[static_cast<std::size_t>(i)]) {
        const std::string& why = errors[static_cast<std::size_t>(i)];
        if (error) *error = why.empty() ? "a band could not be rasterised" : why;
        return {};
      }
    raster = Raster(rw, rh, std::move(pixels));
  }
  if (stretched) raster = raster.Shrunk(width, height);
  if (raster.Empty() && error) *error = "the rasterised picture is empty";
  return raster;
}

}  // namespace engine
