// The frame as a browser's 2D canvas takes it: the blitter draws 32-bit
// ARGB words (bytes B, G, R, A in memory), a canvas's ImageData holds bytes
// R, G, B, A. The frame is opaque, so every alpha byte written is 255.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Writes `width` x `height` pixels of `argb` (rows `pitch` words apart) into
// `rgba`, packed (4 * width bytes a row), in the canvas's byte order.
void ToCanvasOrder(const std::uint32_t* argb, std::size_t pitch, int width, int height, std::uint8_t* rgba);

}  // namespace engine
