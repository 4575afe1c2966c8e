// A picture in memory for the software renderer: premultiplied ARGB pixels
// with, for each row, the extent of its visible pixels and of its longest
// fully opaque run, so copies skip transparent margins and move opaque runs
// without blending.
//
// Invariants: `pixels` holds width * height entries, row after row; `rows`
// holds one span per row; every colour channel is at most the pixel's alpha.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Columns of one raster row: [begin, end) holds every pixel that is not fully
// transparent, [solidBegin, solidEnd) the longest run of fully opaque ones
// (empty when there is none).
struct RasterRow {
  std::uint16_t begin = 0, end = 0;
  std::uint16_t solidBegin = 0, solidEnd = 0;
};

// Pixels in [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelRect&) const = default;
};

// The part of `a` inside `b` (empty when they do not meet).
inline PixelRect Intersect(PixelRect a, PixelRect b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Colour multipliers applied while a picture is converted: 256 keeps a
// channel, 0 clears it.
struct RasterTint {
  std::uint32_t r = 256, g = 256, b = 256;
  bool operator==(const RasterTint&) const = default;
};

class Raster {
 public:
  // The largest side a raster may have (row spans are 16-bit).
  static constexpr int kMaxSide = 8192;

  Raster() = default;
  // A raster of `width` x `height` premultiplied pixels taken as they are;
  // the spans are worked out here. Sizes outside 1..kMaxSide give an empty
  // raster.
  Raster(int width, int height, std::vector<std::uint32_t> premultiplied);
  // The same with the spans, content rectangle and opacity found before
  // (read back with the pixels from the disk store), so they are not worked
  // out again. Spans that do not fit the size (see SpansFit) are worked out
  // anew instead.
  Raster(int width, int height, std::vector<std::uint32_t> premultiplied, std::vector<RasterRow> spans,
         PixelRect content, bool opaque);
  // Whether `spans` and `content` can belong to a raster of `width` x
  // `height`: one span per row, each inside its row, its solid run inside
  // its visible part, and the content rectangle inside the raster (or
  // empty). Reading by them then stays within every row.
  static bool SpansFit(int width, int height, const std::vector<RasterRow>& spans, PixelRect content);

  // Converts straight-alpha ARGB pixels (`pitch` in pixels) into a raster,
  // multiplying the colour by `tint`; `silhouette` makes every visible pixel
  // white (the flash of the blink material).
  // `abgr`: the pixels are ABGR (red in the low byte) instead.
  static Raster FromStraight(const std::uint32_t* argb, int width, int height, int pitch, RasterTint tint = {},
                             bool silhouette = false, bool abgr = false);
  // FromStraight into this raster, reusing its memory where it is large
  // enough (a text run made again into a spare entry); invalid input
  // leaves it empty.
  void AssignStraight(const std::uint32_t* argb, int width, int height, int pitch, RasterTint tint = {},
                      bool silhouette = false, bool abgr = false);
  // Room for `width` x `height` pixels, so a later AssignStraight up to that
  // size allocates nothing.
  void Reserve(int width, int height);
  // The same conversion into `width` x `height` pixels at `premultiplied`
  // (rows `width` apart), for a raster put together from parts.
  static void PremultiplyInto(const std::uint32_t* argb, int width, int height, int pitch, RasterTint tint,
                              bool silhouette, bool abgr, std::uint32_t* premultiplied);

  // This raster shrunk to `width` x `height` (each at most this one's size),
  // every new pixel the average of the area it covers: a stretched picture
  // keeps the look of a stretched bitmap (its outlines thicker along the
  // stretch), as the designer saw it.
  Raster Shrunk(int width, int height) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  // True when every pixel is fully opaque: copies need no blending at all.
  bool Opaque() const { return opaque_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const RasterRow& Span(int y) const { return rows_[static_cast<std::size_t>(y)]; }
  const std::vector<RasterRow>& Spans() const { return rows_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  // The smallest rectangle holding every pixel that is not 0 (empty when
  // the raster holds none): outside it a copy has nothing to sample.
  PixelRect Content() const { return content_; }
  // Heap bytes held (the raster cache's budget counts these).
  std::size_t Bytes() const { return pixels_.size() * 4 + rows_.size() * sizeof(RasterRow); }
  // Hands over the pixels' memory, its contents as they are, and leaves this
  // raster empty: another raster read into it needs no new memory mapped.
  std::vector<std::uint32_t> ReleasePixels();
  // Names these pixels: two rasters with the same serial hold the same
  // pixels (a copy keeps it); new pixels, in place or not, get a new one,
  // and a raster moved from gets a new one as it is left empty. A frame
  // compares draws by it, as an address can be reused by other pixels.
  std::uint64_t Serial() const { return serial_.value; }

 private:
  // A serial that a copy shares and a move hands over.
  struct SerialNumber {
    std::uint64_t value = Next();
    SerialNumber() = default;
    SerialNumber(const SerialNumber&) = default;
    SerialNumber& operator=(const SerialNumber&) = default;
    SerialNumber(SerialNumber&& other) noexcept : value(other.value) { other.value = Next(); }
    SerialNumber& operator=(SerialNumber&& other) noexcept {
      value = other.value;
      other.value = Next();
      return *this;
    }
    static std::uint64_t Next();
  };

  void Analyse();

  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  PixelRect content_;
  std::vector<std::uint32_t> pixels_;
  std::vector<RasterRow> rows_;
  SerialNumber serial_;
};

}  // namespace engine
