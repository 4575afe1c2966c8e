#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>

#include "engine/render/soft_blur.h"

namespace engine {
namespace {

PixelRect Union(PixelRect a, PixelRect b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::uint64_t AreaOf(PixelRect r) {
  return r.Empty() ? 0 : static_cast<std::uint64_t>(r.x1 - r.x0) * static_cast<std::uint64_t>(r.y1 - r.y0);
}

// Overlapping or sharing an edge: joined they cover nothing more.
bool Touch(PixelRect a, PixelRect b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// Bit for bit: a sign of zero or a NaN would not draw the same.
bool SameFloats(const BlitPlacement& a, const BlitPlacement& b) {
  const float fa[] = {a.srcX0, a.srcY0, a.srcX1, a.srcY1, a.originX, a.originY, a.edgeXx, a.edgeXy, a.edgeYx, a.edgeYy};
  const float fb[] = {b.srcX0, b.srcY0, b.srcX1, b.srcY1, b.originX, b.originY, b.edgeXx, b.edgeXy, b.edgeYx, b.edgeYy};
  return std::memcmp(fa, fb, sizeof fa) == 0;
}

bool SameTint(const BlitTint& a, const BlitTint& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

bool DrawCommand::Same(const DrawCommand& o) const {
  if (kind != o.kind || !(clip == o.clip) || !(bounds == o.bounds)) return false;
  switch (kind) {
    case Kind::Clear:
      return colour == o.colour;
    case Kind::Fill:
      return colour == o.colour && rect == o.rect;
    case Kind::Copy:
      return serial == o.serial && mode == o.mode && mirror == o.mirror && rect == o.rect && x == o.x && y == o.y &&
             SameTint(tint, o.tint);
    case Kind::Placed:
      return serial == o.serial && mode == o.mode && SameTint(tint, o.tint) && SameFloats(placement, o.placement);
    case Kind::HeldBlur:
      return blur == o.blur && serial == o.serial && rect == o.rect;
  }
  return false;
}

void DrawCommand::Draw(const PixelTarget& target, PixelRect area) const {
  PixelTarget part = target;
  part.clip = Intersect(clip, area);
  if (part.clip.Empty()) return;
  switch (kind) {
    case Kind::Clear:
      blit::Clear(part, colour);
      break;
    case Kind::Fill:
      blit::Fill(part, rect, colour);
      break;
    case Kind::Copy:
      blit::Copy(part, *raster, rect, x, y, mirror, tint, mode);
      break;
    case Kind::Placed:
      blit::CopyPlaced(part, *raster, placement, tint, mode);
      break;
    case Kind::HeldBlur:
      blur->ShowHeld(part, rect);
      break;
  }
}

void DamageRects::Add(PixelRect rect) {
  if (rect.Empty()) return;
  // Join every rectangle it touches, again after each join: a grown one may
  // touch more.
  for (std::size_t i = 0; i < count_;) {
    if (Touch(rects_[i], rect)) {
      rect = Union(rects_[i], rect);
      rects_[i] = rects_[--count_];
      i = 0;
    } else {
      ++i;
    }
  }
  rects_[count_++] = rect;
  if (count_ <= kMax) return;
  std::size_t bestA = 0, bestB = 1;
  std::uint64_t bestGrowth = UINT64_MAX;
  for (std::size_t a = 0; a < count_; ++a)
    for (std::size_t b = a + 1; b < count_; ++b) {
      const std::uint64_t growth = AreaOf(Union(rects_[a], rects_[b])) - AreaOf(rects_[a]) - AreaOf(rects_[b]) +
                                   AreaOf(Intersect(rects_[a], rects_[b]));
      if (growth < bestGrowth) {
        bestGrowth = growth;
        bestA = a;
        bestB = b;
      }
    }
  const PixelRect joined = Union(rects_[bestA], rects_[bestB]);
  rects_[bestB] = rects_[--count_];
  rects_[bestA] = joined;
}

std::uint64_t DamageRects::Area() const {
  std::uint64_t area = 0;
  for (std::size_t i = 0; i < count_; ++i) area += AreaOf(rects_[i]);
  return area;
}

void DrawList::Add(const DrawCommand& command) {
  if (command.bounds.Empty()) return;
  commands_.push_back(command);
}

void DrawList::Replay(const PixelTarget& target, PixelRect area, BandWorkers* workers, std::size_t from) const {
  // Below this many pixels handing bands over costs more than it saves.
  constexpr std::int64_t kSharedPixels = 65536;
  const int rows = area.y1 - area.y0;
  const std::int64_t pixels = static_cast<std::int64_t>(rows) * (area.x1 - area.x0);
  if (workers && workers->Helpers() > 0 && pixels >= kSharedPixels && rows >= 32) {
    const int bands = std::min(4 * (workers->Helpers() + 1), rows / 16);
    workers->Run(bands, [&](int band, int) {
      Replay(target, {area.x0, area.y0 + rows * band / bands, area.x1, area.y0 + rows * (band + 1) / bands}, nullptr,
             from);
    });
    return;
  }
  for (std::size_t i = from; i < commands_.size(); ++i) {
    const DrawCommand& c = commands_[i];
    if (!Intersect(c.bounds, area).Empty()) c.Draw(target, area);
  }
}

void DrawList::Narrow(PixelRect area) {
  std::size_t kept = 0;
  for (DrawCommand& c : commands_) {
    c.bounds = Intersect(c.bounds, area);
    if (c.bounds.Empty()) continue;
    // Drawn with the narrower clip, a draw's bounds are its own bounds
    // within it: clip and bounds both narrowed, it is that draw.
    c.clip = Intersect(c.clip, area);
    commands_[kept++] = c;
  }
  commands_.resize(kept);
}

void DrawList::Damage(const DrawList& before, const DrawList& now, DamageRects& out) {
  // Matched in order, each draw against the first same one a few places
  // ahead: any matching in order is sound (a pixel that only matched draws
  // reach sees them in the same order), a closer one only finds less.
  constexpr std::size_t kLookAhead = 8;
  const std::vector<DrawCommand>& a = before.commands_;
  const std::vector<DrawCommand>& b = now.commands_;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].Same(b[j])) {
      ++i;
      ++j;
      continue;
    }
    std::size_t skipA = 0, skipB = 0;
    for (std::size_t k = 1; k <= kLookAhead && !skipA && i + k < a.size(); ++k)
      if (a[i + k].Same(b[j])) skipA = k;
    for (std::size_t k = 1; k <= kLookAhead && !skipB && j + k < b.size(); ++k)
      if (b[j + k].Same(a[i])) skipB = k;
    if (skipA && (!skipB || skipA <= skipB)) {
      for (std::size_t k = 0; k < skipA; ++k) out.Add(a[i + k].bounds);
      i += skipA;
    } else if (skipB) {
      for (std::size_t k = 0; k < skipB; ++k) out.Add(b[j + k].bounds);
      j += skipB;
    } else {
      out.Add(a[i++].bounds);
      out.Add(b[j++].bounds);
    }
  }
  for (; i < a.size(); ++i) out.Add(a[i].bounds);
  for (; j < b.size(); ++j) out.Add(b[j].bounds);
}

}  // namespace engine
