// The frame as a browser's 2D canvas takes it: the blitter draws 32-bit
// ARGB words (bytes B, G, R, A in memory), a canvas's ImageData holds bytes
// R, G, B, A. The frame is opaque, so every alpha byte written is 255.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/raster.h"

namespace engine {

// Writes `width` x `height` pixels of `argb` (rows `pitch` words apart) into
// `rgba`, packed (4 * width bytes a row), in the canvas's byte order.
void ToCanvasOrder(const std::uint32_t* argb, std::size_t pitch, int width, int height, std::uint8_t* rgba);

// The parts of a frame that differ from the frame before: bands of rows,
// top to bottom and apart from each other, each as wide as what changed in
// its rows. Every pixel that changed is inside one of them.
struct CanvasChanges {
  static constexpr int kMaxBands = 4;
  PixelRect bands[kMaxBands];
  int count = 0;
  bool Empty() const { return count == 0; }
};

// ToCanvasOrder into `rgba` that holds the last frame written there (the
// same size): only what differs is written, and returned as bands. Rows a
// few apart that both changed share a band, and when more bands would be
// needed than there are, the nearest are joined.
CanvasChanges ToCanvasOrderChanges(const std::uint32_t* argb, std::size_t pitch, int width, int height,
                                   std::uint8_t* rgba);

}  // namespace engine
