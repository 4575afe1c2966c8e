#include "engine/render/soft_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/blit_loops.h"

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: the reduction's 16-bit sums, four pixels at a time
#endif

namespace engine {
namespace {

constexpr std::uint32_t kRb = 0x00ff00ffu;

// a + (b - a) * f / 256 on both channel pairs, f in 0..255.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((a & kRb) * g + (b & kRb) * f) >> 8) & kRb;
  const std::uint32_t ag = (((a >> 8) & kRb) * g + ((b >> 8) & kRb) * f) & ~kRb;
  return rb | ag;
}

// Where the centre of pixel `i` of `to` falls among the `from` pixels it
// stretches: the pixel on its left and the weight (0..255) of the one after.
inline void Between(int i, int from, int to, int& at, std::uint32_t& weight) {
  const float u = std::clamp((static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f,
                             0.0f, static_cast<float>(from - 1));
  at = std::min(static_cast<int>(u), from - 1);
  weight = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::lround((u - static_cast<float>(at)) * 256.0f)), 255);
}

}  // namespace

void BlurBoxPass(const std::uint32_t* in, std::uint32_t* out, int length, int rows, int stride, int next, float radius) {
  const int r0 = static_cast<int>(radius);
  const float frac = radius - static_cast<float>(r0);
  const float norm = 1.0f / (2.0f * static_cast<float>(r0) + 1.0f + 2.0f * frac);
  auto at = [&](const std::uint32_t* row, int i) { return row[std::clamp(i, 0, length - 1) * stride]; };
  for (int y = 0; y < rows; ++y) {
    const std::uint32_t* src = in + static_cast<std::ptrdiff_t>(y) * next;
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * next;
    float sr = 0, sg = 0, sb = 0;
    for (int i = -r0; i <= r0; ++i) {
      const std::uint32_t p = at(src, i);
      sr += static_cast<float>((p >> 16) & 0xff);
      sg += static_cast<float>((p >> 8) & 0xff);
      sb += static_cast<float>(p & 0xff);
    }
    for (int x = 0; x < length; ++x) {
      const std::uint32_t a = at(src, x - r0 - 1), b = at(src, x + r0 + 1);
      const float r = (sr + frac * static_cast<float>(((a >> 16) & 0xff) + ((b >> 16) & 0xff))) * norm;
      const float g = (sg + frac * static_cast<float>(((a >> 8) & 0xff) + ((b >> 8) & 0xff))) * norm;
      const float bl = (sb + frac * static_cast<float>((a & 0xff) + (b & 0xff))) * norm;
      dst[x * stride] = 0xff000000u | (static_cast<std::uint32_t>(std::min(r, 255.0f)) << 16) |
                        (static_cast<std::uint32_t>(std::min(g, 255.0f)) << 8) |
                        static_cast<std::uint32_t>(std::min(bl, 255.0f));
      // Slide the window one pixel to the right.
      const std::uint32_t leave = at(src, x - r0), enter = at(src, x + r0 + 1);
      sr += static_cast<float>((enter >> 16) & 0xff) - static_cast<float>((leave >> 16) & 0xff);
      sg += static_cast<float>((enter >> 8) & 0xff) - static_cast<float>((leave >> 8) & 0xff);
      sb += static_cast<float>(enter & 0xff) - static_cast<float>(leave & 0xff);
    }
  }
}

void SoftBlur::Reduce(const PixelTarget& target, PixelRect area) {
  constexpr int f = kBlurReduction;
  const int aw = area.x1 - area.x0, ah = area.y1 - area.y0;
  const int sw = (aw + f - 1) / f, sh = (ah + f - 1) / f;
  reduced_.resize(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
  // Blue, green, red and alpha sums of each block of the reduced row.
  columnSums_.resize(static_cast<std::size_t>(sw) * 4);
  const int whole = aw / f;  // blocks f pixels wide
  const bool vector = blit::CurrentLoops() == blit::Loops::Vector;
  for (int sy = 0; sy < sh; ++sy) {
    std::fill(columnSums_.begin(), columnSums_.end(), 0u);
    const int y0 = area.y0 + sy * f, y1 = std::min(y0 + f, area.y1);
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x0;
      int x = 0;
#if defined(__SSE2__)
      if (vector && f == 4) {
        const __m128i zero = _mm_setzero_si128();
        for (int b = 0; b < whole; ++b, x += 4) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
          const __m128i pairs = _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero));
          const __m128i sums = _mm_add_epi16(pairs, _mm_srli_si128(pairs, 8));
          // Four 16-bit sums widened into the block's four counters.
          const __m128i wide = _mm_unpacklo_epi16(sums, zero);
          auto* counters = reinterpret_cast<__m128i*>(columnSums_.data() + static_cast<std::size_t>(b) * 4);
          _mm_storeu_si128(counters, _mm_add_epi32(_mm_loadu_si128(counters), wide));
        }
      }
#endif
      for (; x < aw; ++x) {
        const std::uint32_t p = row[x];
        std::uint32_t* sums = columnSums_.data() + static_cast<std::size_t>(x / f) * 4;
        sums[0] += p & 0xff;
        sums[1] += (p >> 8) & 0xff;
        sums[2] += (p >> 16) & 0xff;
      }
    }
    std::uint32_t* out = reduced_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw);
    for (int sx = 0; sx < sw; ++sx) {
      const std::uint32_t n =
          static_cast<std::uint32_t>((y1 - y0) * (std::min(sx * f + f, aw) - sx * f));
      const std::uint32_t* sums = columnSums_.data() + static_cast<std::size_t>(sx) * 4;
      out[sx] = 0xff000000u | ((sums[2] / n) << 16) | ((sums[1] / n) << 8) | (sums[0] / n);
    }
  }
}

void SoftBlur::Stretch(int width, int height) {
  constexpr int f = kBlurReduction;
  const int sw = (width + f - 1) / f, sh = (height + f - 1) / f;
  stretched_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  columnAt_.resize(static_cast<std::size_t>(width));
  columnWeight_.resize(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) Between(x, sw, width, columnAt_[static_cast<std::size_t>(x)], columnWeight_[static_cast<std::size_t>(x)]);
  for (int y = 0; y < height; ++y) {
    int sy = 0;
    std::uint32_t fy = 0;
    Between(y, sh, height, sy, fy);
    const std::uint32_t* r0 = small_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw);
    const std::uint32_t* r1 = r0 + (sy + 1 < sh ? sw : 0);
    std::uint32_t* out = stretched_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const int sx = columnAt_[static_cast<std::size_t>(x)];
      const int nx = std::min(sx + 1, sw - 1);
      const std::uint32_t fx = columnWeight_[static_cast<std::size_t>(x)];
      out[x] = 0xff000000u | Lerp(Lerp(r0[sx], r0[nx], fx), Lerp(r1[sx], r1[nx], fx), fy);
    }
  }
}

void SoftBlur::Apply(PixelTarget& target, PixelRect area, Look look) {
  area = {std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, target.width), std::min(area.y1, target.height)};
  if (area.Empty()) return;
  if (look.alpha == 0) {
    // Not blurred at all yet: only the tint.
    if (look.multiply != 0xffffffu) Multiply(target, area, look.multiply);
    return;
  }
  const int aw = area.x1 - area.x0, ah = area.y1 - area.y0;
  constexpr int f = kBlurReduction;
  const int sw = (aw + f - 1) / f, sh = (ah + f - 1) / f;
  const PixelRect clip{std::max(area.x0, target.clip.x0), std::max(area.y0, target.clip.y0),
                       std::min(area.x1, target.clip.x1), std::min(area.y1, target.clip.y1)};
  Reduce(target, area);
  auto copyBack = [&] {
    for (int y = clip.y0; y < clip.y1; ++y)
      std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + clip.x0,
                  stretched_.data() + static_cast<std::size_t>(y - area.y0) * static_cast<std::size_t>(aw) + (clip.x0 - area.x0),
                  static_cast<std::size_t>(clip.x1 - clip.x0) * 4);
  };
  const bool full = look.alpha >= 255;
  if (full && valid_ && lastArea_.x0 == area.x0 && lastArea_.y0 == area.y0 && lastArea_.x1 == area.x1 &&
      lastArea_.y1 == area.y1 && lastLook_ == look && reduced_ == last_) {
    ++reused_;
    if (!clip.Empty()) copyBack();
    return;
  }
  ++computed_;
  small_ = reduced_;
  temp_.resize(small_.size());
  // Two box passes each way approximate a gaussian.
  for (int pass = 0; pass < 2; ++pass) {
    BlurBoxPass(small_.data(), temp_.data(), sw, sh, 1, sw, look.radius);
    BlurBoxPass(temp_.data(), small_.data(), sh, sw, sw, 1, look.radius);
  }
  const std::uint32_t mr = (look.multiply >> 16) & 0xff, mg = (look.multiply >> 8) & 0xff, mb = look.multiply & 0xff;
  const bool tints = look.multiply != 0xffffffu;
  // Fully blurred, the tint goes into the small picture (far cheaper than
  // multiplying the stretched one).
  if (full && tints)
    for (std::uint32_t& p : small_)
      p = 0xff000000u | ((((p >> 16) & 0xff) * mr / 255) << 16) | ((((p >> 8) & 0xff) * mg / 255) << 8) |
          ((p & 0xff) * mb / 255);
  Stretch(aw, ah);
  if (full) {
    last_ = reduced_;
    lastArea_ = area;
    lastLook_ = look;
    valid_ = true;
    if (!clip.Empty()) copyBack();
    return;
  }
  // Fading in: the blurred copy laid over the sharp picture by its alpha,
  // then what is there multiplied by the tint.
  valid_ = false;
  const std::uint32_t a = look.alpha, ia = 255 - a;
  for (int y = clip.y0; y < clip.y1; ++y) {
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    const std::uint32_t* blurred = stretched_.data() + static_cast<std::size_t>(y - area.y0) * static_cast<std::size_t>(aw) - area.x0;
    for (int x = clip.x0; x < clip.x1; ++x) {
      const std::uint32_t d = out[x], b = blurred[x];
      auto mix = [&](int shift) { return ((((b >> shift) & 0xff) * a + ((d >> shift) & 0xff) * ia + 127) / 255) << shift; };
      out[x] = (d & 0xff000000u) | mix(16) | mix(8) | mix(0);
    }
  }
  if (tints) Multiply(target, area, look.multiply);
}

void SoftBlur::Multiply(PixelTarget& target, PixelRect area, std::uint32_t multiply) {
  const std::uint32_t mr = (multiply >> 16) & 0xff, mg = (multiply >> 8) & 0xff, mb = multiply & 0xff;
  const PixelRect clip{std::max(area.x0, target.clip.x0), std::max(area.y0, target.clip.y0),
                       std::min(area.x1, target.clip.x1), std::min(area.y1, target.clip.y1)};
  for (int y = clip.y0; y < clip.y1; ++y) {
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int x = clip.x0; x < clip.x1; ++x) {
      const std::uint32_t p = out[x];
      out[x] = (p & 0xff000000u) | ((((p >> 16) & 0xff) * mr / 255) << 16) | ((((p >> 8) & 0xff) * mg / 255) << 8) |
               ((p & 0xff) * mb / 255);
    }
  }
}

}  // namespace engine
