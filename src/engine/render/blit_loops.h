// The blitter's inner loops: one row of pixels at a time, blended, added,
// filled or sampled. Each exists as plain C++ and with 128-bit vector
// instructions (SSE2, which every x86-64 has, or WebAssembly SIMD in the
// browser); both give exactly the same pixels, the vector ones four at a time.
//
// Pixels are premultiplied ARGB (blue in the low byte). No call allocates.
#pragma once

#include <cstdint>

namespace engine {
namespace blit {

// Which loops the blitter runs.
enum class Loops : std::uint8_t { Scalar, Vector };

// The fastest loops this build and processor run.
Loops BestLoops();
// The loops in use (BestLoops() unless changed).
Loops CurrentLoops();
// Makes the blitter use `loops`, or the best ones there are when this build
// has no vector loops; returns what it uses. For tests and benchmarks that
// compare the two.
Loops UseLoops(Loops loops);

// Whether this processor has 256-bit vectors (AVX2): the vector loops then
// sample turned and scaled copies eight pixels at a time, with the same
// pixels. Asked of the processor when the program starts, so one binary runs
// on every x86-64.
bool HasWideLoops();
// Lets the vector loops use the 256-bit ones, where the processor has them;
// returns whether they do. For tests and benchmarks that compare them.
bool UseWideLoops(bool use);

// Channel multipliers 0..256 (256 keeps a channel) applied to a picture's
// premultiplied pixels as they are drawn: a tint with its alpha folded in.
struct Modulate {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;
  bool Plain() const { return r == 256 && g == 256 && b == 256 && a == 256; }
  std::uint32_t operator()(std::uint32_t p) const {
    return ((((p >> 24) * a) >> 8) << 24) | (((((p >> 16) & 0xff) * r) >> 8) << 16) |
           (((((p >> 8) & 0xff) * g) >> 8) << 8) | (((p & 0xff) * b) >> 8);
  }
};

// A row's picture pixels and how they meet the screen: `in` is read forwards,
// or backwards from `in` when `mirror` (a mirrored copy); `modulate` (null:
// none) multiplies each.
struct RowSource {
  const std::uint32_t* in = nullptr;
  bool mirror = false;
  const Modulate* modulate = nullptr;
};

namespace loops {

// out[i] = picture pixel i laid over out[i] ("over"); fully transparent
// pixels leave the screen as it is.
void BlendRow(std::uint32_t* out, int count, RowSource source);
// out[i] gets the colour of picture pixel i added, each channel saturating;
// out keeps its alpha.
void AddRow(std::uint32_t* out, int count, RowSource source);
// out[0..count) = argb.
void FillRow(std::uint32_t* out, int count, std::uint32_t argb);
// out[0..count) with the premultiplied colour laid over it.
void FillOverRow(std::uint32_t* out, int count, std::uint32_t premultiplied);

// A bilinear walk over a picture for one screen row: pixel i samples at
// (s + i * stepS, t + i * stepT) in 16.16 texel coordinates (texel centres
// at whole numbers); texels outside columns [lo, hi) and rows [top, bottom)
// count as transparent.
struct SampleWalk {
  const std::uint32_t* pixels = nullptr;  // row after row, `width` a row
  int width = 0;
  int lo = 0, hi = 0, top = 0, bottom = 0;
  std::int32_t s = 0, t = 0, stepS = 0, stepT = 0;
};
// Each sample (modulated when `modulate` is not null) blended or added onto
// out[0..count).
void SampleRow(std::uint32_t* out, int count, const SampleWalk& walk, const Modulate* modulate, bool add);

}  // namespace loops
}  // namespace blit
}  // namespace engine
