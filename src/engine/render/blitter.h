// The software renderer's own drawing into a 32-bit ARGB pixel buffer:
// upright copies of rasters (opaque runs moved without blending), turned,
// scaled or mirrored copies sampled bilinearly (their edges as smooth as
// upright ones), tinted and faded copies, filled rectangles. No call
// allocates, so the frame stays free of the heap. The loops over each row
// (blit_loops.h) run four pixels at a time where the processor can.
//
// Colours are premultiplied; the destination's alpha stays opaque where it
// was (the screen).
#pragma once

#include <cstdint>

#include "engine/render/raster.h"

namespace engine {

class BandWorkers;

// Where a blitter draws: `pitch` is in pixels; only pixels inside `clip`
// (itself inside the buffer) are written.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
  PixelRect clip{};
};

// How a copy meets what is drawn: Blend lays it over (premultiplied
// "over"); Add adds its colour, saturating (the flash of text).
enum class BlitMode : std::uint8_t { Blend, Add };

// A copy's colour: each channel and the alpha multiply the picture, as
// 0..256 (256 keeps it).
struct BlitTint {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;
  bool Plain() const { return r == 256 && g == 256 && b == 256 && a == 256; }
  // From 0..1 floats (clamped).
  static BlitTint From(float r, float g, float b, float a);
  // A premultiplied pixel as a copy with this tint draws it.
  std::uint32_t Apply(std::uint32_t premultiplied) const;
};

// The placement of a turned or scaled copy: the picture's part
// `srcX0..srcX1` x `srcY0..srcY1` (in its pixels; x0 > x1 mirrors) lands on
// the parallelogram whose corner is `origin` and whose sides are `edgeX`
// (along the picture's rows) and `edgeY` (down its columns), in screen
// pixels.
struct BlitPlacement {
  float srcX0 = 0, srcY0 = 0, srcX1 = 0, srcY1 = 0;
  float originX = 0, originY = 0;
  float edgeXx = 0, edgeXy = 0;
  float edgeYx = 0, edgeYy = 0;
};

namespace blit {

// Every pixel of the clip becomes `argb` (opaque).
void Clear(PixelTarget& target, std::uint32_t argb);

// The pixels of `rect` (clipped) covered by a premultiplied colour.
void Fill(PixelTarget& target, PixelRect rect, std::uint32_t premultiplied);

// `src` of `raster` copied unscaled with its top-left at (x, y); `mirror`
// reads each row from its end.
void Copy(PixelTarget& target, const Raster& raster, PixelRect src, int x, int y, bool mirror, BlitTint tint,
          BlitMode mode = BlitMode::Blend);

// A turned, scaled or mirrored copy, sampled bilinearly; the picture's
// outline fades over one of its pixels, like its own anti-aliased edges.
// Each pixel is the same whatever the clip, so a part of the screen drawn
// again under a smaller clip matches the rest. A large copy's rows are
// shared with `workers`' helpers when given (the same pixels).
void CopyPlaced(PixelTarget& target, const Raster& raster, const BlitPlacement& placement, BlitTint tint,
                BlitMode mode = BlitMode::Blend, BandWorkers* workers = nullptr);

// The pixels of the clip that Copy with these arguments may change (empty
// when none).
PixelRect CopyBounds(const PixelTarget& target, const Raster& raster, PixelRect src, int x, int y);
// The same for CopyPlaced.
PixelRect PlacedBounds(const PixelTarget& target, const BlitPlacement& placement);

}  // namespace blit
}  // namespace engine
