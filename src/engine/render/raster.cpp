#include "engine/render/raster.h"

#include <algorithm>

namespace engine {
namespace {

// x * m / 256 for a channel x in 0..255 and a multiplier m in 0..256.
inline std::uint32_t Scale(std::uint32_t x, std::uint32_t m) { return (x * m) >> 8; }

// x * a / 255, rounded, without a division.
inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

}  // namespace

Raster::Raster(int width, int height, std::vector<std::uint32_t> premultiplied) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      premultiplied.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  width_ = width;
  height_ = height;
  pixels_ = std::move(premultiplied);
  Analyse();
}

Raster Raster::FromStraight(const std::uint32_t* argb, int width, int height, int pitch, RasterTint tint,
                            bool silhouette) {
  if (!argb || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || pitch < width) return {};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const bool plain = tint == RasterTint{} && !silhouette;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = argb + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = in[x];
      const std::uint32_t a = p >> 24;
      if (a == 0) {
        o[x] = 0;
        continue;
      }
      if (silhouette) {
        o[x] = (a << 24) | (a << 16) | (a << 8) | a;
        continue;
      }
      std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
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
  return Raster(width, height, std::move(out));
}

void Raster::Analyse() {
  rows_.assign(static_cast<std::size_t>(height_), RasterRow{});
  opaque_ = true;
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = Row(y);
    RasterRow& span = rows_[static_cast<std::size_t>(y)];
    int begin = 0, end = width_;
    while (begin < width_ && (row[begin] >> 24) == 0) ++begin;
    while (end > begin && (row[end - 1] >> 24) == 0) --end;
    span.begin = static_cast<std::uint16_t>(begin);
    span.end = static_cast<std::uint16_t>(end);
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
    if (begin != 0 || best != width_) opaque_ = false;
  }
}

}  // namespace engine
