#include "engine/render/canvas_pixels.h"

#include <cstring>

namespace engine {

void ToCanvasOrder(const std::uint32_t* argb, std::size_t pitch, int width, int height, std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = argb + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* out = rgba + static_cast<std::size_t>(y) * w * 4;
    // Word by word, red and blue trade places (a loop the compiler turns
    // into vector instructions); written through memcpy, as the output
    // need not be aligned.
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t p = in[x];
      const std::uint32_t q = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
      std::memcpy(out + x * 4, &q, 4);
    }
  }
}

}  // namespace engine
