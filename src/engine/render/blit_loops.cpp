#include "engine/render/blit_loops.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: the 128-bit integer vectors (SSE2, or WebAssembly SIMD under emscripten)
#define KO_BLIT_VECTOR 1
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>  // Required for: the 256-bit integer vectors (AVX2), used only where the processor has them
#define KO_BLIT_WIDE 1
#endif
#endif

namespace engine {
namespace blit {
namespace {

#if defined(KO_BLIT_VECTOR)
Loops current = Loops::Vector;
#else
Loops current = Loops::Scalar;
#endif

#if defined(KO_BLIT_WIDE)
// Whether this processor runs AVX2 (asked once).
bool HasWide() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
bool wide = HasWide();
#else
bool wide = false;
#endif

constexpr std::uint32_t kRb = 0x00ff00ffu;

// Premultiplied `s` over `d`: d * (255 - alpha of s) / 255 (rounded) + s,
// two channels per multiply.
inline std::uint32_t Over(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t ia = 255 - (s >> 24);
  std::uint32_t rb = (d & kRb) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & kRb)) >> 8) & kRb;
  std::uint32_t ag = ((d >> 8) & kRb) * ia + 0x00800080u;
  ag = (ag + ((ag >> 8) & kRb)) & ~kRb;
  return s + (rb | ag);
}

// The colour of `s` added onto `d`, each channel saturating; `d` keeps its alpha.
inline std::uint32_t Add(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t r = std::min<std::uint32_t>(((d >> 16) & 0xff) + ((s >> 16) & 0xff), 255);
  const std::uint32_t g = std::min<std::uint32_t>(((d >> 8) & 0xff) + ((s >> 8) & 0xff), 255);
  const std::uint32_t b = std::min<std::uint32_t>((d & 0xff) + (s & 0xff), 255);
  return (d & 0xff000000u) | (r << 16) | (g << 8) | b;
}

inline void Blend(std::uint32_t& d, std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  if (a == 255)
    d = s;
  else if (a)
    d = Over(d, s);
}

// a + (b - a) * f / 256 on both channel pairs, f in 0..255.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((a & kRb) * g + (b & kRb) * f) >> 8) & kRb;
  const std::uint32_t ag = (((a >> 8) & kRb) * g + ((b >> 8) & kRb) * f) & ~kRb;
  return rb | ag;
}

// --- plain C++ ---

void BlendScalar(std::uint32_t* out, int count, RowSource src) {
  const int step = src.mirror ? -1 : 1;
  const std::uint32_t* in = src.in;
  for (int i = 0; i < count; ++i, in += step) {
    const std::uint32_t p = *in;
    if (p) Blend(out[i], src.modulate ? (*src.modulate)(p) : p);
  }
}

void AddScalar(std::uint32_t* out, int count, RowSource src) {
  const int step = src.mirror ? -1 : 1;
  const std::uint32_t* in = src.in;
  for (int i = 0; i < count; ++i, in += step) {
    const std::uint32_t p = src.modulate ? (*src.modulate)(*in) : *in;
    if (p) out[i] = Add(out[i], p);
  }
}

void FillOverScalar(std::uint32_t* out, int count, std::uint32_t colour) {
  for (int i = 0; i < count; ++i) out[i] = Over(out[i], colour);
}

// The four texels around a sample; those outside the walk's area are 0.
struct Taps {
  std::uint32_t p00, p10, p01, p11;
  std::uint32_t fx, fy;
};

inline Taps Gather(const loops::SampleWalk& w, std::int32_t s, std::int32_t t) {
  const int xi = s >> 16, yi = t >> 16;
  Taps k;
  k.fx = static_cast<std::uint32_t>(s >> 8) & 0xff;
  k.fy = static_cast<std::uint32_t>(t >> 8) & 0xff;
  if (xi >= w.lo && xi + 1 < w.hi && yi >= w.top && yi + 1 < w.bottom) {
    const std::uint32_t* r0 = w.pixels + static_cast<std::ptrdiff_t>(yi) * w.width + xi;
    const std::uint32_t* r1 = r0 + w.width;
    k.p00 = r0[0];
    k.p10 = r0[1];
    k.p01 = r1[0];
    k.p11 = r1[1];
    return k;
  }
  const unsigned spanX = static_cast<unsigned>(w.hi - w.lo), spanY = static_cast<unsigned>(w.bottom - w.top);
  auto tap = [&](int x, int y) -> std::uint32_t {
    if (static_cast<unsigned>(x - w.lo) >= spanX || static_cast<unsigned>(y - w.top) >= spanY) return 0;
    return w.pixels[static_cast<std::ptrdiff_t>(y) * w.width + x];
  };
  k.p00 = tap(xi, yi);
  k.p10 = tap(xi + 1, yi);
  k.p01 = tap(xi, yi + 1);
  k.p11 = tap(xi + 1, yi + 1);
  return k;
}

// The same walk starting at (s, t).
inline loops::SampleWalk WalkFrom(const loops::SampleWalk& w, std::int32_t s, std::int32_t t) {
  loops::SampleWalk from = w;
  from.s = s;
  from.t = t;
  return from;
}

void SampleScalar(std::uint32_t* out, int count, const loops::SampleWalk& w, const Modulate* modulate, bool add) {
  std::int32_t s = w.s, t = w.t;
  for (int i = 0; i < count; ++i, s += w.stepS, t += w.stepT) {
    const Taps k = Gather(w, s, t);
    if ((k.p00 | k.p10 | k.p01 | k.p11) == 0) continue;
    std::uint32_t p = Lerp(Lerp(k.p00, k.p10, k.fx), Lerp(k.p01, k.p11, k.fx), k.fy);
    if (modulate) p = (*modulate)(p);
    if (add) {
      if (p) out[i] = Add(out[i], p);
    } else {
      Blend(out[i], p);
    }
  }
}

#if defined(KO_BLIT_VECTOR)
// --- four pixels at a time, each channel a 16-bit lane while it is
// multiplied: every product and sum below stays under 65536, so the results
// are exactly those of the plain loops. ---

inline __m128i Lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
// Each pixel's alpha in all four of its lanes.
inline __m128i Alphas16(__m128i v16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v16, 0xff), 0xff); }

// (x * m + 128 + ((x * m + 128) >> 8)) >> 8: x * m / 255, rounded.
inline __m128i MulDiv255(__m128i x16, __m128i m16) {
  const __m128i v = _mm_add_epi16(_mm_mullo_epi16(x16, m16), _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

inline __m128i Over4(__m128i d, __m128i s) {
  const __m128i full = _mm_set1_epi16(255);
  const __m128i lo = MulDiv255(Lo16(d), _mm_sub_epi16(full, Alphas16(Lo16(s))));
  const __m128i hi = MulDiv255(Hi16(d), _mm_sub_epi16(full, Alphas16(Hi16(s))));
  return _mm_add_epi32(_mm_packus_epi16(lo, hi), s);
}

const __m128i kAlpha = _mm_set1_epi32(static_cast<int>(0xff000000u));

// `s` laid over the four pixels at `out`, those of alpha 0 left alone.
inline void Blend4(std::uint32_t* out, __m128i s) {
  const __m128i a = _mm_and_si128(s, kAlpha);
  const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
  if (clear == 0xffff) return;
  auto* at = reinterpret_cast<__m128i*>(out);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, kAlpha)) == 0xffff) {
    _mm_storeu_si128(at, s);
    return;
  }
  const __m128i d = _mm_loadu_si128(at);
  const __m128i keep = _mm_cmpeq_epi32(a, _mm_setzero_si128());
  _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, Over4(d, s))));
}

inline void Add4(std::uint32_t* out, __m128i s) {
  auto* at = reinterpret_cast<__m128i*>(out);
  const __m128i d = _mm_loadu_si128(at);
  const __m128i sum = _mm_adds_epu8(d, s);
  _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(kAlpha, sum), _mm_and_si128(kAlpha, d)));
}

// The modulation's multipliers in the lanes of two pixels (b, g, r, a each).
inline __m128i Multipliers(const Modulate& m) {
  return _mm_set_epi16(static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g),
                       static_cast<short>(m.b), static_cast<short>(m.a), static_cast<short>(m.r),
                       static_cast<short>(m.g), static_cast<short>(m.b));
}

inline __m128i Modulate16(__m128i v16, __m128i m16) { return _mm_srli_epi16(_mm_mullo_epi16(v16, m16), 8); }

inline __m128i Modulate4(__m128i p, __m128i m16) {
  return _mm_packus_epi16(Modulate16(Lo16(p), m16), Modulate16(Hi16(p), m16));
}

inline __m128i Load4(const std::uint32_t* in, int i, bool mirror) {
  if (!mirror) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
  // Pixels in[-i - 3 .. -i], turned round so that in[-i] comes first.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in - i - 3));
  return _mm_shuffle_epi32(v, 0x1b);
}

// A row four pixels at a time through `Put4`, the rest (fewer than four)
// through the plain loop `Rest`.
template <void (*Put4)(std::uint32_t*, __m128i), void (*Rest)(std::uint32_t*, int, RowSource)>
void RowVector(std::uint32_t* out, int count, RowSource src) {
  const __m128i m16 = src.modulate ? Multipliers(*src.modulate) : _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i s = Load4(src.in, i, src.mirror);
    if (src.modulate) s = Modulate4(s, m16);
    Put4(out + i, s);
  }
  if (i < count) Rest(out + i, count - i, {src.in + (src.mirror ? -i : i), src.mirror, src.modulate});
}

void BlendVector(std::uint32_t* out, int count, RowSource src) { RowVector<Blend4, BlendScalar>(out, count, src); }
void AddVector(std::uint32_t* out, int count, RowSource src) { RowVector<Add4, AddScalar>(out, count, src); }

void FillVector(std::uint32_t* out, int count, std::uint32_t argb) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(argb));
  int i = 0;
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
  for (; i < count; ++i) out[i] = argb;
}

void FillOverVector(std::uint32_t* out, int count, std::uint32_t colour) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(at, Over4(_mm_loadu_si128(at), s));
  }
  FillOverScalar(out + i, count - i, colour);
}

// 16-bit lanes of two pixels' weights from four 32-bit ones (each 0..255):
// {w0 x4, w1 x4} and {w2 x4, w3 x4}.
inline void Spread(__m128i w32, __m128i& lo, __m128i& hi) {
  const __m128i pairs = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
  lo = _mm_unpacklo_epi32(pairs, pairs);
  hi = _mm_unpackhi_epi32(pairs, pairs);
}

// (a * (256 - f) + b * f) >> 8 in 16-bit lanes.
inline __m128i Lerp16(__m128i a, __m128i b, __m128i f, __m128i g) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, f)), 8);
}

// Four bilinear samples from their taps (`a` top-left, `b` top-right, `c`
// bottom-left, `d` bottom-right, a pixel a lane) and weights `fx`, `fy`
// (0..255 a lane): across each row first, then down, as the plain loop does.
inline __m128i Bilinear4(__m128i a, __m128i b, __m128i c, __m128i d, __m128i fx, __m128i fy,
                         const Modulate* modulate, __m128i m16) {
  const __m128i w256 = _mm_set1_epi16(256);
  __m128i fxLo, fxHi, fyLo, fyHi;
  Spread(fx, fxLo, fxHi);
  Spread(fy, fyLo, fyHi);
  auto half = [&](__m128i a16, __m128i b16, __m128i c16, __m128i d16, __m128i f, __m128i g) {
    const __m128i gx = _mm_sub_epi16(w256, f), gy = _mm_sub_epi16(w256, g);
    __m128i v = Lerp16(Lerp16(a16, b16, f, gx), Lerp16(c16, d16, f, gx), g, gy);
    if (modulate) v = Modulate16(v, m16);
    return v;
  };
  const __m128i lo = half(Lo16(a), Lo16(b), Lo16(c), Lo16(d), fxLo, fyLo);
  const __m128i hi = half(Hi16(a), Hi16(b), Hi16(c), Hi16(d), fxHi, fyHi);
  return _mm_packus_epi16(lo, hi);
}

// The helpers the 256-bit loop reads its taps with are always inlined: a
// call out of it into code built for 128-bit vectors switches between the
// two instruction encodings each time, which cost several times the
// sampling itself (a scaled copy ran at a fifth of the speed).
#define KO_TAPS __attribute__((always_inline)) inline

// Whether all four taps of the sample at (s, t) lie inside the walk's area.
KO_TAPS bool Inside(const loops::SampleWalk& w, std::int32_t s, std::int32_t t) {
  const int xi = s >> 16, yi = t >> 16;
  return xi >= w.lo && xi + 1 < w.hi && yi >= w.top && yi + 1 < w.bottom;
}

// The four taps of a sample inside the walk: its two texels of a row in one
// 64-bit load each, {top-left, top-right} and {bottom-left, bottom-right}.
KO_TAPS void Pairs(const loops::SampleWalk& w, std::int32_t s, std::int32_t t, __m128i& top, __m128i& bottom) {
  const std::uint32_t* r0 = w.pixels + static_cast<std::ptrdiff_t>(t >> 16) * w.width + (s >> 16);
  top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0));
  bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + w.width));
}

// Two samples' pairs of one row {left0, right0} and {left1, right1} as
// {left0, right0, left1, right1}.
KO_TAPS __m128 Join(__m128i first, __m128i second) { return _mm_castsi128_ps(_mm_unpacklo_epi64(first, second)); }

// The taps of four samples whose taps all lie inside the walk, sorted into
// one vector a corner.
KO_TAPS void GatherInside(const loops::SampleWalk& w, std::int32_t s, std::int32_t t, __m128i& a, __m128i& b,
                         __m128i& c, __m128i& d) {
  __m128i top0, bottom0, top1, bottom1, top2, bottom2, top3, bottom3;
  Pairs(w, s, t, top0, bottom0);
  Pairs(w, s + w.stepS, t + w.stepT, top1, bottom1);
  Pairs(w, s + 2 * w.stepS, t + 2 * w.stepT, top2, bottom2);
  Pairs(w, s + 3 * w.stepS, t + 3 * w.stepT, top3, bottom3);
  const __m128 t01 = Join(top0, top1), t23 = Join(top2, top3);
  const __m128 b01 = Join(bottom0, bottom1), b23 = Join(bottom2, bottom3);
  a = _mm_castps_si128(_mm_shuffle_ps(t01, t23, _MM_SHUFFLE(2, 0, 2, 0)));
  b = _mm_castps_si128(_mm_shuffle_ps(t01, t23, _MM_SHUFFLE(3, 1, 3, 1)));
  c = _mm_castps_si128(_mm_shuffle_ps(b01, b23, _MM_SHUFFLE(2, 0, 2, 0)));
  d = _mm_castps_si128(_mm_shuffle_ps(b01, b23, _MM_SHUFFLE(3, 1, 3, 1)));
}

inline bool AllZero(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xffff; }

void SampleVector(std::uint32_t* out, int count, const loops::SampleWalk& w, const Modulate* modulate, bool add) {
  const __m128i m16 = modulate ? Multipliers(*modulate) : _mm_setzero_si128();
  const __m128i byte = _mm_set1_epi32(0xff);
  std::int32_t s = w.s, t = w.t;
  int i = 0;
  alignas(16) std::uint32_t p00[4], p10[4], p01[4], p11[4], fx[4], fy[4];
  for (; i + 4 <= count; i += 4) {
    __m128i a, b, c, d, wx, wy;
    // The walk is a straight line, so when its first and fourth samples are
    // inside the (convex) area, the two between are too.
    if (Inside(w, s, t) && Inside(w, s + 3 * w.stepS, t + 3 * w.stepT)) {
      GatherInside(w, s, t, a, b, c, d);
      if (AllZero(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) {
        s += 4 * w.stepS;
        t += 4 * w.stepT;
        continue;
      }
      wx = _mm_and_si128(_mm_srli_epi32(_mm_set_epi32(s + 3 * w.stepS, s + 2 * w.stepS, s + w.stepS, s), 8), byte);
      wy = _mm_and_si128(_mm_srli_epi32(_mm_set_epi32(t + 3 * w.stepT, t + 2 * w.stepT, t + w.stepT, t), 8), byte);
      s += 4 * w.stepS;
      t += 4 * w.stepT;
    } else {
      std::uint32_t any = 0;
      for (int k = 0; k < 4; ++k, s += w.stepS, t += w.stepT) {
        const Taps taps = Gather(w, s, t);
        p00[k] = taps.p00;
        p10[k] = taps.p10;
        p01[k] = taps.p01;
        p11[k] = taps.p11;
        fx[k] = taps.fx;
        fy[k] = taps.fy;
        any |= taps.p00 | taps.p10 | taps.p01 | taps.p11;
      }
      if (!any) continue;
      a = _mm_load_si128(reinterpret_cast<const __m128i*>(p00));
      b = _mm_load_si128(reinterpret_cast<const __m128i*>(p10));
      c = _mm_load_si128(reinterpret_cast<const __m128i*>(p01));
      d = _mm_load_si128(reinterpret_cast<const __m128i*>(p11));
      wx = _mm_load_si128(reinterpret_cast<const __m128i*>(fx));
      wy = _mm_load_si128(reinterpret_cast<const __m128i*>(fy));
    }
    const __m128i p = Bilinear4(a, b, c, d, wx, wy, modulate, m16);
    if (add)
      Add4(out + i, p);
    else
      Blend4(out + i, p);
  }
  if (i < count) SampleScalar(out + i, count - i, WalkFrom(w, s, t), modulate, add);
}

#if defined(KO_BLIT_WIDE)
// --- eight samples at a time in 256-bit vectors, for processors with AVX2.
// Every 128-bit half does what the four-pixel loop does with its pixels, so
// the pixels are the same again. ---

#define KO_WIDE __attribute__((target("avx2")))

KO_WIDE inline __m256i Lo16w(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
KO_WIDE inline __m256i Hi16w(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }

KO_WIDE inline __m256i Lerp16w(__m256i a, __m256i b, __m256i f, __m256i g) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, g), _mm256_mullo_epi16(b, f)), 8);
}

KO_WIDE inline void SpreadWide(__m256i w32, __m256i& lo, __m256i& hi) {
  const __m256i pairs = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
  lo = _mm256_unpacklo_epi32(pairs, pairs);
  hi = _mm256_unpackhi_epi32(pairs, pairs);
}

KO_WIDE inline __m256i Both(__m128i first, __m128i second) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
}

// The screen's channels `d16` times (255 - alpha of `s16`) / 255, rounded, as
// Over4 does.
KO_WIDE inline __m256i UnderWide(__m256i d16, __m256i s16) {
  const __m256i ia =
      _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff));
  const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(d16, ia), _mm256_set1_epi16(0x80));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// Half the channels of eight samples (as Lo16w or Hi16w split them), across
// each row, then down, then modulated when `modulated`.
KO_WIDE inline __m256i BilinearHalfWide(__m256i a16, __m256i b16, __m256i c16, __m256i d16, __m256i fx, __m256i fy,
                                        bool modulated, __m256i m16) {
  const __m256i w256 = _mm256_set1_epi16(256);
  const __m256i gx = _mm256_sub_epi16(w256, fx), gy = _mm256_sub_epi16(w256, fy);
  __m256i v = Lerp16w(Lerp16w(a16, b16, fx, gx), Lerp16w(c16, d16, fx, gx), fy, gy);
  if (modulated) v = _mm256_srli_epi16(_mm256_mullo_epi16(v, m16), 8);
  return v;
}

KO_WIDE inline void BlendWide(std::uint32_t* out, __m256i s) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i a = _mm256_and_si256(s, alpha);
  const __m256i keep = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
  if (_mm256_movemask_epi8(keep) == -1) return;
  auto* at = reinterpret_cast<__m256i*>(out);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alpha)) == -1) {
    _mm256_storeu_si256(at, s);
    return;
  }
  const __m256i d = _mm256_loadu_si256(at);
  const __m256i over =
      _mm256_add_epi32(_mm256_packus_epi16(UnderWide(Lo16w(d), Lo16w(s)), UnderWide(Hi16w(d), Hi16w(s))), s);
  _mm256_storeu_si256(at, _mm256_or_si256(_mm256_and_si256(keep, d), _mm256_andnot_si256(keep, over)));
}

KO_WIDE inline void AddWide(std::uint32_t* out, __m256i s) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  auto* at = reinterpret_cast<__m256i*>(out);
  const __m256i d = _mm256_loadu_si256(at);
  const __m256i sum = _mm256_adds_epu8(d, s);
  _mm256_storeu_si256(at, _mm256_or_si256(_mm256_andnot_si256(alpha, sum), _mm256_and_si256(alpha, d)));
}

KO_WIDE void SampleWide(std::uint32_t* out, int count, const loops::SampleWalk& w, const Modulate* modulate,
                        bool add) {
  const __m256i m16 = modulate ? Both(Multipliers(*modulate), Multipliers(*modulate)) : _mm256_setzero_si256();
  const __m256i byte = _mm256_set1_epi32(0xff);
  const std::int32_t dS = w.stepS, dT = w.stepT;
  std::int32_t s = w.s, t = w.t;
  int i = 0;
  for (; i + 8 <= count; i += 8, s += 8 * dS, t += 8 * dT) {
    if (!Inside(w, s, t) || !Inside(w, s + 7 * dS, t + 7 * dT)) {
      // Near the picture's edges: four at a time, tap by tap where needed.
      SampleVector(out + i, 8, WalkFrom(w, s, t), modulate, add);
      continue;
    }
    __m128i a0, b0, c0, d0, a1, b1, c1, d1;
    GatherInside(w, s, t, a0, b0, c0, d0);
    GatherInside(w, s + 4 * dS, t + 4 * dT, a1, b1, c1, d1);
    const __m256i a = Both(a0, a1), b = Both(b0, b1), c = Both(c0, c1), d = Both(d0, d1);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    if (_mm256_testz_si256(any, any)) continue;
    const __m256i sv = _mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(_mm256_set1_epi32(dS),
                                                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const __m256i tv = _mm256_add_epi32(_mm256_set1_epi32(t), _mm256_mullo_epi32(_mm256_set1_epi32(dT),
                                                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    __m256i fxLo, fxHi, fyLo, fyHi;
    SpreadWide(_mm256_and_si256(_mm256_srli_epi32(sv, 8), byte), fxLo, fxHi);
    SpreadWide(_mm256_and_si256(_mm256_srli_epi32(tv, 8), byte), fyLo, fyHi);
    const bool modulated = modulate != nullptr;
    const __m256i lo = BilinearHalfWide(Lo16w(a), Lo16w(b), Lo16w(c), Lo16w(d), fxLo, fyLo, modulated, m16);
    const __m256i hi = BilinearHalfWide(Hi16w(a), Hi16w(b), Hi16w(c), Hi16w(d), fxHi, fyHi, modulated, m16);
    const __m256i p = _mm256_packus_epi16(lo, hi);
    if (add)
      AddWide(out + i, p);
    else
      BlendWide(out + i, p);
  }
  if (i < count) SampleVector(out + i, count - i, WalkFrom(w, s, t), modulate, add);
}

#undef KO_WIDE
#endif
#undef KO_TAPS
#endif

}  // namespace

Loops BestLoops() {
#if defined(KO_BLIT_VECTOR)
  return Loops::Vector;
#else
  return Loops::Scalar;
#endif
}

Loops CurrentLoops() { return current; }

bool HasWideLoops() {
#if defined(KO_BLIT_WIDE)
  return HasWide();
#else
  return false;
#endif
}

bool UseWideLoops(bool use) {
  wide = use && HasWideLoops();
  return wide;
}

Loops UseLoops(Loops loops) {
  current = loops == Loops::Vector ? BestLoops() : Loops::Scalar;
  return current;
}

namespace loops {

#if defined(KO_BLIT_VECTOR)
#define KO_BLIT_PICK(vector, scalar) (current == Loops::Vector ? (vector) : (scalar))
#else
#define KO_BLIT_PICK(vector, scalar) (scalar)
#endif

void BlendRow(std::uint32_t* out, int count, RowSource source) {
  if (count > 0) KO_BLIT_PICK(BlendVector, BlendScalar)(out, count, source);
}

void AddRow(std::uint32_t* out, int count, RowSource source) {
  if (count > 0) KO_BLIT_PICK(AddVector, AddScalar)(out, count, source);
}

void FillRow(std::uint32_t* out, int count, std::uint32_t argb) {
  if (count <= 0) return;
#if defined(KO_BLIT_VECTOR)
  if (current == Loops::Vector) {
    FillVector(out, count, argb);
    return;
  }
#endif
  std::fill(out, out + count, argb);
}

void FillOverRow(std::uint32_t* out, int count, std::uint32_t premultiplied) {
  if (count > 0) KO_BLIT_PICK(FillOverVector, FillOverScalar)(out, count, premultiplied);
}

void SampleRow(std::uint32_t* out, int count, const SampleWalk& walk, const Modulate* modulate, bool add) {
#if defined(KO_BLIT_WIDE)
  if (wide && current == Loops::Vector && count > 0) {
    SampleWide(out, count, walk, modulate, add);
    return;
  }
#endif
  if (count > 0) KO_BLIT_PICK(SampleVector, SampleScalar)(out, count, walk, modulate, add);
}

#undef KO_BLIT_PICK

}  // namespace loops
}  // namespace blit
}  // namespace engine
