// Turns a read SVG picture into premultiplied ARGB pixels at any size,
// stretched to it like a bitmap (outlines widen along the stretch, as the
// designer saw the picture placed). Anti-aliasing is by the exact area each
// pixel's square has inside a shape; outlines are made into shapes first
// (joins, caps and dashes). Tint and silhouette are applied to the paints,
// so they cost nothing per pixel.
//
// Safe to call from several threads at once; each thread reuses its own
// scratch buffers, so steady calls do not allocate per row.
#pragma once

#include <cstdint>

#include "engine/render/raster.h"
#include "engine/render/svg_picture.h"

namespace engine {

// A part of a picture drawn at `width` x `height`: columns [x, x + w) and
// rows [y, y + h) of it.
struct PictureWindow {
  int x = 0, y = 0, w = 0, h = 0;
};

// Paints `picture`, drawn at `width` x `height`, over the pixels of `window`
// at `out` (rows `stride` pixels apart, already cleared or holding what lies
// beneath). Returns false when the sizes make no sense.
bool RasterisePicture(const SvgPicture& picture, int width, int height, PictureWindow window, RasterTint tint,
                      bool silhouette, std::uint32_t* out, int stride);

}  // namespace engine
