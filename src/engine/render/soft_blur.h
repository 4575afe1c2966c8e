// The blur drawn by the software renderer itself: what is on screen in a
// rectangle is reduced 4 x 4, blurred small (box passes that approximate a
// gaussian), tinted and stretched back over the rectangle.
//
// At full strength the result depends on nothing but the reduced picture,
// the strength and the tint, so when all three are those of the last frame
// the last result is stretched back instead of worked out again: the same
// pixels, for the price of reading the rectangle once and writing it. When
// only part of the reduced picture changed (the boxer's idle behind a
// panel), only what that part reaches is worked out again. The
// buffers keep their size, so a steady frame allocates nothing; once no
// blur has been drawn for a while its owner hands them back (Release).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/band_workers.h"
#include "engine/render/blitter.h"

namespace engine {

// Each channel of the screen reduced this many times in each direction
// before it is blurred (the GPU path reduces by the same factor).
inline constexpr int kBlurReduction = 4;
// Where a window shows the frames, a steady full-strength blur is worked
// out again every this many frames (what is behind a panel is mostly
// still); in between the last result is shown again.
inline constexpr std::uint64_t kBlurWorkedOutEvery = 4;

// One pass of a box blur of radius `radius` (fractional: the two outermost
// samples are weighted by its fraction) along `rows` rows of `length` opaque
// ARGB pixels of `in` into `out`, writing the pixels [from, to) of each;
// `stride` steps along a row, `next` from row to row.
void BlurBoxPass(const std::uint32_t* in, std::uint32_t* out, int length, int from, int to, int rows, int stride,
                 int next, float radius);

class SoftBlur {
 public:
  // The work shared with this many helper threads (by default as many as
  // the processor's cores allow, at most three); the pixels are the same
  // whatever their number.
  SoftBlur();
  explicit SoftBlur(int helpers);
  // The work shared with `workers`' helpers, which go on running after
  // Release (their owner shares other work with them too).
  explicit SoftBlur(BandWorkers& workers);

  // How the rectangle is blurred: `radius` in reduced pixels, `alpha` how
  // much of the blurred copy covers the sharp picture (0..255; below 255 the
  // blur fades in), `multiply` the tint each channel is multiplied by
  // afterwards (0x00RRGGBB, 255 keeps a channel).
  struct Look {
    float radius = 0;
    std::uint32_t alpha = 255;
    std::uint32_t multiply = 0xffffffu;
    bool operator==(const Look&) const = default;
  };

  // Blurs `area` (inside the target) of `target` in place; only pixels
  // inside the target's clip change.
  void Apply(PixelTarget& target, PixelRect area, Look look);

  // Shows the last full-strength result again over `area` (inside the
  // target's clip) without reading what is under it; false, with nothing
  // drawn, unless the last blur was of `area` at full strength with `look`.
  bool ShowAgain(PixelTarget& target, PixelRect area, Look look);
  // Whether ShowAgain would draw (the last blur was of `area`, inside the
  // target, at full strength with `look`); counts it as shown again when so.
  bool HoldsFor(const PixelTarget& target, PixelRect area, Look look);
  // The last full-strength result copied over `area` (the one it was worked
  // out for), inside the target's clip; what HoldsFor allowed. Drawn on the
  // calling thread alone: a frame's list may replay it on a helper, in a
  // band of its own.
  void ShowHeld(PixelTarget& target, PixelRect area) const;
  // Changes whenever the last result does: two equal values, the same pixels.
  std::uint64_t Generation() const { return generation_; }

  // Hands every buffer back (the copy stretched along x alone is a quarter
  // of the blurred rectangle's size) and stops its own helper threads; the
  // next Apply works the blur out afresh.
  void Release();
  // Bytes the buffers hold.
  std::size_t HeldBytes() const;

  // Times the blur was worked out rather than copied from the last result.
  std::uint64_t Computed() const { return computed_; }
  // Times the last result was copied back.
  std::uint64_t Reused() const { return reused_; }

 private:
  // body(from, to, worker) over [begin, end) cut into bands of a multiple of
  // `multiple`, shared with the helpers when each unit is `cost` pixels of
  // work and there is enough of it to be worth sharing.
  template <typename Body>
  void InBands(int begin, int end, int multiple, int cost, Body&& body);
  void Reduce(const PixelTarget& target, PixelRect area);
  // The blurred picture copied over `area` of the target, inside its clip.
  void CopyBack(PixelTarget& target, PixelRect area);
  // The blurred picture laid over `clip` (inside `area`) of the target by
  // `alpha`, then each channel multiplied by `multiply`'s / 255.
  void FadeIn(PixelTarget& target, PixelRect clip, PixelRect area, std::uint32_t alpha, std::uint32_t multiply);
  // Each channel of `area` (within the clip) multiplied by `multiply`'s / 255.
  static void Multiply(PixelTarget& target, PixelRect area, std::uint32_t multiply);
  // blurred_ stretched along x over the area's width into wide_, where it
  // shows the small pixels of `part`.
  void Stretch(int width, int height, PixelRect part);
  // Pixels [x0, x1) of row `y` of the blurred picture stretched over a
  // width x height area, into `out`: a mix of the two rows of wide_ around it.
  void StretchedRow(int width, int height, int y, int x0, int x1, std::uint32_t* out) const;

  // The reduced picture, last time's, two scratch buffers for the passes, the
  // blurred small picture, it stretched along x, and a row stretched whole
  // for each worker (for the fade).
  std::vector<std::uint32_t> reduced_, last_, small_, temp_, blurred_, wide_, row_;
  std::vector<int> columnAt_;
  std::vector<std::uint32_t> columnWeight_;
  BandWorkers own_;
  BandWorkers& workers_;
  PixelRect lastArea_{};
  Look lastLook_{};
  bool valid_ = false;
  std::uint64_t computed_ = 0, reused_ = 0, generation_ = 0;
};

}  // namespace engine
