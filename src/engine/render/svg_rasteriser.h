// Rasterising one sprite's SVG at a pixel size, straight into a software
// raster (premultiplied, tint and silhouette applied in the same pass). Safe
// to call from several threads at once.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

#include "engine/render/raster.h"

namespace engine {

class Sprite;

// `sprite` rasterised at exactly `width` x `height` pixels (stretched when
// that is not its own shape) as a straight-alpha ARGB8888 surface the caller
// frees; null and the reason in `error` when it cannot be.
SDL_Surface* RasteriseSvgSurface(const Sprite& sprite, int width, int height, std::string* error);

// The same as a software raster; an empty raster and the reason in `error`
// when it cannot be. No pass takes more than `maxPixels` (a picture drawn in
// another shape than its own is then rasterised stretched at the drawn size
// instead of in its own shape first). `bands` > 1 rasterises that many bands
// of rows at once on threads of their own (a large picture needed now), with
// the same pixels as one pass.
Raster RasteriseSvg(const Sprite& sprite, int width, int height, RasterTint tint, bool silhouette, std::string* error,
                    std::size_t maxPixels = std::size_t{Raster::kMaxSide} * Raster::kMaxSide, int bands = 1);

}  // namespace engine
