/*
 * Turns straight-alpha or ready premultiplied pixels into rasters that know their own visible
 * extents, and shrinks them by area averaging. Pixels enter through a constructor or through
 * AssignStraight; both finish in Analyse, which derives the row spans, content rectangle and
 * opacity, except when a constructor receives spans that fit. Those derived values describe
 * pixels_ as it was at that moment, so code that changes the pixels must run Analyse again, after
 * width_ and height_ are set. Shrunk averages along rows, then along columns, and builds its
 * result through the constructor.
 */
#include "engine/render/raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// x * m / 256 for a channel x in 0..255 and a multiplier m in 0..256.
inline std::uint32_t Scale(std::uint32_t x, std::uint32_t m) { return (x * m) >> 8; }

// x * a / 255, rounded, without a division.
inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t a) {
  // Adding t >> 8 stands in for the division by 255: x = 200, a = 128 gives t = 25728, then (25728
  // + 100) >> 8 = 100, and 25600 / 255 is 100.39.
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

}  // namespace

std::uint64_t Raster::SerialNumber::Next() {
  // Only uniqueness matters, not order between threads, so a relaxed increment is enough.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}


// No spans given: they never fit, so they are worked out.
std::vector<std::uint32_t> Raster::ReleasePixels() {
  // Moving the vector out leaves the size, spans and serial behind; the assignment that follows
  // resets them, so the raster does not claim rows it no longer has.
  std::vector<std::uint32_t> pixels = std::move(pixels_);
  *this = Raster();
  return pixels;
}

Raster::Raster(int width, int height, std::vector<std::uint32_t> premultiplied)
    : Raster(width, height, std::move(premultiplied), {}, {}, false) {}

Raster::Raster(int width, int height, std::vector<std::uint32_t> premultiplied, std::vector<RasterRow> spans,
               PixelRect content, bool opaque) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      premultiplied.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  width_ = width;
  height_ = height;
  pixels_ = std::move(premultiplied);
  // The fit test checks ranges only, not the pixels themselves: a caller that passes spans,
  // content and opacity must have got them from these same pixels.
  if (!SpansFit(width, height, spans, content)) {
    Analyse();
    return;
  }
  rows_ = std::move(spans);
  content_ = content;
  opaque_ = opaque;
}

bool Raster::SpansFit(int width, int height, const std::vector<RasterRow>& spans, PixelRect content) {
  if (width < 1 || height < 1 || spans.size() != static_cast<std::size_t>(height)) return false;
  // An empty solid run may lie left of the visible part, since nothing is read through it; a
  // non-empty one must start at or after begin.
  for (const RasterRow& r : spans)
    if (r.begin > r.end || r.end > width || r.solidBegin > r.solidEnd || r.solidEnd > r.end ||
        (r.solidBegin < r.solidEnd && r.solidBegin < r.begin))
      return false;
  // The all-zero rectangle is what Analyse stores for a raster without any non-zero pixel, so it
  // is accepted; any other rectangle must have an area.
  return content == PixelRect{} ||
         (content.x0 >= 0 && content.y0 >= 0 && content.x0 < content.x1 && content.y0 < content.y1 &&
          content.x1 <= width && content.y1 <= height);
}

Raster Raster::FromStraight(const std::uint32_t* argb, int width, int height, int pitch, RasterTint tint,
                            bool silhouette, bool abgr) {
  Raster raster;
  raster.AssignStraight(argb, width, height, pitch, tint, silhouette, abgr);
  return raster;
}

void Raster::Reserve(int width, int height) {
  if (width < 1 || height < 1) return;
  pixels_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  rows_.reserve(static_cast<std::size_t>(height));
}

void Raster::AssignStraight(const std::uint32_t* argb, int width, int height, int pitch, RasterTint tint,
                            bool silhouette, bool abgr) {
  // Clearing keeps the vectors' capacity for the next assignment, and the new serial keeps the
  // emptied raster from being taken for its earlier pixels.
  if (!argb || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || pitch < width) {
    width_ = height_ = 0;
    opaque_ = false;
    pixels_.clear();
    rows_.clear();
    content_ = {};
    serial_.value = SerialNumber::Next();
    return;
  }
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  PremultiplyInto(argb, width, height, pitch, tint, silhouette, abgr, pixels_.data());
  width_ = width;
  height_ = height;
  Analyse();
}

// Nothing is checked here: the caller must have validated the size and pitch and provided width *
// height entries of output.
void Raster::PremultiplyInto(const std::uint32_t* argb, int width, int height, int pitch, RasterTint tint,
                             bool silhouette, bool abgr, std::uint32_t* premultiplied) {
  std::uint32_t* const outBase = premultiplied;
  const bool plain = tint == RasterTint{} && !silhouette;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = argb + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint32_t* o = outBase + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = in[x];
      const std::uint32_t a = p >> 24;
      // A fully transparent pixel loses its hidden colour, which keeps every channel at or below
      // alpha.
      if (a == 0) {
        o[x] = 0;
        continue;
      }
      if (silhouette) {
        // Premultiplied white has all channels equal to alpha: alpha 128 gives 0x80808080. The
        // tint plays no part.
        o[x] = (a << 24) | (a << 16) | (a << 8) | a;
        continue;
      }
      std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Swapped before tinting, so tint.r acts on red in either byte order.
      if (abgr) std::swap(r, b);
      if (!plain) {
        r = Scale(r, tint.r);
        g = Scale(g, tint.g);
        b = Scale(b, tint.b);
      }
      if (a != 255) {
        r = MulDiv255(r, a);
        g = MulDiv255(g, a);
        b = MulDiv255(b, a);
      }
      o[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

namespace {

// One axis of an area-average shrink from `from` to `to` samples: for each
// output sample the first input sample and the weights (16.16) of the
// samples it covers, summing to 1 << 16.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<std::uint32_t> weights;  // count[i] weights for output i, in order
  std::vector<int> offset;             // where output i's weights start
};

// Output i covers inputs from i * step to (i + 1) * step. Shrinking 3 to 2 has step 1.5: output 0
// takes all of input 0 and half of input 1, with weights 43691 and 21845.
Taps AreaTaps(int from, int to) {
  Taps t;
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double a = i * step, b = (i + 1) * step;
    const int f = static_cast<int>(a);
    // When b is whole, input b is not covered, hence ceil(b) - 1; the min keeps floating-point
    // error from reaching past the last input.
    const int l = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
    t.first.push_back(f);
    t.count.push_back(l - f + 1);
    t.offset.push_back(static_cast<int>(t.weights.size()));
    // Rounded weights can miss 65536 either way: 6 to 1 gives six times 10923, or 65538, so the
    // last becomes 10921. Unsigned wrap-around makes the negative correction come out right.
    std::uint32_t sum = 0;
    for (int k = f; k <= l; ++k) {
      const double cover = std::min<double>(k + 1, b) - std::max<double>(k, a);
      const std::uint32_t w = static_cast<std::uint32_t>(cover / step * 65536.0 + 0.5);
      t.weights.push_back(w);
      sum += w;
    }
    // Rounding: the last tap takes what is left, so flat areas stay exact.
    t.weights.back() += 65536u - sum;
  }
  return t;
}


// Shrinks `lines` lines of `from` pixels (`along` apart within a line,
// `across` from line to line) to `taps`' size, into `out` laid out alike.
void ShrinkAxis(const std::uint32_t* in, std::ptrdiff_t along, std::ptrdiff_t across, int lines, const Taps& taps,
                std::uint32_t* out, std::ptrdiff_t outAlong, std::ptrdiff_t outAcross) {
  const int to = static_cast<int>(taps.first.size());
  for (int line = 0; line < lines; ++line) {
    const std::uint32_t* src = in + line * across;
    std::uint32_t* dst = out + line * outAcross;
    for (int i = 0; i < to; ++i) {
      const std::uint32_t* w = taps.weights.data() + taps.offset[static_cast<std::size_t>(i)];
      const std::uint32_t* p = src + taps.first[static_cast<std::size_t>(i)] * along;
      // Weights sum to 1 << 16, so each channel's sum stays below 2^24.
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (int k = 0; k < taps.count[static_cast<std::size_t>(i)]; ++k, p += along) {
        const std::uint32_t v = *p;
        a += (v >> 24) * w[k];
        r += ((v >> 16) & 0xff) * w[k];
        g += ((v >> 8) & 0xff) * w[k];
        b += (v & 0xff) * w[k];
      }
      const std::uint32_t A = std::min<std::uint32_t>((a + 32768) >> 16, 255);
      // Rounding must not lift a colour above its alpha.
      const std::uint32_t R = std::min((r + 32768) >> 16, A), G = std::min((g + 32768) >> 16, A),
                          B = std::min((b + 32768) >> 16, A);
      dst[i * outAlong] = (A << 24) | (R << 16) | (G << 8) | B;
    }
  }
}

}  // namespace

// Averaging premultiplied values weights each colour by its alpha, so transparent neighbours do
// not tint the edges. Enlarging in either direction returns an empty raster.
Raster Raster::Shrunk(int width, int height) const {
  if (Empty() || width < 1 || height < 1 || width > width_ || height > height_) return {};
  // A plain copy, so it keeps this raster's serial.
  if (width == width_ && height == height_) return *this;
  std::vector<std::uint32_t> rows;
  const std::uint32_t* from = pixels_.data();
  if (width != width_) {
    rows.resize(static_cast<std::size_t>(width) * height_);
    ShrinkAxis(pixels_.data(), 1, width_, height_, AreaTaps(width_, width), rows.data(), 1, width);
    from = rows.data();
  }
  if (height == height_) return Raster(width, height, std::move(rows));
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  // The strides trade places: a line is now a column, its pixels width apart, and neighbouring
  // columns are 1 apart.
  ShrinkAxis(from, width, 1, width, AreaTaps(height_, height), px.data(), width, 1);
  return Raster(width, height, std::move(px));
}

void Raster::Analyse() {
  serial_.value = SerialNumber::Next();
  rows_.assign(static_cast<std::size_t>(height_), RasterRow{});
  opaque_ = true;
  // Starts inside out so the first non-zero pixel sets every edge; if none turns up it stays empty
  // and is reset at the end.
  content_ = {width_, height_, 0, 0};
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = Row(y);
    // Pixels of alpha 0 may still hold a colour that adds light.
    int first = 0, last = width_;
    while (first < width_ && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    if (first < last) {
      content_.x0 = std::min(content_.x0, first);
      content_.x1 = std::max(content_.x1, last);
      content_.y0 = std::min(content_.y0, y);
      content_.y1 = y + 1;
    }
    RasterRow& span = rows_[static_cast<std::size_t>(y)];
    // Spans go by alpha while content goes by any non-zero bits, so content can reach beyond them.
    // A row with no visible pixel ends with begin and end both at the width.
    int begin = 0, end = width_;
    while (begin < width_ && (row[begin] >> 24) == 0) ++begin;
    while (end > begin && (row[end - 1] >> 24) == 0) --end;
    span.begin = static_cast<std::uint16_t>(begin);
    span.end = static_cast<std::uint16_t>(end);
    // Alphas 0, 255, 255, 128, 255 give the visible part [1, 5) and the solid run [1, 3). Of
    // equally long runs the first is kept.
    int best = 0, bestAt = begin;
    for (int x = begin; x < end;) {
      if ((row[x] >> 24) != 255) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < end && (row[x] >> 24) == 255) ++x;
      if (x - from > best) {
        best = x - from;
        bestAt = from;
      }
    }
    span.solidBegin = static_cast<std::uint16_t>(bestAt);
    span.solidEnd = static_cast<std::uint16_t>(bestAt + best);
    // One row whose solid run is narrower than the raster is enough to require blending.
    if (begin != 0 || best != width_) opaque_ = false;
  }  if (content_.Empty()) content_ = {};
}

}  // namespace engine
