#include "engine/render/canvas_pixels.h"

#include <algorithm>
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

#if defined(__SSE2__)
// Four pixels at a time (SSE2 on x86-64; WebAssembly SIMD in the browser
// build, which compiles these through its SSE2 header).
struct CanvasWords {
  __m128i green = _mm_set1_epi32(0x0000ff00);
  __m128i low = _mm_set1_epi32(0x000000ff);
  __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
  __m128i operator()(__m128i p) const {
    const __m128i blue = _mm_slli_epi32(_mm_and_si128(p, low), 16);
    const __m128i red = _mm_and_si128(_mm_srli_epi32(p, 16), low);
    return _mm_or_si128(_mm_or_si128(opaque, _mm_and_si128(p, green)), _mm_or_si128(red, blue));
  }
};
#endif

// Rows this close to each other that both changed go into one band: a
// band's own cost on the page is worth more than a few rows redrawn.
constexpr int kBandGap = 8;

// Adds the changed row `y`, columns [x0, x1), to the bands.
void AddChangedRow(CanvasChanges& changes, int y, int x0, int x1) {
  if (changes.count > 0) {
    PixelRect& last = changes.bands[changes.count - 1];
    if (y - last.y1 <= kBandGap) {
      last = {std::min(last.x0, x0), last.y0, std::max(last.x1, x1), y + 1};
      return;
    }
  }
  if (changes.count == CanvasChanges::kMaxBands) {
    // Full: the two bands nearest each other (the new one counted, after
    // the last) become one.
    int join = CanvasChanges::kMaxBands - 1;  // joins bands[join] and the one after it
    int gap = y - changes.bands[join].y1;
    for (int i = 0; i + 1 < CanvasChanges::kMaxBands; ++i) {
      const int g = changes.bands[i + 1].y0 - changes.bands[i].y1;
      if (g < gap) {
        gap = g;
        join = i;
      }
    }
    if (join == CanvasChanges::kMaxBands - 1) {
      PixelRect& last = changes.bands[join];
      last = {std::min(last.x0, x0), last.y0, std::max(last.x1, x1), y + 1};
      return;
    }
    PixelRect& a = changes.bands[join];
    const PixelRect& b = changes.bands[join + 1];
    a = {std::min(a.x0, b.x0), a.y0, std::max(a.x1, b.x1), b.y1};
    std::copy(changes.bands + join + 2, changes.bands + CanvasChanges::kMaxBands, changes.bands + join + 1);
    --changes.count;
  }
  changes.bands[changes.count++] = {x0, y, x1, y + 1};
}

}  // namespace

void ToCanvasOrder(const std::uint32_t* argb, std::size_t pitch, int width, int height, std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
#if defined(__SSE2__)
  const CanvasWords words;
#endif
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = argb + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* out = rgba + static_cast<std::size_t>(y) * w * 4;
    std::size_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4),
                       words(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x))));
#endif
    // Written through memcpy, as the output need not be aligned.
    for (; x < w; ++x) {
      const std::uint32_t q = CanvasWord(in[x]);
      std::memcpy(out + x * 4, &q, 4);
    }
  }
}

CanvasChanges ToCanvasOrderChanges(const std::uint32_t* argb, std::size_t pitch, int width, int height,
                                   std::uint8_t* rgba) {
  CanvasChanges changes;
  if (width <= 0 || height <= 0) return changes;
  const std::size_t w = static_cast<std::size_t>(width);
#if defined(__SSE2__)
  const CanvasWords words;
#endif
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = argb + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* out = rgba + static_cast<std::size_t>(y) * w * 4;
    // The first and one past the last column written that changed.
    std::size_t first = w, last = 0;
    std::size_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i q = words(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
      auto* at = reinterpret_cast<__m128i*>(out + x * 4);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(q, _mm_loadu_si128(at))) == 0xffff) continue;
      _mm_storeu_si128(at, q);
      first = std::min(first, x);
      last = x + 4;
    }
#endif
    for (; x < w; ++x) {
      const std::uint32_t q = CanvasWord(in[x]);
      std::uint32_t was = 0;
      std::memcpy(&was, out + x * 4, 4);
      if (q == was) continue;
      std::memcpy(out + x * 4, &q, 4);
      first = std::min(first, x);
      last = x + 1;
    }
    if (first < last) AddChangedRow(changes, y, static_cast<int>(first), static_cast<int>(last));
  }
  return changes;
}

}  // namespace engine
