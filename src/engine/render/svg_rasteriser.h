// Rasterising one sprite's SVG at a pixel size, straight into a software
// raster (premultiplied, tint and silhouette applied in the same pass). Safe
// to call from several threads at once.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

#include "engine/render/picture_rasteriser.h"
#include "engine/render/raster.h"

namespace engine {

class Sprite;

// `sprite` rasterised at exactly `width` x `height` pixels (stretched when
// that is not its own shape) as a straight-alpha ARGB8888 surface the caller
// frees (for a texture); null and the reason in `error` when it cannot be.
SDL_Surface* RasteriseSvgSurface(const Sprite& sprite, int width, int height, std::string* error);

// The same as a premultiplied software raster, made by the game's own
// rasteriser straight at the drawn size; an empty raster and the reason in
// `error` when it cannot be. A picture the game's reader does not understand
// is made the slower way (RasteriseSvgThroughSdl), so nothing goes missing.
// `bands` > 1 rasterises that many bands of rows at once on threads of
// their own (a large picture needed now), with the same pixels as one pass.
// `maxPixels` bounds only the slower way's passes.
Raster RasteriseSvg(const Sprite& sprite, int width, int height, RasterTint tint, bool silhouette, std::string* error,
                    std::size_t maxPixels = std::size_t{Raster::kMaxSide} * Raster::kMaxSide, int bands = 1);

// Only `window` of the sprite drawn at `width` x `height`: a raster of
// window.w x window.h with the same pixels as that part of the whole.
Raster RasteriseSvgWindow(const Sprite& sprite, int width, int height, PictureWindow window, RasterTint tint,
                          bool silhouette, std::string* error, int bands = 1);

// Through SDL_image's rasteriser: the way pictures were made before the
// game had its own, kept for pictures its reader does not understand. No
// pass takes more than `maxPixels` (a picture drawn in
// another shape than its own is then rasterised stretched at the drawn size
// instead of in its own shape first). `bands` > 1 rasterises that many bands
// of rows at once on threads of their own (a large picture needed now), with
// the same pixels as one pass.
Raster RasteriseSvgThroughSdl(const Sprite& sprite, int width, int height, RasterTint tint, bool silhouette,
                              std::string* error,
                              std::size_t maxPixels = std::size_t{Raster::kMaxSide} * Raster::kMaxSide, int bands = 1);

}  // namespace engine
