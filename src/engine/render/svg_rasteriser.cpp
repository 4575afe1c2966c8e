#include "engine/render/svg_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/sprite.h"

namespace engine {
namespace {

// The SVG text with its root element asking for exactly `width` x `height`
// pixels, stretched when that is not the picture's own shape (the
// rasteriser alone only scales uniformly). Attributes added at the end of
// the root tag win over the same ones before them.
std::string SizedSource(const Sprite& sprite, int width, int height) {
  const std::string_view text(reinterpret_cast<const char*>(sprite.Source().data()), sprite.Source().size());
  const std::size_t open = text.find("<svg");
  std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
  if (close == std::string_view::npos) return std::string(text);
  if (close > open && text[close - 1] == '/') --close;
  const std::string_view tag = text.substr(open, close - open);
  std::string extra = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                      "\" preserveAspectRatio=\"none\"";
  if (tag.find("viewBox") == std::string_view::npos)
    extra += " viewBox=\"0 0 " + std::to_string(sprite.SvgSize().x) + " " + std::to_string(sprite.SvgSize().y) + "\"";
  std::string out;
  out.reserve(text.size() + extra.size());
  out.append(text.substr(0, close));
  out.append(extra);
  out.append(text.substr(close));
  return out;
}

}  // namespace

namespace {

// The rasteriser's own surface (ARGB8888 or ABGR8888) of `width` x `height`.
SDL_Surface* SvgSurface(const Sprite& sprite, int width, int height, std::string* error) {
  if (!sprite.Valid() || width < 1 || height < 1 || width > Raster::kMaxSide || height > Raster::kMaxSide) {
    if (error) *error = "no picture or a size out of range";
    return nullptr;
  }
  const std::string source = SizedSource(sprite, width, height);
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
      surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
  }
  if (!surface && error) *error = IMG_GetError();
  return surface;
}

}  // namespace

SDL_Surface* RasteriseSvgSurface(const Sprite& sprite, int width, int height, std::string* error) {
  SDL_Surface* surface = SvgSurface(sprite, width, height, error);
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
    if (!surface && error) *error = SDL_GetError();
  }
  return surface;
}

Raster RasteriseSvg(const Sprite& sprite, int width, int height, RasterTint tint, bool silhouette, std::string* error,
                    std::size_t maxPixels) {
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
  SDL_Surface* surface = SvgSurface(sprite, rw, rh, error);
  if (!surface) return {};
  SDL_LockSurface(surface);
  Raster raster = Raster::FromStraight(static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h,
                                       surface->pitch / 4, tint, silhouette,
                                       surface->format->format == SDL_PIXELFORMAT_ABGR8888);
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  if (stretched) raster = raster.Shrunk(width, height);
  if (raster.Empty() && error) *error = "the rasterised picture is empty";
  return raster;
}

}  // namespace engine
