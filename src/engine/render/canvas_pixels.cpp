#include "engine/render/canvas_pixels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Red and blue trade places; alpha becomes opaque.
inline std::uint32_t CanvasWord(std::uint32_t p) {
  return 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
}

}  // namespace

void ToCanvasOrder(const std::uint32_t* argb, std::size_t pitch, int width, int height, std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = argb + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* out = rgba + static_cast<std::size_t>(y) * w * 4;
    std::size_t x = 0;
#if defined(__SSE2__)
    // Four pixels at a time (SSE2 on x86-64; WebAssembly SIMD in the
    // browser build, which compiles these through its SSE2 header).
    const __m128i green = _mm_set1_epi32(0x0000ff00);
    const __m128i low = _mm_set1_epi32(0x000000ff);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= w; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      const __m128i blue = _mm_slli_epi32(_mm_and_si128(p, low), 16);
      const __m128i red = _mm_and_si128(_mm_srli_epi32(p, 16), low);
      const __m128i q = _mm_or_si128(_mm_or_si128(opaque, _mm_and_si128(p, green)), _mm_or_si128(red, blue));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), q);
    }
#endif
    // Written through memcpy, as the output need not be aligned.
    for (; x < w; ++x) {
      const std::uint32_t q = CanvasWord(in[x]);
      std::memcpy(out + x * 4, &q, 4);
    }
  }
}

}  // namespace engine
