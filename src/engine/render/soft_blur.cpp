#include "engine/render/soft_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/platform/frame_probe.h"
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

#if defined(__SSE2__)
namespace {

// The box pass along `lines` lines at once (1 or 4), each pixel's channels
// summed in 32-bit lanes; the same whole-number sums, weights and division
// as the plain loop, so the same pixels. Four lines whose pixels lie side by
// side (`next` 1, a pass down columns) are read and written four pixels at a
// time.
template <int lines>
void BoxLinesVector(const std::uint32_t* in, std::uint32_t* out, int length, int from, int to, int stride, int next,
                    int r0, std::uint32_t tail, std::uint32_t reciprocal, int inside0, int inside1) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i tails = _mm_set1_epi32(static_cast<int>(tail));
  const __m128i recip = _mm_set1_epi32(static_cast<int>(reciprocal));
  const __m128i high = _mm_set_epi32(-1, 0, -1, 0);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const bool together = lines == 4 && next == 1;
  // Pixel i of every line, each widened to four 32-bit channels.
  struct Column {
    __m128i p[lines];
  };
  auto load = [&](int i) {
    const std::uint32_t* at = in + static_cast<std::ptrdiff_t>(i) * stride;
    Column c;
    if constexpr (lines == 1) {
      c.p[0] = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(at[0])), zero), zero);
    } else {
      const __m128i v = together ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(at))
                                 : _mm_set_epi32(static_cast<int>(at[3 * next]), static_cast<int>(at[2 * next]),
                                                 static_cast<int>(at[next]), static_cast<int>(at[0]));
      const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
      c.p[0] = _mm_unpacklo_epi16(lo, zero);
      c.p[1] = _mm_unpackhi_epi16(lo, zero);
      c.p[2] = _mm_unpacklo_epi16(hi, zero);
      c.p[3] = _mm_unpackhi_epi16(hi, zero);
    }
    return c;
  };
  auto clamped = [&](int i) { return load(std::clamp(i, 0, length - 1)); };
  auto direct = [&](int i) { return load(i); };
  // (sum * 256 + ends * tail) * reciprocal >> 32 in each lane: the ends are
  // below 2^16 (madd multiplies the low halves), the product is 64 bits.
  auto value = [&](__m128i sums, __m128i ends) {
    const __m128i n = _mm_add_epi32(_mm_slli_epi32(sums, 8), _mm_madd_epi16(ends, tails));
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(n, recip), 32);
    const __m128i odd = _mm_and_si128(_mm_mul_epu32(_mm_srli_epi64(n, 32), recip), high);
    return _mm_or_si128(even, odd);
  };
  __m128i sums[lines];
  for (int k = 0; k < lines; ++k) sums[k] = zero;
  for (int i = from - r0; i <= from + r0; ++i) {
    const Column c = clamped(i);
    for (int k = 0; k < lines; ++k) sums[k] = _mm_add_epi32(sums[k], c.p[k]);
  }
  auto step = [&](int x, auto at) {
    const Column before = at(x - r0 - 1), after = at(x + r0 + 1), leaving = at(x - r0);
    __m128i v[4];
    for (int k = 0; k < lines; ++k) {
      v[k] = value(sums[k], _mm_add_epi32(before.p[k], after.p[k]));
      sums[k] = _mm_sub_epi32(_mm_add_epi32(sums[k], after.p[k]), leaving.p[k]);
    }
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(x) * stride;
    if constexpr (lines == 1) {
      const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(v[0], zero), zero);
      dst[0] = 0xff000000u | static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
    } else {
      // Saturating packs: a value above 255 becomes 255, as the plain loop's min.
      const __m128i packed =
          _mm_or_si128(_mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3])), opaque);
      if (together) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), packed);
      } else {
        alignas(16) std::uint32_t four[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(four), packed);
        for (int k = 0; k < 4; ++k) dst[static_cast<std::ptrdiff_t>(k) * next] = four[k];
      }
    }
  };
  int x = from;
  for (; x < inside0; ++x) step(x, clamped);
  for (; x < inside1; ++x) step(x, direct);
  for (; x < to; ++x) step(x, clamped);
}

}  // namespace
#endif

void BlurBoxPass(const std::uint32_t* in, std::uint32_t* out, int length, int from, int to, int rows, int stride,
                 int next, float radius) {
  // Whole-number sums with fixed weights: every output depends only on the
  // pixels in its window, never on where along the row the pass started, so
  // a part worked out again matches the whole.
  const int r0 = static_cast<int>(radius);
  const std::uint64_t tail = static_cast<std::uint64_t>(std::lround((radius - static_cast<float>(r0)) * 256.0f));
  const std::uint64_t total = 256 * static_cast<std::uint64_t>(2 * r0 + 1) + 2 * tail;
  const std::uint64_t reciprocal = ((std::uint64_t{1} << 32) + total - 1) / total;
  // The three channels summed side by side in one word, 21 bits each: a
  // window of up to 8000 pixels cannot carry from one into the next.
  constexpr int kLane = 21;
  constexpr std::uint64_t kLaneMask = (std::uint64_t{1} << kLane) - 1;
  auto spread = [](std::uint32_t p) {
    return (static_cast<std::uint64_t>((p >> 16) & 0xff) << (2 * kLane)) |
           (static_cast<std::uint64_t>((p >> 8) & 0xff) << kLane) | (p & 0xff);
  };
  auto value = [&](std::uint64_t sums, std::uint64_t ends, int lane) {
    const std::uint64_t sum = (sums >> (lane * kLane)) & kLaneMask, end = (ends >> (lane * kLane)) & kLaneMask;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(((sum * 256 + end * tail) * reciprocal) >> 32, 255));
  };
  // Past these the window reaches over an end of the row and the end pixel
  // stands for what lies beyond; between them no index needs clamping.
  const int inside0 = std::clamp(r0 + 1, from, to), inside1 = std::clamp(length - r0 - 1, inside0, to);
  int y = 0;
#if defined(__SSE2__)
  // The vector lanes hold the sums times 256 of windows of up to 16000 pixels.
  if (blit::CurrentLoops() == blit::Loops::Vector && r0 < 8000) {
    const auto t = static_cast<std::uint32_t>(tail), q = static_cast<std::uint32_t>(reciprocal);
    for (; y + 4 <= rows; y += 4)
      BoxLinesVector<4>(in + static_cast<std::ptrdiff_t>(y) * next, out + static_cast<std::ptrdiff_t>(y) * next, length,
                        from, to, stride, next, r0, t, q, inside0, inside1);
    for (; y < rows; ++y)
      BoxLinesVector<1>(in + static_cast<std::ptrdiff_t>(y) * next, out + static_cast<std::ptrdiff_t>(y) * next, length,
                        from, to, stride, next, r0, t, q, inside0, inside1);
  }
#endif
  for (; y < rows; ++y) {
    const std::uint32_t* src = in + static_cast<std::ptrdiff_t>(y) * next;
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * next;
    auto clamped = [&](int i) { return spread(src[static_cast<std::ptrdiff_t>(std::clamp(i, 0, length - 1)) * stride]); };
    auto direct = [&](int i) { return spread(src[static_cast<std::ptrdiff_t>(i) * stride]); };
    std::uint64_t sums = 0;
    for (int i = from - r0; i <= from + r0; ++i) sums += clamped(i);
    auto step = [&](int x, auto at) {
      const std::uint64_t ends = at(x - r0 - 1) + at(x + r0 + 1);
      dst[static_cast<std::ptrdiff_t>(x) * stride] =
          0xff000000u | (value(sums, ends, 2) << 16) | (value(sums, ends, 1) << 8) | value(sums, ends, 0);
      // Slide the window one pixel on.
      sums = sums + at(x + r0 + 1) - at(x - r0);
    };
    int x = from;
    for (; x < inside0; ++x) step(x, clamped);
    for (; x < inside1; ++x) step(x, direct);
    for (; x < to; ++x) step(x, clamped);
  }
}

SoftBlur::SoftBlur() : SoftBlur(BandWorkers::HelpersFor(std::thread::hardware_concurrency())) {}

SoftBlur::SoftBlur(int helpers) : own_(helpers), workers_(own_) {}

SoftBlur::SoftBlur(BandWorkers& workers) : own_(0), workers_(workers) {}

template <typename Body>
void SoftBlur::InBands(int begin, int end, int multiple, int cost, Body&& body) {
  if (end <= begin) return;
  // Below this much work a band is not worth handing over.
  constexpr long kBandPixels = 16384;
  const int units = (end - begin + multiple - 1) / multiple;
  const long work = static_cast<long>(units) * multiple * std::max(cost, 1);
  const int bands = static_cast<int>(
      std::clamp<long>(std::min<long>(work / kBandPixels, 4L * (workers_.Helpers() + 1)), 1, units));
  if (bands == 1 || workers_.Helpers() == 0) {
    body(begin, end, 0);
    return;
  }
  workers_.Run(bands, [&](int band, int worker) {
    const int from = begin + static_cast<int>(static_cast<long>(units) * band / bands) * multiple;
    const int to = std::min(end, begin + static_cast<int>(static_cast<long>(units) * (band + 1) / bands) * multiple);
    body(from, to, worker);
  });
}

void SoftBlur::Reduce(const PixelTarget& target, PixelRect area) {
  constexpr int f = kBlurReduction;
  const int aw = area.x1 - area.x0, ah = area.y1 - area.y0;
  const int sw = (aw + f - 1) / f, sh = (ah + f - 1) / f;
  reduced_.resize(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
  const int whole = aw / f;  // blocks f pixels wide
  const bool vector = blit::CurrentLoops() == blit::Loops::Vector;
  InBands(0, sh, 1, aw * f, [&](int from, int to, int) {
    for (int sy = from; sy < to; ++sy) {
      const int y0 = area.y0 + sy * f, y1 = std::min(y0 + f, area.y1);
      std::uint32_t* out = reduced_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw);
      auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x0; };
      // The blocks done whole here.
      int done = 0;
#if defined(__SSE2__)
      if (vector && f == 4 && y1 - y0 == 4) {
        // Two whole 4 x 4 blocks at a time: their sixteen pixels summed in
        // 16-bit lanes (at most 16 x 255), divided by 16 with a shift.
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const std::uint32_t* rows[4] = {rowAt(y0), rowAt(y0 + 1), rowAt(y0 + 2), rowAt(y0 + 3)};
        for (; done + 2 <= whole; done += 2) {
          __m128i first = zero, second = zero;
          for (const std::uint32_t* row : rows) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + done * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + done * 4 + 4));
            first = _mm_add_epi16(first, _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpackhi_epi8(a, zero)));
            second = _mm_add_epi16(second, _mm_add_epi16(_mm_unpacklo_epi8(b, zero), _mm_unpackhi_epi8(b, zero)));
          }
          first = _mm_add_epi16(first, _mm_srli_si128(first, 8));
          second = _mm_add_epi16(second, _mm_srli_si128(second, 8));
          const __m128i means = _mm_srli_epi16(_mm_unpacklo_epi64(first, second), 4);
          _mm_storel_epi64(reinterpret_cast<__m128i*>(out + done), _mm_or_si128(_mm_packus_epi16(means, zero), opaque));
        }
      }
#endif
      // The rest block by block: each channel's mean, rounded down.
      for (int sx = done; sx < sw; ++sx) {
        const int x0 = sx * f, x1 = std::min(x0 + f, aw);
        std::uint32_t sums[3] = {0, 0, 0};
        for (int y = y0; y < y1; ++y) {
          const std::uint32_t* row = rowAt(y);
          for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = row[x];
            sums[0] += p & 0xff;
            sums[1] += (p >> 8) & 0xff;
            sums[2] += (p >> 16) & 0xff;
          }
        }
        const auto n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
        out[sx] = 0xff000000u | ((sums[2] / n) << 16) | ((sums[1] / n) << 8) | (sums[0] / n);
      }
    }
  });
}

void SoftBlur::Stretch(int width, int height, PixelRect part) {
  constexpr int f = kBlurReduction;
  const int sw = (width + f - 1) / f, sh = (height + f - 1) / f;
  // Each small row stretched along x; each output row is a mix of the two
  // stretched rows around it (one weight for the whole row), made as it is
  // drawn (StretchedRow).
  wide_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(sh));
  columnAt_.resize(static_cast<std::size_t>(width));
  columnWeight_.resize(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) Between(x, sw, width, columnAt_[static_cast<std::size_t>(x)], columnWeight_[static_cast<std::size_t>(x)]);
  // The output pixels that read the small pixels of `part` (a pixel reads
  // the one it falls in and its neighbours).
  const int x0 = std::max(0, (part.x0 - 1) * f), x1 = std::min(width, (part.x1 + 1) * f);
  const bool vector = blit::CurrentLoops() == blit::Loops::Vector;
  InBands(std::max(0, part.y0 - 1), std::min(sh, part.y1 + 1), 1, x1 - x0, [&](int from, int to, int) {
  for (int sy = from; sy < to; ++sy) {
    const std::uint32_t* in = blurred_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw);
    std::uint32_t* out = wide_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width);
    int x = x0;
#if defined(__SSE2__)
    if (vector) {
      // Four output pixels at a time: the two small pixels each falls
      // between, gathered, mixed by its own weight in 16-bit lanes.
      const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
      for (; x + 4 <= x1; x += 4) {
        const int* at = columnAt_.data() + x;
        const std::uint32_t* w = columnWeight_.data() + x;
        auto pixel = [&](int i) { return static_cast<int>(in[i]); };
        auto nextOf = [&](int i) { return static_cast<int>(in[std::min(i + 1, sw - 1)]); };
        const __m128i a = _mm_set_epi32(pixel(at[3]), pixel(at[2]), pixel(at[1]), pixel(at[0]));
        const __m128i b = _mm_set_epi32(nextOf(at[3]), nextOf(at[2]), nextOf(at[1]), nextOf(at[0]));
        const __m128i wlo = _mm_set_epi16(static_cast<short>(w[1]), static_cast<short>(w[1]), static_cast<short>(w[1]),
                                          static_cast<short>(w[1]), static_cast<short>(w[0]), static_cast<short>(w[0]),
                                          static_cast<short>(w[0]), static_cast<short>(w[0]));
        const __m128i whi = _mm_set_epi16(static_cast<short>(w[3]), static_cast<short>(w[3]), static_cast<short>(w[3]),
                                          static_cast<short>(w[3]), static_cast<short>(w[2]), static_cast<short>(w[2]),
                                          static_cast<short>(w[2]), static_cast<short>(w[2]));
        auto mix = [&](__m128i p, __m128i q, __m128i wq) {
          return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(full, wq)), _mm_mullo_epi16(q, wq)), 8);
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wlo);
        const __m128i hi = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), whi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
      }
    }
#endif
    for (; x < x1; ++x) {
      const int sx = columnAt_[static_cast<std::size_t>(x)];
      out[x] = Lerp(in[sx], in[std::min(sx + 1, sw - 1)], columnWeight_[static_cast<std::size_t>(x)]);
    }
  }
  });
}

void SoftBlur::StretchedRow(int width, int height, int y, int x0, int x1, std::uint32_t* out) const {
  constexpr int f = kBlurReduction;
  const int sh = (height + f - 1) / f;
  int sy = 0;
  std::uint32_t fy = 0;
  Between(y, sh, height, sy, fy);
  const std::uint32_t* r0 = wide_.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + x0;
  const std::uint32_t* r1 = r0 + (sy + 1 < sh ? width : 0);
  const int count = x1 - x0;
  int x = 0;
#if defined(__SSE2__)
  if (blit::CurrentLoops() == blit::Loops::Vector) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(static_cast<short>(fy)), wa = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    auto mix = [&](__m128i a, __m128i b) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), 8);
    };
    for (; x + 4 <= count; x += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + x));
      const __m128i lo = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
      const __m128i hi = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(lo, hi), alpha));
    }
  }
#endif
  for (; x < count; ++x) out[x] = 0xff000000u | Lerp(r0[x], r1[x], fy);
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
  const PixelRect clip = Intersect(area, target.clip);
  Reduce(target, area);
  auto copyBack = [&] { CopyBack(target, area); };
  const bool full = look.alpha >= 255;
  const bool same = full && valid_ && lastArea_.x0 == area.x0 && lastArea_.y0 == area.y0 && lastArea_.x1 == area.x1 &&
                    lastArea_.y1 == area.y1 && lastLook_ == look;
  // The small pixels that differ from last time's.
  PixelRect changed{0, 0, sw, sh};
  if (same) {
    changed = {sw, sh, 0, 0};
    for (int y = 0; y < sh; ++y) {
      const std::uint32_t* now = reduced_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(sw);
      const std::uint32_t* was = last_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(sw);
      if (std::memcmp(now, was, static_cast<std::size_t>(sw) * 4) == 0) continue;
      int x0 = 0, x1 = sw;
      while (now[x0] == was[x0]) ++x0;
      while (now[x1 - 1] == was[x1 - 1]) --x1;
      changed = {std::min(changed.x0, x0), std::min(changed.y0, y), std::max(changed.x1, x1), y + 1};
    }
    if (changed.Empty()) {
      ++reused_;
      if (!clip.Empty()) copyBack();
      return;
    }
  }
  ++computed_;
  frame_probe::Note(frame_probe::Event::BlurWorkedOut);
  // What the change reaches: each of the four passes reads `reach` pixels
  // either side. Outside `part` last time's result stands (the same pixels
  // as working it all out again).
  const int reach = static_cast<int>(look.radius) + 1;
  auto grown = [&](PixelRect r, int gx, int gy) {
    return PixelRect{std::max(0, r.x0 - gx), std::max(0, r.y0 - gy), std::min(sw, r.x1 + gx), std::min(sh, r.y1 + gy)};
  };
  const PixelRect part = same ? grown(changed, 2 * reach, 2 * reach) : changed;
  small_.resize(reduced_.size());
  temp_.resize(reduced_.size());
  const PixelRect input = grown(part, 2 * reach, 2 * reach);
  for (int y = input.y0; y < input.y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(sw);
    std::memcpy(small_.data() + row + input.x0, reduced_.data() + row + input.x0, static_cast<std::size_t>(input.x1 - input.x0) * 4);
  }
  // Two box passes each way approximate a gaussian; each works out the part
  // the passes after it read.
  // Each shared out in bands of four rows or four columns.
  auto along = [&](const std::vector<std::uint32_t>& in, std::vector<std::uint32_t>& out, PixelRect r) {
    InBands(r.y0, r.y1, 4, r.x1 - r.x0, [&](int y0, int y1, int) {
      const std::size_t first = static_cast<std::size_t>(y0) * static_cast<std::size_t>(sw);
      BlurBoxPass(in.data() + first, out.data() + first, sw, r.x0, r.x1, y1 - y0, 1, sw, look.radius);
    });
  };
  auto down = [&](const std::vector<std::uint32_t>& in, std::vector<std::uint32_t>& out, PixelRect r) {
    InBands(r.x0, r.x1, 4, r.y1 - r.y0, [&](int x0, int x1, int) {
      BlurBoxPass(in.data() + x0, out.data() + x0, sh, r.y0, r.y1, x1 - x0, sw, 1, look.radius);
    });
  };
  along(small_, temp_, grown(part, reach, 2 * reach));
  down(temp_, small_, grown(part, reach, reach));
  along(small_, temp_, grown(part, 0, reach));
  down(temp_, small_, part);
  const std::uint32_t mr = (look.multiply >> 16) & 0xff, mg = (look.multiply >> 8) & 0xff, mb = look.multiply & 0xff;
  const bool tints = look.multiply != 0xffffffu;
  // The part kept with last time's result outside it; fully blurred, the
  // tint goes into the small picture (far cheaper than multiplying the
  // stretched one).
  blurred_.resize(reduced_.size());
  InBands(part.y0, part.y1, 1, part.x1 - part.x0, [&](int from, int to, int) {
  for (int y = from; y < to; ++y)
    for (int x = part.x0; x < part.x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x);
      const std::uint32_t p = small_[i];
      blurred_[i] = full && tints ? 0xff000000u | ((((p >> 16) & 0xff) * mr / 255) << 16) |
                                        ((((p >> 8) & 0xff) * mg / 255) << 8) | ((p & 0xff) * mb / 255)
                                  : p;
    }
  });
  Stretch(aw, ah, part);
  ++generation_;
  if (full) {
    last_ = reduced_;
    lastArea_ = area;
    lastLook_ = look;
    valid_ = true;
    if (!clip.Empty()) copyBack();
    return;
  }
  // Fading in: the blurred copy laid over the sharp picture by its alpha,
  // then what is there multiplied by the tint, both in one pass.
  valid_ = false;
  FadeIn(target, clip, area, look.alpha, look.multiply);
}

void SoftBlur::FadeIn(PixelTarget& target, PixelRect clip, PixelRect area, std::uint32_t alpha,
                      std::uint32_t multiply) {
  const int aw = area.x1 - area.x0, ah = area.y1 - area.y0;
  row_.resize(static_cast<std::size_t>(aw) * static_cast<std::size_t>(workers_.Helpers() + 1));
  const std::uint32_t a = alpha, ia = 255 - a;
  const std::uint32_t mr = (multiply >> 16) & 0xff, mg = (multiply >> 8) & 0xff, mb = multiply & 0xff;
  const bool vector = blit::CurrentLoops() == blit::Loops::Vector;
  InBands(clip.y0, clip.y1, 1, clip.x1 - clip.x0, [&](int from, int to, int worker) {
  std::uint32_t* row = row_.data() + static_cast<std::size_t>(worker) * static_cast<std::size_t>(aw);
  for (int y = from; y < to; ++y) {
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    StretchedRow(aw, ah, y - area.y0, clip.x0 - area.x0, clip.x1 - area.x0, row);
    const std::uint32_t* blurred = row - clip.x0;
    int x = clip.x0;
#if defined(__SSE2__)
    if (vector) {
      // Sixteen-bit lanes: t / 255 rounded down is (t + 1 + t / 256) / 256
      // for every t below 65535, and no sum here reaches it.
      const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), half = _mm_set1_epi16(127);
      const __m128i wb = _mm_set1_epi16(static_cast<short>(a)), wd = _mm_set1_epi16(static_cast<short>(ia));
      const __m128i tint = _mm_set_epi16(0, static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb), 0,
                                         static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb));
      const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
      auto by255 = [&](__m128i t) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8); };
      auto mix = [&](__m128i b, __m128i d) {
        const __m128i laid = by255(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(b, wb), _mm_mullo_epi16(d, wd)), half));
        return by255(_mm_mullo_epi16(laid, tint));
      };
      for (; x + 4 <= clip.x1; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blurred + x));
        const __m128i lo = mix(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(d, zero));
        const __m128i colour = _mm_andnot_si128(alphaBits, _mm_packus_epi16(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(colour, _mm_and_si128(d, alphaBits)));
      }
    }
#endif
    for (; x < clip.x1; ++x) {
      const std::uint32_t d = out[x], b = blurred[x];
      auto mix = [&](int shift, std::uint32_t m) {
        const std::uint32_t laid = (((b >> shift) & 0xff) * a + ((d >> shift) & 0xff) * ia + 127) / 255;
        return (laid * m / 255) << shift;
      };
      out[x] = (d & 0xff000000u) | mix(16, mr) | mix(8, mg) | mix(0, mb);
    }
  }
  });
}

void SoftBlur::CopyBack(PixelTarget& target, PixelRect area) {
  const int aw = area.x1 - area.x0;
  const PixelRect clip = Intersect(area, target.clip);
  if (clip.Empty()) return;
  InBands(clip.y0, clip.y1, 1, clip.x1 - clip.x0, [&](int from, int to, int) {
    for (int y = from; y < to; ++y)
      StretchedRow(aw, area.y1 - area.y0, y - area.y0, clip.x0 - area.x0, clip.x1 - area.x0,
                   target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + clip.x0);
  });
}

void SoftBlur::ShowHeld(PixelTarget& target, PixelRect area) const {
  const int aw = area.x1 - area.x0;
  const PixelRect clip = Intersect(area, target.clip);
  for (int y = clip.y0; y < clip.y1; ++y)
    StretchedRow(aw, area.y1 - area.y0, y - area.y0, clip.x0 - area.x0, clip.x1 - area.x0,
                 target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + clip.x0);
}

bool SoftBlur::HoldsFor(const PixelTarget& target, PixelRect area, Look look) {
  area = {std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, target.width), std::min(area.y1, target.height)};
  if (!valid_ || look.alpha < 255 || !(lastArea_ == area) || !(lastLook_ == look)) return false;
  ++reused_;
  return true;
}

bool SoftBlur::ShowAgain(PixelTarget& target, PixelRect area, Look look) {
  if (!HoldsFor(target, area, look)) return false;
  CopyBack(target, lastArea_);
  return true;
}

void SoftBlur::Release() {
  for (auto* buffer : {&reduced_, &last_, &small_, &temp_, &blurred_, &wide_, &row_, &columnWeight_})
    std::vector<std::uint32_t>().swap(*buffer);
  std::vector<int>().swap(columnAt_);
  valid_ = false;
  own_.Stop();
  ++generation_;
}

std::size_t SoftBlur::HeldBytes() const {
  std::size_t bytes = columnAt_.capacity() * sizeof(int);
  for (const auto* buffer : {&reduced_, &last_, &small_, &temp_, &blurred_, &wide_, &row_, &columnWeight_})
    bytes += buffer->capacity() * sizeof(std::uint32_t);
  return bytes;
}

void SoftBlur::Multiply(PixelTarget& target, PixelRect area, std::uint32_t multiply) {
  const std::uint32_t mr = (multiply >> 16) & 0xff, mg = (multiply >> 8) & 0xff, mb = multiply & 0xff;
  const PixelRect clip = Intersect(area, target.clip);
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
