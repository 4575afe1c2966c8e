#include "engine/render/picture_rasteriser.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/render/blit_loops.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Outlines are flattened to lines no further than this from the true curve,
// in output pixels.
constexpr float kTolerance = 0.2f;
// Rows worked on at once: the coverage of a shape is gathered for this many
// rows, then painted.
constexpr int kStripRows = 16;
constexpr float kGradientPixelOffset = 0.0f;

struct Edge {
  float x0, y0, x1, y1;
};

// Buffers one thread reuses from picture to picture.
struct Scratch {
  std::vector<SvgPoint> flat;           // flattened subpaths, one after another
  std::vector<std::uint32_t> subStart;  // where each subpath starts in `flat` (one past the end last)
  std::vector<std::uint8_t> subClosed;
  std::vector<SvgPoint> line;     // one subpath without repeated points
  std::vector<SvgPoint> dash;     // one dash of a subpath
  std::vector<SvgPoint> outline;  // one outline polygon being made
  std::vector<Edge> edges;
  std::vector<float> cover;            // kStripRows rows of (window width + 2) cells
  std::vector<std::uint64_t> touched;  // a bit for each cell an edge added to, by row
  std::vector<int> rowMin, rowMax;
  std::uint32_t lut[256];
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

float Length(SvgPoint a, SvgPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Appends the cubic from `p0` (already in `out`) through `c1`, `c2` to `p3`
// as lines, using enough even steps that none strays more than `tol`.
void FlattenCubic(SvgPoint p0, SvgPoint c1, SvgPoint c2, SvgPoint p3, float tol, std::vector<SvgPoint>& out) {
  const float ax = p0.x - 2 * c1.x + c2.x, ay = p0.y - 2 * c1.y + c2.y;
  const float bx = c1.x - 2 * c2.x + p3.x, by = c1.y - 2 * c2.y + p3.y;
  const float m = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
  const float steps = std::ceil(std::sqrt(0.75f * m / tol));
  const int n = steps >= 1 ? (steps < 256 ? static_cast<int>(steps) : 256) : 1;  // (NaN: one line)
  for (int i = 1; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
    const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    out.push_back({w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p3.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p3.y});
  }
  out.push_back(p3);
}

// The shape's outline as polylines in picture units.
void Flatten(const SvgPicture& pic, const SvgShape& shape, float tol, Scratch& s) {
  s.flat.clear();
  s.subStart.clear();
  s.subClosed.clear();
  const SvgPoint* p = pic.points.data() + shape.firstPoint;
  const SvgVerb* v = pic.verbs.data() + shape.firstVerb;
  SvgPoint cur{};
  auto open = [&](SvgPoint at) {
    s.subStart.push_back(static_cast<std::uint32_t>(s.flat.size()));
    s.subClosed.push_back(0);
    s.flat.push_back(at);
  };
  for (std::uint32_t i = 0; i < shape.verbCount; ++i) {
    switch (v[i]) {
      case SvgVerb::kMove:
        cur = *p++;
        open(cur);
        break;
      case SvgVerb::kLine:
        if (s.subStart.empty()) open(cur);
        cur = *p++;
        s.flat.push_back(cur);
        break;
      case SvgVerb::kCubic:
        if (s.subStart.empty()) open(cur);
        FlattenCubic(cur, p[0], p[1], p[2], tol, s.flat);
        cur = p[2];
        p += 3;
        break;
      case SvgVerb::kClose:
        if (s.subStart.empty()) break;
        s.subClosed.back() = 1;
        cur = s.flat[s.subStart.back()];
        // Drawing after a close starts again from the subpath's start.
        if (i + 1 < shape.verbCount && v[i + 1] != SvgVerb::kMove) open(cur);
        break;
    }
  }
  s.subStart.push_back(static_cast<std::uint32_t>(s.flat.size()));
}

// Far enough outside any window to stand for "beyond it": what lies further
// (or is not a number at all) is brought back to it.
constexpr float kFarAway = 1 << 20;

inline float Bounded(float v) {
  if (!(v > -kFarAway)) return -kFarAway;
  if (!(v < kFarAway)) return kFarAway;
  return v;
}

// Maps picture units to window pixels.
struct Mapping {
  float sx, sy, ox, oy;
  SvgPoint operator()(SvgPoint p) const { return {Bounded(p.x * sx + ox), Bounded(p.y * sy + oy)}; }
};

// Adds the closed polygon `pts` (picture units) as edges in pixels.
void AddPolygon(const SvgPoint* pts, std::size_t n, const Mapping& map, std::vector<Edge>& edges) {
  if (n < 2) return;
  SvgPoint prev = map(pts[n - 1]);
  for (std::size_t i = 0; i < n; ++i) {
    const SvgPoint q = map(pts[i]);
    if (q.y != prev.y) edges.push_back({prev.x, prev.y, q.x, q.y});
    prev = q;
  }
}

// Makes outline polygons of strokes, in picture units.
class Stroker {
 public:
  Stroker(const SvgShape& shape, float tol, const Mapping& map, Scratch& s)
      : hw_(shape.strokeWidth / 2), join_(shape.join), cap_(shape.cap), miter_(shape.miterLimit), map_(map), s_(s) {
    // Steps of round joins and caps: each chord strays at most `tol`.
    // (Finer than curves: a round cap or join of a thin outline is a few
    // pixels across, where a coarse polygon shows.)
    const float ratio = std::clamp(1 - tol / 4 / std::max(hw_, 1e-6f), -1.0f, 1.0f);
    step_ = std::clamp(2 * std::acos(ratio), kPi / 128, kPi / 2);
  }

  // Strokes the polyline `p` (no two points alike in a row).
  void Stroke(const SvgPoint* p, std::size_t n, bool closed) {
    std::vector<SvgPoint>& out = s_.outline;
    out.clear();
    if (n == 1) {
      if (cap_ == SvgCap::kRound) {
        for (float a = 0; a < 2 * kPi; a += step_)
          out.push_back({p[0].x + hw_ * std::cos(a), p[0].y + hw_ * std::sin(a)});
      } else if (cap_ == SvgCap::kSquare) {
        out = {{p[0].x - hw_, p[0].y - hw_},
               {p[0].x + hw_, p[0].y - hw_},
               {p[0].x + hw_, p[0].y + hw_},
               {p[0].x - hw_, p[0].y + hw_}};
      }
      Emit();
      return;
    }
    if (closed && n >= 3) {
      Side(p, n, true, false);
      Emit();
      Side(p, n, true, true);
      Emit();
      return;
    }
    Side(p, n, false, false);
    Cap(p[n - 1], Dir(p[n - 2], p[n - 1]));
    Side(p, n, false, true);
    Cap(p[0], Dir(p[1], p[0]));
    Emit();
  }

 private:
  static SvgPoint Dir(SvgPoint a, SvgPoint b) {
    const float l = Length(a, b);
    return {(b.x - a.x) / l, (b.y - a.y) / l};
  }
  SvgPoint At(std::size_t i, const SvgPoint* p, std::size_t n, bool reversed) const {
    return reversed ? p[n - 1 - i] : p[i];
  }
  void Push(SvgPoint v, float nx, float ny) { s_.outline.push_back({v.x + nx, v.y + ny}); }
  // Points around `v` from the direction at angle `from` turning by `sweep`,
  // both ends left out.
  void ArcBetween(SvgPoint v, float from, float sweep) {
    const int steps = static_cast<int>(std::fabs(sweep) / step_);
    for (int k = 1; k <= steps; ++k) {
      const float a = from + sweep * static_cast<float>(k) / static_cast<float>(steps + 1);
      Push(v, hw_ * std::cos(a), hw_ * std::sin(a));
    }
  }
  // The left side (to +90 degrees of the way along) of the polyline, walked
  // forwards or, `reversed`, backwards.
  void Side(const SvgPoint* p, std::size_t n, bool closed, bool reversed) {
    const std::size_t segments = closed ? n : n - 1;
    auto dir = [&](std::size_t i) { return Dir(At(i % n, p, n, reversed), At((i + 1) % n, p, n, reversed)); };
    if (!closed) {
      const SvgPoint d = dir(0);
      Push(At(0, p, n, reversed), -d.y * hw_, d.x * hw_);
    }
    const std::size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
    for (std::size_t i = first; i < last; ++i) Join(At(i, p, n, reversed), dir((i + segments - 1) % segments), dir(i));
    if (!closed) {
      const SvgPoint d = dir(n - 2);
      Push(At(n - 1, p, n, reversed), -d.y * hw_, d.x * hw_);
    }
  }
  void Join(SvgPoint v, SvgPoint d0, SvgPoint d1) {
    const float n0x = -d0.y * hw_, n0y = d0.x * hw_, n1x = -d1.y * hw_, n1y = d1.x * hw_;
    const float cross = d0.x * d1.y - d0.y * d1.x, dot = d0.x * d1.x + d0.y * d1.y;
    if (std::fabs(cross) < 1e-6f && dot > 0) {
      Push(v, n1x, n1y);
      return;
    }
    Push(v, n0x, n0y);
    if (cross > 0) {
      // The inside of the turn: through the centre, so the two segments'
      // outlines overlap there instead of folding over.
      s_.outline.push_back(v);
    } else if (join_ == SvgJoin::kRound) {
      const float from = std::atan2(n0y, n0x);
      float sweep = std::atan2(n1y, n1x) - from;
      while (sweep > kPi) sweep -= 2 * kPi;
      while (sweep < -kPi) sweep += 2 * kPi;
      ArcBetween(v, from, sweep);
    } else if (join_ == SvgJoin::kMiter) {
      const float ratio = std::sqrt(2 / std::max(1 + dot, 1e-12f));
      if (ratio <= miter_) {
        const float mx = n0x + n1x, my = n0y + n1y, ml = std::hypot(mx, my);
        if (ml > 0) Push(v, mx / ml * hw_ * ratio, my / ml * hw_ * ratio);
      }
    }
    Push(v, n1x, n1y);
  }
  // The cap at the end `v` of a polyline leaving along `d`.
  void Cap(SvgPoint v, SvgPoint d) {
    const float nx = -d.y * hw_, ny = d.x * hw_;
    if (cap_ == SvgCap::kSquare) {
      Push(v, nx + d.x * hw_, ny + d.y * hw_);
      Push(v, -nx + d.x * hw_, -ny + d.y * hw_);
    } else if (cap_ == SvgCap::kRound) {
      ArcBetween(v, std::atan2(ny, nx), -kPi);
    }
  }
  void Emit() {
    AddPolygon(s_.outline.data(), s_.outline.size(), map_, s_.edges);
    s_.outline.clear();
  }

  float hw_;
  SvgJoin join_;
  SvgCap cap_;
  float miter_;
  float step_ = kPi / 8;
  const Mapping& map_;
  Scratch& s_;
};

// Copies subpath `i` of the flattened outline into `s.line` without points
// that repeat the one before (nor a last point on the first, when closed).
void CleanSubpath(Scratch& s, std::size_t i, float eps) {
  s.line.clear();
  for (std::uint32_t k = s.subStart[i]; k < s.subStart[i + 1]; ++k)
    if (s.line.empty() || Length(s.line.back(), s.flat[k]) > eps) s.line.push_back(s.flat[k]);
  if (s.subClosed[i] && s.line.size() > 1 && Length(s.line.back(), s.line.front()) <= eps) s.line.pop_back();
}

void StrokeShape(const SvgShape& shape, float tol, const Mapping& map, Scratch& s) {
  Stroker stroker(shape, tol, map, s);
  const float eps = tol * 1e-3f;
  for (std::size_t i = 0; i + 1 < s.subStart.size(); ++i) {
    CleanSubpath(s, i, eps);
    if (s.line.empty()) continue;
    const bool closed = s.subClosed[i] != 0;
    if (shape.dashes.empty()) {
      stroker.Stroke(s.line.data(), s.line.size(), closed);
      continue;
    }
    // Dashes: walk the outline, switching between on and off at each length.
    float total = 0, length = 0;
    for (float d : shape.dashes) total += d;
    for (std::size_t k = 1; k < s.line.size(); ++k) length += Length(s.line[k - 1], s.line[k]);
    if (closed) length += Length(s.line.back(), s.line.front());
    // Dashes finer than a pixel, or too many to draw, look like a solid outline.
    if (!(total > tol * 4) || !(length / total < 100000)) {
      stroker.Stroke(s.line.data(), s.line.size(), closed);
      continue;
    }
    std::size_t dash = 0;
    float left = std::fmod(shape.dashOffset, total);
    if (left < 0) left += total;
    while (left >= shape.dashes[dash]) {
      left -= shape.dashes[dash];
      dash = (dash + 1) % shape.dashes.size();
    }
    left = shape.dashes[dash] - left;
    const std::size_t count = s.line.size() + (closed ? 1 : 0);
    s.dash.clear();
    if (dash % 2 == 0) s.dash.push_back(s.line[0]);
    for (std::size_t k = 1; k < count; ++k) {
      SvgPoint a = s.line[k - 1];
      const SvgPoint b = s.line[k % s.line.size()];
      float segment = Length(a, b);
      while (segment > 0) {
        const float take = std::min(left, segment);
        const float t = take / segment;
        a = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        segment -= take;
        left -= take;
        if (dash % 2 == 0 && (s.dash.empty() || Length(s.dash.back(), a) > eps)) s.dash.push_back(a);
        if (left <= 0) {
          if (dash % 2 == 0 && !s.dash.empty()) {
            stroker.Stroke(s.dash.data(), s.dash.size(), false);
            s.dash.clear();
          }
          dash = (dash + 1) % shape.dashes.size();
          left = shape.dashes[dash];
          if (dash % 2 == 0) s.dash.push_back(a);
        }
      }
    }
    if (dash % 2 == 0 && !s.dash.empty()) stroker.Stroke(s.dash.data(), s.dash.size(), false);
  }
}

inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// `src` (premultiplied) at coverage `k` (0..255).
inline std::uint32_t Scaled(std::uint32_t src, std::uint32_t k) {
  if (k == 255) return src;
  return (MulDiv255(src >> 24, k) << 24) | (MulDiv255((src >> 16) & 0xff, k) << 16) |
         (MulDiv255((src >> 8) & 0xff, k) << 8) | MulDiv255(src & 0xff, k);
}

// `src` (premultiplied) at coverage `k` (0..255) over `dst`.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t k, std::uint32_t dst) {
  src = Scaled(src, k);
  const std::uint32_t inv = 255 - (src >> 24);
  if (inv == 0 || dst == 0) return src;
  if (inv == 255) return dst;
  return src + ((MulDiv255(dst >> 24, inv) << 24) | (MulDiv255((dst >> 16) & 0xff, inv) << 16) |
                (MulDiv255((dst >> 8) & 0xff, inv) << 8) | MulDiv255(dst & 0xff, inv));
}

// A paint resolved for one shape in one window: a colour, or a gradient's
// table of 256 colours and the map from pixel to place along it.
struct Brush {
  bool gradient = false, radial = false;
  std::uint32_t colour = 0;  // premultiplied
  const std::uint32_t* lut = nullptr;
  // Place in the gradient's box of pixel (x, y): (ax x + bx y + cx, ay x + by y + cy)
  float ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0;
  float gx = 0, gy = 0, gdx = 0, gdy = 0, gl2 = 1, gr = 1;
  int windowX = 0, windowY = 0;  // pixels are placed in the whole picture, so a window matches it exactly

  std::uint32_t At(int x, int y) const {
    if (!gradient) return colour;
    const float fx = static_cast<float>(x + windowX) + kGradientPixelOffset;
    const float fy = static_cast<float>(y + windowY) + kGradientPixelOffset;
    const float u = ax * fx + bx * fy + cx, v = ay * fx + by * fy + cy;
    float t;
    if (radial) {
      t = std::hypot(u - gx, v - gy) / gr;
    } else {
      t = ((u - gx) * gdx + (v - gy) * gdy) / gl2;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    return lut[static_cast<int>(t * 255 + 0.5f)];
  }
};

std::uint32_t Premultiplied(float r, float g, float b, float alpha, RasterTint tint, bool silhouette) {
  const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
  std::uint32_t c[3] = {static_cast<std::uint32_t>(std::clamp(r, 0.0f, 255.0f) + 0.5f),
                        static_cast<std::uint32_t>(std::clamp(g, 0.0f, 255.0f) + 0.5f),
                        static_cast<std::uint32_t>(std::clamp(b, 0.0f, 255.0f) + 0.5f)};
  const std::uint32_t m[3] = {tint.r, tint.g, tint.b};
  for (int i = 0; i < 3; ++i) c[i] = silhouette ? a : MulDiv255((c[i] * m[i]) >> 8, a);
  return (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
}

// False when the paint draws nothing.
// `sx`, `sy`: pixels per picture unit; `win`: where the window's pixels lie in the whole.
bool MakeBrush(const SvgPaint& paint, const SvgShape& shape, const SvgPicture& pic, float sx, float sy,
               PictureWindow win, RasterTint tint, bool silhouette, std::uint32_t* lut, Brush& brush) {
  if (paint.kind == SvgPaint::Kind::kNone || paint.opacity <= 0) return false;
  brush = Brush{};
  if (paint.kind == SvgPaint::Kind::kColour) {
    brush.colour = Premultiplied(paint.r, paint.g, paint.b, paint.opacity, tint, silhouette);
    return (brush.colour >> 24) != 0;
  }
  brush.gradient = true;
  brush.radial = paint.kind == SvgPaint::Kind::kRadial;
  brush.lut = lut;
  const auto& stops = paint.stops;
  for (int i = 0; i < 256; ++i) {
    const float t = static_cast<float>(i) / 255;
    std::size_t k = 0;
    while (k < stops.size() && stops[k].offset < t) ++k;
    const SvgStop& hi = stops[std::min(k, stops.size() - 1)];
    const SvgStop& lo = stops[k == 0 ? 0 : k - 1];
    const float span = hi.offset - lo.offset;
    const float f =
        (k == 0 || k == stops.size() || span <= 0) ? (k == stops.size() ? 0.0f : 1.0f) : (t - lo.offset) / span;
    const SvgStop& a = k == stops.size() ? hi : lo;
    const SvgStop& b = hi;
    lut[i] = Premultiplied(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                           (a.opacity + (b.opacity - a.opacity) * f) * paint.opacity, tint, silhouette);
  }
  // Pixel -> picture units -> fractions of the shape's box.
  brush.windowX = win.x;
  brush.windowY = win.y;
  const Mapping map{sx, sy, -pic.boxX * sx, -pic.boxY * sy};
  const float bw = shape.maxX - shape.minX > 0 ? shape.maxX - shape.minX : 1;
  const float bh = shape.maxY - shape.minY > 0 ? shape.maxY - shape.minY : 1;
  brush.ax = 1 / (map.sx * bw);
  brush.cx = (-map.ox / map.sx - shape.minX) / bw;
  brush.by = 1 / (map.sy * bh);
  brush.cy = (-map.oy / map.sy - shape.minY) / bh;
  if (brush.radial) {
    brush.gx = paint.cx;
    brush.gy = paint.cy;
    brush.gr = paint.r0 > 0 ? paint.r0 : 1e-6f;
  } else {
    brush.gx = paint.x1;
    brush.gy = paint.y1;
    brush.gdx = paint.x2 - paint.x1;
    brush.gdy = paint.y2 - paint.y1;
    brush.gl2 = brush.gdx * brush.gdx + brush.gdy * brush.gdy;
    if (brush.gl2 <= 0) brush.gl2 = 1e-12f;
  }
  return true;
}

// Adds a piece of an outline within one row to that row's cells: the piece
// runs from x `xa` to `xb` and spans `dy` of the row (negative going up).
inline void Mark(std::uint64_t* bits, int from, int to) {  // cells [from, to]
  for (int i = from; i <= to; ++i) bits[i >> 6] |= std::uint64_t{1} << (i & 63);
}

inline void Piece(float* cells, std::uint64_t* bits, int w, float xa, float xb, float dy, int& lo, int& hi) {
  if (xa > xb) std::swap(xa, xb);
  if (xa >= static_cast<float>(w)) return;
  if (xb <= 0) {
    cells[0] += dy;
    Mark(bits, 0, 0);
    lo = 0;
    return;
  }
  if (xa < 0) {
    const float part = dy * (-xa) / (xb - xa);
    cells[0] += part;
    Mark(bits, 0, 0);
    dy -= part;
    xa = 0;
    lo = 0;
  }
  if (xb > static_cast<float>(w)) {
    dy *= (static_cast<float>(w) - xa) / (xb - xa);
    xb = static_cast<float>(w);
  }
  int i0 = static_cast<int>(xa), i1 = static_cast<int>(xb);
  if (i1 > i0 && static_cast<float>(i1) == xb) --i1;
  lo = std::min(lo, i0);
  hi = std::max(hi, i1 + 1);
  Mark(bits, i0, i1 + 1);
  if (i0 == i1) {
    const float mid = (xa + xb) / 2 - static_cast<float>(i0);
    cells[i0] += dy * (1 - mid);
    cells[i0 + 1] += dy * mid;
    return;
  }
  const float slope = dy / (xb - xa);
  float edge = static_cast<float>(i0 + 1);
  float part = (edge - xa) * slope, mid = (xa + edge) / 2 - static_cast<float>(i0);
  cells[i0] += part * (1 - mid);
  cells[i0 + 1] += part * mid;
  for (int i = i0 + 1; i < i1; ++i) {
    cells[i] += slope * 0.5f;
    cells[i + 1] += slope * 0.5f;
  }
  part = (xb - static_cast<float>(i1)) * slope;
  mid = (xb - static_cast<float>(i1)) / 2;
  cells[i1] += part * (1 - mid);
  cells[i1 + 1] += part * mid;
}

inline std::uint32_t Coverage(float sum, bool evenOdd) {
  float c = std::fabs(sum);
  if (evenOdd) {
    c -= 2 * std::floor(c / 2);
    if (c > 1) c = 2 - c;
  } else if (c > 1) {
    c = 1;
  }
  return static_cast<std::uint32_t>(c * 255 + 0.5f);
}

// Paints pixels [from, to) of row `y` with `brush` at coverage `k`.
inline void PaintRun(const Brush& brush, std::uint32_t k, int from, int to, int y, std::uint32_t* dst) {
  if (k == 0) return;
  // A gradient along y only has one colour in a row.
  const bool oneColour = !brush.gradient || (!brush.radial && brush.ax * brush.gdx == 0);
  if (!oneColour || to - from == 1) {
    for (int x = from; x < to; ++x) dst[x] = Over(brush.At(x, y), k, dst[x]);
    return;
  }
  // One colour: the blitter's row loops, four pixels at a time (the same sums as Over).
  const std::uint32_t src = Scaled(brush.gradient ? brush.At(from, y) : brush.colour, k);
  if ((src >> 24) == 255) {
    blit::loops::FillRow(dst + from, to - from, src);
  } else {
    blit::loops::FillOverRow(dst + from, to - from, src);
  }
}

// Fills the area inside `s.edges` with `brush` into the window.
void FillEdges(Scratch& s, bool evenOdd, const Brush& brush, int w, int h, std::uint32_t* out, int stride) {
  if (s.edges.empty()) return;
  float top = 1e30f, bottom = -1e30f;
  for (const Edge& e : s.edges) {
    top = std::min(top, std::min(e.y0, e.y1));
    bottom = std::max(bottom, std::max(e.y0, e.y1));
  }
  const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
  const int endRow = std::min(h, static_cast<int>(std::ceil(bottom)));
  const std::size_t cellsPerRow = static_cast<std::size_t>(w) + 2;
  const std::size_t wordsPerRow = (cellsPerRow + 63) / 64;
  if (s.cover.size() < cellsPerRow * kStripRows) s.cover.assign(cellsPerRow * kStripRows, 0.0f);
  if (s.touched.size() < wordsPerRow * kStripRows) s.touched.assign(wordsPerRow * kStripRows, 0);
  s.rowMin.resize(kStripRows);
  s.rowMax.resize(kStripRows);
  for (int strip = firstRow; strip < endRow; strip += kStripRows) {
    const int rows = std::min(kStripRows, endRow - strip);
    std::fill(s.rowMin.begin(), s.rowMin.end(), INT_MAX);
    std::fill(s.rowMax.begin(), s.rowMax.end(), -1);
    const float stripTop = static_cast<float>(strip), stripBottom = static_cast<float>(strip + rows);
    for (const Edge& e : s.edges) {
      float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1, sign = 1;
      if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        sign = -1;
      }
      const float ya = std::max(y0, stripTop), yb = std::min(y1, stripBottom);
      if (ya >= yb) continue;
      const float dxdy = (x1 - x0) / (y1 - y0);
      for (int row = static_cast<int>(ya); static_cast<float>(row) < yb; ++row) {
        const float rt = std::max(ya, static_cast<float>(row)), rb = std::min(yb, static_cast<float>(row + 1));
        if (rb <= rt) continue;
        const int r = row - strip;
        float* cells = s.cover.data() + static_cast<std::size_t>(r) * cellsPerRow;
        Piece(cells, s.touched.data() + static_cast<std::size_t>(r) * wordsPerRow, w, x0 + (rt - y0) * dxdy,
              x0 + (rb - y0) * dxdy, (rb - rt) * sign, s.rowMin[static_cast<std::size_t>(r)],
              s.rowMax[static_cast<std::size_t>(r)]);
        if (s.rowMax[static_cast<std::size_t>(r)] < s.rowMin[static_cast<std::size_t>(r)])
          s.rowMax[static_cast<std::size_t>(r)] = s.rowMin[static_cast<std::size_t>(r)];
      }
    }
    for (int r = 0; r < rows; ++r) {
      const int lo = s.rowMin[static_cast<std::size_t>(r)];
      if (lo == INT_MAX) continue;
      const int hi = std::min(s.rowMax[static_cast<std::size_t>(r)], w + 1);
      const int y = strip + r;
      float* cells = s.cover.data() + static_cast<std::size_t>(r) * cellsPerRow;
      std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * stride;
      std::uint64_t* bits = s.touched.data() + static_cast<std::size_t>(r) * wordsPerRow;
      // The coverage only changes at the cells an edge touched: between
      // them, and past the last, it is painted as a run.
      float sum = 0;
      int runStart = w;
      std::uint32_t k = 0;
      for (int word = lo >> 6; word <= (hi >> 6); ++word) {
        std::uint64_t set = bits[word];
        bits[word] = 0;
        while (set) {
          const int x = word * 64 + std::countr_zero(set);
          set &= set - 1;
          if (runStart < x && runStart < w) PaintRun(brush, k, runStart, std::min(x, w), y, dst);
          sum += cells[x];
          cells[x] = 0;
          k = Coverage(sum, evenOdd);
          runStart = x;
        }
      }
      if (runStart < w) PaintRun(brush, k, runStart, w, y, dst);
    }
  }
}

}  // namespace

bool RasterisePicture(const SvgPicture& pic, int width, int height, PictureWindow win, RasterTint tint, bool silhouette,
                      std::uint32_t* out, int stride) {
  if (width < 1 || height < 1 || win.w < 1 || win.h < 1 || win.x < 0 || win.y < 0 || win.x + win.w > width ||
      win.y + win.h > height || stride < win.w || !out || !(pic.boxW > 0) || !(pic.boxH > 0))
    return false;
  Scratch& s = ThreadScratch();
  const float sx = static_cast<float>(width) / pic.boxW, sy = static_cast<float>(height) / pic.boxH;
  const Mapping map{sx, sy, -pic.boxX * sx - static_cast<float>(win.x), -pic.boxY * sy - static_cast<float>(win.y)};
  const float tol = kTolerance / std::max(sx, sy);
  // Shapes wholly outside the window are skipped; outlines reach half their width beyond the outline.
  const float left = pic.boxX + static_cast<float>(win.x) / sx,
              right = pic.boxX + static_cast<float>(win.x + win.w) / sx;
  const float upper = pic.boxY + static_cast<float>(win.y) / sy,
              lower = pic.boxY + static_cast<float>(win.y + win.h) / sy;
  Brush brush;
  for (const SvgShape& shape : pic.shapes) {
    const bool stroked = shape.stroke.kind != SvgPaint::Kind::kNone && shape.strokeWidth > 0;
    const float reach = stroked ? shape.strokeWidth * std::max(1.0f, shape.miterLimit) : 0;
    if (shape.minX - reach > right || shape.maxX + reach < left || shape.minY - reach > lower ||
        shape.maxY + reach < upper)
      continue;
    bool flattened = false;
    if (MakeBrush(shape.fill, shape, pic, sx, sy, win, tint, silhouette, s.lut, brush)) {
      Flatten(pic, shape, tol, s);
      flattened = true;
      s.edges.clear();
      for (std::size_t i = 0; i + 1 < s.subStart.size(); ++i)
        AddPolygon(s.flat.data() + s.subStart[i], s.subStart[i + 1] - s.subStart[i], map, s.edges);
      FillEdges(s, shape.fillRule == SvgFillRule::kEvenOdd, brush, win.w, win.h, out, stride);
    }
    if (stroked && MakeBrush(shape.stroke, shape, pic, sx, sy, win, tint, silhouette, s.lut, brush)) {
      if (!flattened) Flatten(pic, shape, tol, s);
      s.edges.clear();
      StrokeShape(shape, tol, map, s);
      FillEdges(s, false, brush, win.w, win.h, out, stride);
    }
  }
  return true;
}

}  // namespace engine
