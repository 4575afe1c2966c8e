#include "engine/render/blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kRb = 0x00ff00ffu;

// Premultiplied `s` over `d`: d * (255 - alpha of s) / 255 + s, two channels
// per multiply.
inline std::uint32_t Over(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t ia = 255 - (s >> 24);
  std::uint32_t rb = (d & kRb) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & kRb)) >> 8) & kRb;
  std::uint32_t ag = ((d >> 8) & kRb) * ia + 0x00800080u;
  ag = (ag + ((ag >> 8) & kRb)) & ~kRb;
  return s + (rb | ag);
}

// The colour of premultiplied `s` added onto `d`, each channel saturating;
// `d` keeps its alpha.
inline std::uint32_t Add(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t r = std::min<std::uint32_t>(((d >> 16) & 0xff) + ((s >> 16) & 0xff), 255);
  const std::uint32_t g = std::min<std::uint32_t>(((d >> 8) & 0xff) + ((s >> 8) & 0xff), 255);
  const std::uint32_t b = std::min<std::uint32_t>((d & 0xff) + (s & 0xff), 255);
  return (d & 0xff000000u) | (r << 16) | (g << 8) | b;
}

// Channel multipliers (0..256) of a premultiplied tint.
struct Modulate {
  std::uint32_t r, g, b, a;
  explicit Modulate(const BlitTint& t)
      : r((t.r * t.a) >> 8), g((t.g * t.a) >> 8), b((t.b * t.a) >> 8), a(t.a) {}
  std::uint32_t operator()(std::uint32_t p) const {
    return ((((p >> 24) * a) >> 8) << 24) | (((((p >> 16) & 0xff) * r) >> 8) << 16) |
           (((((p >> 8) & 0xff) * g) >> 8) << 8) | (((p & 0xff) * b) >> 8);
  }
};

inline void Put(std::uint32_t& d, std::uint32_t s, BlitMode mode) {
  if (mode == BlitMode::Add) {
    if (s) d = Add(d, s);
    return;
  }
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

PixelRect Intersect(PixelRect a, PixelRect b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The open interval of x where lo < v0 + dv * x < hi, narrowed into [x0, x1).
void Narrow(float v0, float dv, float lo, float hi, float& x0, float& x1) {
  if (std::fabs(dv) < 1e-9f) {
    if (!(v0 > lo && v0 < hi)) x1 = x0;
    return;
  }
  float a = (lo - v0) / dv, b = (hi - v0) / dv;
  if (a > b) std::swap(a, b);
  x0 = std::max(x0, a);
  x1 = std::min(x1, b);
}

}  // namespace

BlitTint BlitTint::From(float r, float g, float b, float a) {
  auto m = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
  return {m(r), m(g), m(b), m(a)};
}

namespace blit {

void Clear(PixelTarget& target, std::uint32_t argb) {
  const PixelRect c = target.clip;
  for (int y = c.y0; y < c.y1; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    std::fill(row + c.x0, row + c.x1, argb);
  }
}

void Fill(PixelTarget& target, PixelRect rect, std::uint32_t premultiplied) {
  const PixelRect r = Intersect(rect, target.clip);
  if (r.Empty() || (premultiplied >> 24) == 0) return;
  const bool opaque = (premultiplied >> 24) == 255;
  for (int y = r.y0; y < r.y1; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    if (opaque) {
      std::fill(row + r.x0, row + r.x1, premultiplied);
    } else {
      for (int x = r.x0; x < r.x1; ++x) row[x] = Over(row[x], premultiplied);
    }
  }
}

void Copy(PixelTarget& target, const Raster& raster, PixelRect src, int x, int y, bool mirror, BlitTint tint,
          BlitMode mode) {
  if (raster.Empty() || tint.a == 0) return;
  src = Intersect(src, {0, 0, raster.Width(), raster.Height()});
  if (src.Empty()) return;
  const PixelRect dst = Intersect({x, y, x + (src.x1 - src.x0), y + (src.y1 - src.y0)}, target.clip);
  if (dst.Empty()) return;
  const bool plain = tint.Plain();
  const Modulate modulate(tint);
  for (int dy = dst.y0; dy < dst.y1; ++dy) {
    const int sy = src.y0 + (dy - y);
    const std::uint32_t* in = raster.Row(sy);
    const RasterRow& span = raster.Span(sy);
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dy) * target.pitch;
    if (mirror) {
      // Destination column dx shows source column src.x1 - 1 - (dx - x).
      const int last = src.x1 - 1 + x;
      const int from = std::max(dst.x0, last - (span.end - 1)), to = std::min(dst.x1, last - span.begin + 1);
      for (int dx = from; dx < to; ++dx) {
        const std::uint32_t p = in[last - dx];
        if (p) Put(out[dx], plain ? p : modulate(p), mode);
      }
      continue;
    }
    // Destination column dx shows source column dx + shift.
    const int shift = src.x0 - x;
    const int from = std::max(dst.x0 + shift, static_cast<int>(span.begin));
    const int to = std::min(dst.x1 + shift, static_cast<int>(span.end));
    if (from >= to) continue;
    int solid0 = to, solid1 = to;
    if (plain && mode == BlitMode::Blend) {
      solid0 = std::clamp(static_cast<int>(span.solidBegin), from, to);
      solid1 = std::clamp(static_cast<int>(span.solidEnd), solid0, to);
    }
    for (int sx = from; sx < solid0; ++sx) {
      const std::uint32_t p = in[sx];
      if (p) Put(out[sx - shift], plain ? p : modulate(p), mode);
    }
    if (solid1 > solid0)
      std::memcpy(out + (solid0 - shift), in + solid0, static_cast<std::size_t>(solid1 - solid0) * 4);
    for (int sx = solid1; sx < to; ++sx) {
      const std::uint32_t p = in[sx];
      if (p) Put(out[sx - shift], plain ? p : modulate(p), mode);
    }
  }
}

void CopyPlaced(PixelTarget& target, const Raster& raster, const BlitPlacement& pl, BlitTint tint, BlitMode mode) {
  if (raster.Empty() || tint.a == 0) return;
  const float det = pl.edgeXx * pl.edgeYy - pl.edgeXy * pl.edgeYx;
  if (std::fabs(det) < 1e-6f) return;
  // Texels the copy shows; those outside count as transparent.
  const int lo = std::clamp(static_cast<int>(std::floor(std::min(pl.srcX0, pl.srcX1))), 0, raster.Width());
  const int hi = std::clamp(static_cast<int>(std::ceil(std::max(pl.srcX0, pl.srcX1))), 0, raster.Width());
  const int tlo = std::clamp(static_cast<int>(std::floor(std::min(pl.srcY0, pl.srcY1))), 0, raster.Height());
  const int thi = std::clamp(static_cast<int>(std::ceil(std::max(pl.srcY0, pl.srcY1))), 0, raster.Height());
  if (hi <= lo || thi <= tlo) return;

  // Screen bounds of the parallelogram, a pixel wider for the soft outline.
  const float xs[4] = {pl.originX, pl.originX + pl.edgeXx, pl.originX + pl.edgeXx + pl.edgeYx, pl.originX + pl.edgeYx};
  const float ys[4] = {pl.originY, pl.originY + pl.edgeXy, pl.originY + pl.edgeXy + pl.edgeYy, pl.originY + pl.edgeYy};
  PixelRect box{static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1,
                static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1,
                static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1,
                static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1};
  box = Intersect(box, target.clip);
  if (box.Empty()) return;

  // Sample position (texel space, centres at .5 removed) as an affine
  // function of the screen pixel's centre.
  const float sw = pl.srcX1 - pl.srcX0, sh = pl.srcY1 - pl.srcY0;
  const float dsx = sw * pl.edgeYy / det, dsy = -sw * pl.edgeYx / det;
  const float dtx = -sh * pl.edgeXy / det, dty = sh * pl.edgeXx / det;
  auto sAt = [&](float px, float py) {
    const float dx = px + 0.5f - pl.originX, dy = py + 0.5f - pl.originY;
    return pl.srcX0 + sw * (dx * pl.edgeYy - dy * pl.edgeYx) / det - 0.5f;
  };
  auto tAt = [&](float px, float py) {
    const float dx = px + 0.5f - pl.originX, dy = py + 0.5f - pl.originY;
    return pl.srcY0 + sh * (pl.edgeXx * dy - pl.edgeXy * dx) / det - 0.5f;
  };
  const bool plain = tint.Plain();
  const Modulate modulate(tint);
  const std::int32_t stepS = static_cast<std::int32_t>(std::lround(dsx * 65536.0f));
  const std::int32_t stepT = static_cast<std::int32_t>(std::lround(dtx * 65536.0f));
  const unsigned spanX = static_cast<unsigned>(hi - lo), spanY = static_cast<unsigned>(thi - tlo);
  auto tap = [&](int xi, int yi) -> std::uint32_t {
    if (static_cast<unsigned>(xi - lo) >= spanX || static_cast<unsigned>(yi - tlo) >= spanY) return 0;
    return raster.Row(yi)[xi];
  };
  (void)dsy;
  (void)dty;
  for (int py = box.y0; py < box.y1; ++py) {
    const float fy = static_cast<float>(py);
    const float s0 = sAt(0, fy), t0 = tAt(0, fy);
    float x0 = static_cast<float>(box.x0), x1 = static_cast<float>(box.x1);
    Narrow(s0, dsx, static_cast<float>(lo - 1), static_cast<float>(hi), x0, x1);
    Narrow(t0, dtx, static_cast<float>(tlo - 1), static_cast<float>(thi), x0, x1);
    const int from = std::max(box.x0, static_cast<int>(std::floor(x0)));
    const int to = std::min(box.x1, static_cast<int>(std::ceil(x1)));
    if (from >= to) continue;
    std::int32_t s = static_cast<std::int32_t>(std::lround((s0 + dsx * static_cast<float>(from)) * 65536.0f));
    std::int32_t t = static_cast<std::int32_t>(std::lround((t0 + dtx * static_cast<float>(from)) * 65536.0f));
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch;
    for (int px = from; px < to; ++px, s += stepS, t += stepT) {
      const int xi = s >> 16, yi = t >> 16;
      const std::uint32_t fx = static_cast<std::uint32_t>(s >> 8) & 0xff;
      const std::uint32_t fyw = static_cast<std::uint32_t>(t >> 8) & 0xff;
      std::uint32_t p00, p10, p01, p11;
      if (xi >= lo && xi + 1 < hi && yi >= tlo && yi + 1 < thi) {
        const std::uint32_t* r0 = raster.Row(yi) + xi;
        const std::uint32_t* r1 = r0 + raster.Width();
        p00 = r0[0];
        p10 = r0[1];
        p01 = r1[0];
        p11 = r1[1];
      } else {
        p00 = tap(xi, yi);
        p10 = tap(xi + 1, yi);
        p01 = tap(xi, yi + 1);
        p11 = tap(xi + 1, yi + 1);
      }
      if ((p00 | p10 | p01 | p11) == 0) continue;
      std::uint32_t p = Lerp(Lerp(p00, p10, fx), Lerp(p01, p11, fx), fyw);
      if (!plain) p = modulate(p);
      Put(out[px], p, mode);
    }
  }
}

}  // namespace blit
}  // namespace engine
