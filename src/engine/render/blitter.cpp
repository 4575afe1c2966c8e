#include "engine/render/blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/band_workers.h"
#include "engine/render/blit_loops.h"

namespace engine {
namespace {

using blit::Modulate;
using blit::RowSource;
namespace loops = blit::loops;

// The loops' multipliers of a tint, its alpha folded into its colour.
Modulate ModulateOf(const BlitTint& t) {
  return {(t.r * t.a) >> 8, (t.g * t.a) >> 8, (t.b * t.a) >> 8, t.a};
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

// Screen bounds of a placed copy's parallelogram, a pixel wider for the
// soft outline.
PixelRect PlacedBox(const BlitPlacement& pl) {
  const float xs[4] = {pl.originX, pl.originX + pl.edgeXx, pl.originX + pl.edgeXx + pl.edgeYx, pl.originX + pl.edgeYx};
  const float ys[4] = {pl.originY, pl.originY + pl.edgeXy, pl.originY + pl.edgeXy + pl.edgeYy, pl.originY + pl.edgeYy};
  return {static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1,
          static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1,
          static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1,
          static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1};
}

}  // namespace

BlitTint BlitTint::From(float r, float g, float b, float a) {
  auto m = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
  return {m(r), m(g), m(b), m(a)};
}

std::uint32_t BlitTint::Apply(std::uint32_t premultiplied) const {
  return Plain() ? premultiplied : ModulateOf(*this)(premultiplied);
}

namespace blit {

void Clear(PixelTarget& target, std::uint32_t argb) {
  const PixelRect c = target.clip;
  for (int y = c.y0; y < c.y1; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    loops::FillRow(row + c.x0, c.x1 - c.x0, argb);
  }
}

void Fill(PixelTarget& target, PixelRect rect, std::uint32_t premultiplied) {
  const PixelRect r = Intersect(rect, target.clip);
  if (r.Empty() || (premultiplied >> 24) == 0) return;
  const bool opaque = (premultiplied >> 24) == 255;
  for (int y = r.y0; y < r.y1; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    if (opaque)
      loops::FillRow(row + r.x0, r.x1 - r.x0, premultiplied);
    else
      loops::FillOverRow(row + r.x0, r.x1 - r.x0, premultiplied);
  }
}

void Copy(PixelTarget& target, const Raster& raster, PixelRect src, int x, int y, bool mirror, BlitTint tint,
          BlitMode mode) {
  if (raster.Empty() || tint.a == 0) return;
  src = Intersect(src, {0, 0, raster.Width(), raster.Height()});
  if (src.Empty()) return;
  const PixelRect dst = Intersect({x, y, x + (src.x1 - src.x0), y + (src.y1 - src.y0)}, target.clip);
  if (dst.Empty()) return;
  const Modulate modulate = ModulateOf(tint);
  const Modulate* tinted = tint.Plain() ? nullptr : &modulate;
  auto row = [&](std::uint32_t* out, int count, RowSource source) {
    if (mode == BlitMode::Add)
      loops::AddRow(out, count, source);
    else
      loops::BlendRow(out, count, source);
  };
  for (int dy = dst.y0; dy < dst.y1; ++dy) {
    const int sy = src.y0 + (dy - y);
    const std::uint32_t* in = raster.Row(sy);
    const RasterRow& span = raster.Span(sy);
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dy) * target.pitch;
    if (mirror) {
      // Destination column dx shows source column src.x1 - 1 - (dx - x).
      const int last = src.x1 - 1 + x;
      const int from = std::max(dst.x0, last - (span.end - 1)), to = std::min(dst.x1, last - span.begin + 1);
      if (from < to) row(out + from, to - from, {in + (last - from), true, tinted});
      continue;
    }
    // Destination column dx shows source column dx + shift.
    const int shift = src.x0 - x;
    const int from = std::max(dst.x0 + shift, static_cast<int>(span.begin));
    const int to = std::min(dst.x1 + shift, static_cast<int>(span.end));
    if (from >= to) continue;
    int solid0 = to, solid1 = to;
    if (!tinted && mode == BlitMode::Blend) {
      solid0 = std::clamp(static_cast<int>(span.solidBegin), from, to);
      solid1 = std::clamp(static_cast<int>(span.solidEnd), solid0, to);
    }
    row(out + (from - shift), solid0 - from, {in + from, false, tinted});
    if (solid1 > solid0)
      std::memcpy(out + (solid0 - shift), in + solid0, static_cast<std::size_t>(solid1 - solid0) * 4);
    row(out + (solid1 - shift), to - solid1, {in + solid1, false, tinted});
  }
}

void CopyPlaced(PixelTarget& target, const Raster& raster, const BlitPlacement& pl, BlitTint tint, BlitMode mode,
                BandWorkers* workers) {
  if (raster.Empty() || tint.a == 0) return;
  const float det = pl.edgeXx * pl.edgeYy - pl.edgeXy * pl.edgeYx;
  if (std::fabs(det) < 1e-6f) return;
  // Texels the copy shows; those outside count as transparent. Beyond the
  // raster's content every texel is 0 already: the walk is narrowed to it,
  // so the transparent margins of a turned limb are never visited.
  const PixelRect content = raster.Content();
  const int lo = std::clamp(static_cast<int>(std::floor(std::min(pl.srcX0, pl.srcX1))), content.x0, content.x1);
  const int hi = std::clamp(static_cast<int>(std::ceil(std::max(pl.srcX0, pl.srcX1))), content.x0, content.x1);
  const int tlo = std::clamp(static_cast<int>(std::floor(std::min(pl.srcY0, pl.srcY1))), content.y0, content.y1);
  const int thi = std::clamp(static_cast<int>(std::ceil(std::max(pl.srcY0, pl.srcY1))), content.y0, content.y1);
  if (hi <= lo || thi <= tlo) return;

  // The rows and columns of the whole target the copy may reach: each
  // row's walk starts from them, not from the clip, so that its samples do
  // not depend on the clip.
  const PixelRect reach = Intersect(PlacedBox(pl), {0, 0, target.width, target.height});
  const PixelRect box = Intersect(reach, target.clip);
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
  const Modulate modulate = ModulateOf(tint);
  const Modulate* tinted = tint.Plain() ? nullptr : &modulate;
  loops::SampleWalk first;
  first.pixels = raster.Row(0);
  first.width = raster.Width();
  first.lo = lo;
  first.hi = hi;
  first.top = tlo;
  first.bottom = thi;
  first.stepS = static_cast<std::int32_t>(std::lround(dsx * 65536.0f));
  first.stepT = static_cast<std::int32_t>(std::lround(dtx * 65536.0f));
  (void)dsy;
  (void)dty;
  auto rows = [&](int y0, int y1) {
  loops::SampleWalk walk = first;
  for (int py = y0; py < y1; ++py) {
    const float fy = static_cast<float>(py);
    const float s0 = sAt(0, fy), t0 = tAt(0, fy);
    float x0 = static_cast<float>(reach.x0), x1 = static_cast<float>(reach.x1);
    Narrow(s0, dsx, static_cast<float>(lo - 1), static_cast<float>(hi), x0, x1);
    Narrow(t0, dtx, static_cast<float>(tlo - 1), static_cast<float>(thi), x0, x1);
    const int start = std::max(reach.x0, static_cast<int>(std::floor(x0)));
    const int from = std::max(box.x0, start);
    const int to = std::min(box.x1, static_cast<int>(std::ceil(x1)));
    if (from >= to) continue;
    // Stepped from the row's start in whole 16.16 steps, as the walk steps.
    walk.s = static_cast<std::int32_t>(std::lround((s0 + dsx * static_cast<float>(start)) * 65536.0f)) +
             (from - start) * walk.stepS;
    walk.t = static_cast<std::int32_t>(std::lround((t0 + dtx * static_cast<float>(start)) * 65536.0f)) +
             (from - start) * walk.stepT;
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch;
    loops::SampleRow(out + from, to - from, walk, tinted, mode == BlitMode::Add);
  }
  };
  // Each row is worked out from its own number alone, so bands of rows can
  // go to the helpers; below this many pixels handing them over costs more
  // than it saves.
  constexpr long kSharedPixels = 65536;
  const int height = box.y1 - box.y0;
  const long pixels = static_cast<long>(height) * (box.x1 - box.x0);
  if (!workers || workers->Helpers() == 0 || pixels < kSharedPixels || height < 16) {
    rows(box.y0, box.y1);
    return;
  }
  const int bands = static_cast<int>(std::min<long>({4L * (workers->Helpers() + 1), height / 8, pixels / 16384}));
  workers->Run(bands, [&](int band, int) {
    rows(box.y0 + static_cast<int>(static_cast<long>(height) * band / bands),
         box.y0 + static_cast<int>(static_cast<long>(height) * (band + 1) / bands));
  });
}

PixelRect CopyBounds(const PixelTarget& target, const Raster& raster, PixelRect src, int x, int y) {
  src = Intersect(src, {0, 0, raster.Width(), raster.Height()});
  if (src.Empty()) return {};
  const PixelRect dst = Intersect({x, y, x + (src.x1 - src.x0), y + (src.y1 - src.y0)}, target.clip);
  return dst.Empty() ? PixelRect{} : dst;
}

PixelRect PlacedBounds(const PixelTarget& target, const BlitPlacement& placement) {
  const PixelRect box = Intersect(PlacedBox(placement), target.clip);
  return box.Empty() ? PixelRect{} : box;
}

}  // namespace blit
}  // namespace engine
