/*
 * Turns SVG text into flat lists of verbs and points, with the transforms already applied, plus a
 * list of shapes that index into them. ParseSvgPicture hands the text to Reader, which walks the
 * tags one by one, keeps a stack of inherited styles and sends each drawn shape through a Builder.
 * Gradients are collected on the way and matched to the paints that name them only after the root
 * has closed, so they may be defined after their use. An element it does not know or a value it
 * cannot read ends the reading with a reason, and the caller gets an empty picture.
 */
#include "engine/render/svg_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// An affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  SvgPoint Apply(SvgPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This map applied after `inner`.
  Affine Then(const Affine& inner) const {
    // The order matters: scale(2).Then(translate 10) gives e = 20, so x = 1 moves to 11 first and
    // is then doubled to 22.
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,     a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
  }
  // The square root of the area factor, used as the one length factor for strokes. An even scale
  // by 3 gives 3, a rotation 1, and scale(4, 1) gives 2, the geometric mean of the two directions.
  float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

// What an element paints with before gradients are looked up.
struct PaintRef {
  SvgPaint::Kind kind = SvgPaint::Kind::kNone;
  std::uint8_t r = 0, g = 0, b = 0;
  std::string gradient;  // the id of url(#id)
};

// The presentation attributes an element passes on to its children.
struct Style {
  PaintRef fill{SvgPaint::Kind::kColour};
  PaintRef stroke;
  float fillOpacity = 1, strokeOpacity = 1, opacity = 1;
  float strokeWidth = 1, miterLimit = 4, dashOffset = 0;
  SvgJoin join = SvgJoin::kMiter;
  SvgCap cap = SvgCap::kButt;
  SvgFillRule fillRule = SvgFillRule::kNonZero;
  std::vector<float> dashes;
  // Maps the element's own units to those of the picture's box; the transforms of its parents are
  // already multiplied in.
  Affine transform;
};

struct Gradient {
  std::string id;
  SvgPaint paint;  // kind, geometry and stops
};

// Both views point into the SVG text, so they are good only while that text lives.
struct Attribute {
  std::string_view name, value;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads numbers one after another from a list such as "1,2 -3.5e2".
class Numbers {
 public:
  explicit Numbers(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}
  void SkipSeparators() {
    while (p_ < end_ && (IsSpace(*p_) || *p_ == ',')) ++p_;
  }
  // On failure the position stays at the start of the bad text. Callers therefore read until Next
  // fails and then ask AtEnd: true means the list was used up, false that something other than a
  // number stands there. No separator is needed where a number cannot go on: "10-5" gives 10 and
  // -5.
  bool Next(float& v) {
    SkipSeparators();
    if (p_ >= end_) return false;
    const char* from = p_;
    if (*from == '+') ++from;  // from_chars takes no leading plus
    const auto [next, ec] = std::from_chars(from, end_, v);
    // from_chars also accepts "inf" and "nan", which would spoil the bounds and later sums.
    if (ec != std::errc() || !std::isfinite(v)) return false;
    p_ = next;
    return true;
  }
  // An arc flag: a single 0 or 1, which may stand right before the next number.
  bool Flag(bool& v) {
    SkipSeparators();
    if (p_ >= end_ || (*p_ != '0' && *p_ != '1')) return false;
    // Takes exactly one character: in "0110" two flags take 0 and 1 and leave 10, where Next would
    // have read 110.
    v = *p_++ == '1';
    return true;
  }
  bool AtEnd() {
    SkipSeparators();
    return p_ >= end_;
  }
  char Peek() const { return p_ < end_ ? *p_ : '\0'; }
  void Skip() { ++p_; }

 private:
  const char* p_;
  const char* end_;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A plain number, or one with "px"; false for any other unit.
bool Length(std::string_view s, float& v) {
  s = Trim(s);
  if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
  Numbers n(s);
  // AtEnd refuses anything after the number, so "12px" gives 12 while "12mm" and "50%" fail. v may
  // already be written by then; callers give up on false.
  return n.Next(v) && n.AtEnd();
}

// A number or a percentage, as a fraction when it is one.
bool Fraction(std::string_view s, float& v) {
  s = Trim(s);
  const bool percent = !s.empty() && s.back() == '%';
  if (percent) s.remove_suffix(1);
  Numbers n(s);
  if (!n.Next(v) || !n.AtEnd()) return false;
  if (percent) v /= 100;
  return true;
}

// One of a few words: `out` takes the value of the one `s` is; false for any other.
template <typename Value>
bool Keyword(std::string_view s, std::initializer_list<std::pair<std::string_view, Value>> words, Value& out) {
  for (const auto& [word, value] : words)
    if (Trim(s) == word) {
      out = value;
      return true;
    }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes "#rrggbb", "#rgb" or one of a few lower-case names. r, g and b are written only on
// success, so a failed read leaves no half colour.
bool Colour(std::string_view s, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  s = Trim(s);
  if (s.size() == 7 && s[0] == '#') {
    int v[6];
    for (int i = 0; i < 6; ++i)
      if ((v[i] = HexDigit(s[static_cast<std::size_t>(i) + 1])) < 0) return false;
    r = static_cast<std::uint8_t>(v[0] * 16 + v[1]);
    g = static_cast<std::uint8_t>(v[2] * 16 + v[3]);
    b = static_cast<std::uint8_t>(v[4] * 16 + v[5]);
    return true;
  }
  if (s.size() == 4 && s[0] == '#') {
    int v[3];
    for (int i = 0; i < 3; ++i)
      if ((v[i] = HexDigit(s[static_cast<std::size_t>(i) + 1])) < 0) return false;
    // One digit stands for two of the same: d * 16 + d = d * 17, so "#f80" is 255, 136, 0.
    r = static_cast<std::uint8_t>(v[0] * 17);
    g = static_cast<std::uint8_t>(v[1] * 17);
    b = static_cast<std::uint8_t>(v[2] * 17);
    return true;
  }
  struct Named {
    const char* name;
    std::uint8_t r, g, b;
  };
  static constexpr Named kNamed[] = {{"black", 0, 0, 0},      {"white", 255, 255, 255}, {"red", 255, 0, 0},
                                     {"green", 0, 128, 0},    {"blue", 0, 0, 255},      {"yellow", 255, 255, 0},
                                     {"gray", 128, 128, 128}, {"grey", 128, 128, 128}};
  for (const Named& n : kNamed)
    if (s == n.name) {
      r = n.r;
      g = n.g;
      b = n.b;
      return true;
    }
  return false;
}

// Reads a fill or stroke value. `out` is replaced as a whole, so a gradient id inherited from the
// parent does not outlive a new colour, and it is untouched on failure.
bool Paint(std::string_view s, PaintRef& out) {
  s = Trim(s);
  if (s == "none") {
    out = PaintRef{};
    return true;
  }
  if (s.size() > 6 && s.substr(0, 5) == "url(#" && s.back() == ')') {
    out = PaintRef{SvgPaint::Kind::kLinear};  // linear or radial, settled when the id is looked up
    // "url(#a)" has 7 characters: 5 are cut before the id and 1 after it, leaving "a". Whether
    // such a gradient exists is only checked in Resolve.
    out.gradient = std::string(s.substr(5, s.size() - 6));
    return true;
  }
  PaintRef p{SvgPaint::Kind::kColour};
  if (!Colour(s, p.r, p.g, p.b)) return false;
  out = p;
  return true;
}

bool Transform(std::string_view s, Affine& out) {
  Affine t;
  s = Trim(s);
  while (!s.empty()) {
    const std::size_t open = s.find('(');
    const std::size_t close = s.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;
    const std::string_view name = Trim(s.substr(0, open));
    Numbers n(s.substr(open + 1, close - open - 1));
    float v[6];
    int count = 0;
    while (count < 6 && n.Next(v[count])) ++count;
    // Something is left over when there are more than six numbers or one cannot be read.
    if (!n.AtEnd()) return false;
    Affine m;
    if (name == "matrix" && count == 6) {
      m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (count == 1 || count == 2)) {
      m.e = v[0];
      m.f = count == 2 ? v[1] : 0;
    } else if (name == "scale" && (count == 1 || count == 2)) {
      m.a = v[0];
      m.d = count == 2 ? v[1] : v[0];
    } else if (name == "rotate" && (count == 1 || count == 3)) {
      const float rad = v[0] * kPi / 180, co = std::cos(rad), si = std::sin(rad);
      m = {co, si, -si, co, 0, 0};
      if (count == 3) {
        const Affine to{1, 0, 0, 1, v[1], v[2]}, back{1, 0, 0, 1, -v[1], -v[2]};
        // The centre is moved to the origin, the turn made there, and the centre moved back:
        // rotate(90 10 0) takes (20, 0) to (10, 0), then (0, 10), then (10, 10).
        m = to.Then(m.Then(back));
      }
    } else if (name == "skewX" && count == 1) {
      m.c = std::tan(v[0] * kPi / 180);
    } else if (name == "skewY" && count == 1) {
      m.b = std::tan(v[0] * kPi / 180);
    } else {
      return false;
    }
    // The function written last acts first on a point: "translate(10 0) scale(2)" takes x = 1 to 2
    // and then to 12.
    t = t.Then(m);
    s = Trim(s.substr(close + 1));
    if (!s.empty() && s.front() == ',') s = Trim(s.substr(1));
  }
  out = t;
  return true;
}

// Builds the outlines of one picture, tracking bounds and limits.
class Builder {
 public:
  // Keeps references, so the picture and the transform must outlive the Builder. Shape makes a new
  // one for each shape, which also starts the bounds afresh.
  Builder(SvgPicture& pic, const Affine& t) : pic_(pic), t_(t) {}

  bool Move(SvgPoint p) { return Add(SvgVerb::kMove, &p, 1); }
  bool Line(SvgPoint p) { return Add(SvgVerb::kLine, &p, 1); }
  bool Cubic(SvgPoint c1, SvgPoint c2, SvgPoint p) {
    const SvgPoint pts[3] = {c1, c2, p};
    return Add(SvgVerb::kCubic, pts, 3);
  }
  bool Close() {
    if (pic_.verbs.size() >= SvgPicture::kMaxPoints) return false;
    pic_.verbs.push_back(SvgVerb::kClose);
    return true;
  }
  // An arc of the ellipse from `from` to `to`, as cubics.
  bool Arc(SvgPoint from, float rx, float ry, float angle, bool large, bool sweep, SvgPoint to);

  // True when no more points fit in the picture.
  bool Full() const {
    // Asks for room for a cubic, the largest step, so it may be true while a single point would
    // still fit. It only chooses an error text; Add makes the exact test.
    return pic_.points.size() + 3 > SvgPicture::kMaxPoints || pic_.verbs.size() >= SvgPicture::kMaxPoints;
  }

  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;

 private:
  bool Add(SvgVerb v, const SvgPoint* pts, int n) {
    // Both limits are tested before anything is pushed, so a refused step leaves verbs and points
    // in agreement.
    if (pic_.points.size() + static_cast<std::size_t>(n) > SvgPicture::kMaxPoints ||
        pic_.verbs.size() >= SvgPicture::kMaxPoints)
      return false;
    pic_.verbs.push_back(v);
    for (int i = 0; i < n; ++i) {
      // Control points count towards the bounds too. A cubic stays within the hull of its four
      // points, so the box holds the curve but may be larger than it. The stroke's width is not
      // included.
      const SvgPoint q = t_.Apply(pts[i]);
      minX = std::min(minX, q.x);
      minY = std::min(minY, q.y);
      maxX = std::max(maxX, q.x);
      maxY = std::max(maxY, q.y);
      pic_.points.push_back(q);
    }
    return true;
  }

  SvgPicture& pic_;
  const Affine& t_;
};

// Finds the ellipse's centre from the two end points, then the start angle and the turn, and
// splits the turn into pieces of about a quarter at most, each drawn as one cubic. `from` must be
// the point last added, since no Move is made here.
bool Builder::Arc(SvgPoint from, float rx, float ry, float angle, bool large, bool sweep, SvgPoint to) {
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // With equal ends the ellipse's place is undefined, so nothing is drawn. A zero radius gives a
  // straight line, which also avoids dividing by zero below.
  if (from.x == to.x && from.y == to.y) return true;
  if (rx == 0 || ry == 0) return Line(to);
  const float phi = angle * kPi / 180, co = std::cos(phi), si = std::sin(phi);
  const float hx = (from.x - to.x) / 2, hy = (from.y - to.y) / 2;
  const float x1 = co * hx + si * hy, y1 = -si * hx + co * hy;
  // Above 1 the radii are too small to reach both ends, so both grow by one factor until they just
  // do. From (0, 0) to (10, 0) with radii 2: lambda = 25 / 4 = 6.25, k = 2.5, radii 5.
  const float lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (lambda > 1) {
    const float k = std::sqrt(lambda);
    rx *= k;
    ry *= k;
  }
  const float num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const float den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // Rounding can bring num slightly below zero when the radii have just been enlarged; the max
  // keeps the square root real.
  float coef = den > 0 ? std::sqrt(std::max(0.0f, num / den)) : 0;
  // Two ellipses of this size and angle pass through both ends; the flags choose between their
  // centres.
  if (large == sweep) coef = -coef;
  const float cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
  const float cx = co * cx1 - si * cy1 + (from.x + to.x) / 2, cy = si * cx1 + co * cy1 + (from.y + to.y) / 2;
  // The ellipse is treated as a stretched and turned unit circle: u points from its centre to the
  // start, v to the end.
  const float ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry, vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
  const float theta = std::atan2(uy, ux);
  float delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  // atan2 gives the shorter way round. Where that goes against `sweep` the other way is taken: -90
  // degrees becomes 270 when sweep is set.
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;
  // The small amount taken off keeps rounding from adding a piece: a half circle gives 2, not 3. A
  // tiny turn still gets one piece, so the next line never divides by zero.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-4f)));
  const float step = delta / static_cast<float>(segments);
  // The length of the control arms for a piece of a unit circle; for a quarter turn it is about
  // 0.5523, the same as kKappa in Shape.
  const float k = 4.0f / 3.0f * std::tan(step / 4);
  auto map = [&](float ex, float ey) {
    return SvgPoint{cx + rx * ex * co - ry * ey * si, cy + rx * ex * si + ry * ey * co};
  };
  float a0 = theta;
  for (int i = 0; i < segments; ++i) {
    const float a1 = a0 + step;
    const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    // The last piece ends exactly on `to`, so rounding in the angles leaves no gap before the next
    // command.
    const SvgPoint end = i + 1 == segments ? to : map(c1, s1);
    if (!Cubic(map(c0 - k * s0, s0 + k * c0), map(c1 + k * s1, s1 - k * c1), end)) return false;
    a0 = a1;
  }
  return true;
}

// Path data ("M 1 2 L ..."), every command absolute or relative.
bool PathData(std::string_view d, Builder& b, std::string* error) {
  Numbers n(d);
  // cur is the current point and start the beginning of the subpath. lastCtrl counts only when
  // prev shows that the command before was a curve of the same family.
  SvgPoint cur, start, lastCtrl;
  char cmd = 0, prev = 0;
  bool any = false;
  while (!n.AtEnd()) {
    const char c = n.Peek();
    // A number where a command could stand repeats the last command, so "L 1 2 3 4" draws two
    // lines.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      cmd = c;
      n.Skip();
    } else if (cmd == 0) {
      *error = "path data does not start with a command";
      return false;
    }
    const bool rel = cmd >= 'a';
    // Relative coordinates count from where the command began, for all of its points, so this is
    // fixed before cur moves.
    const float ox = rel ? cur.x : 0, oy = rel ? cur.y : 0;
    float v[7];
    auto read = [&](int count) {
      for (int i = 0; i < count; ++i)
        if (!n.Next(v[i])) return false;
      return true;
    };
    bool ok = true;
    const char up = static_cast<char>(rel ? cmd - 32 : cmd);
    if (up != 'M' && up != 'Z' && !any) {
      *error = "path data draws before its first move";
      return false;
    }
    switch (up) {
      case 'M':
        if (!(ok = read(2))) break;
        cur = start = {ox + v[0], oy + v[1]};
        ok = b.Move(cur);
        any = true;
        cmd = rel ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        if (!(ok = read(2))) break;
        cur = {ox + v[0], oy + v[1]};
        ok = b.Line(cur);
        break;
      case 'H':
        if (!(ok = read(1))) break;
        cur.x = ox + v[0];
        ok = b.Line(cur);
        break;
      case 'V':
        if (!(ok = read(1))) break;
        cur.y = oy + v[0];
        ok = b.Line(cur);
        break;
      case 'C': {
        if (!(ok = read(6))) break;
        const SvgPoint c1{ox + v[0], oy + v[1]}, c2{ox + v[2], oy + v[3]};
        cur = {ox + v[4], oy + v[5]};
        ok = b.Cubic(c1, c2, cur);
        lastCtrl = c2;
        break;
      }
      case 'S': {
        if (!(ok = read(4))) break;
        const char p = static_cast<char>(prev >= 'a' ? prev - 32 : prev);
        // The first control point mirrors the previous one about cur, which makes the join smooth:
        // cur (10, 0) and lastCtrl (8, 3) give (12, -3). After a command other than C or S it is
        // cur itself.
        const SvgPoint c1 = (p == 'C' || p == 'S') ? SvgPoint{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
        const SvgPoint c2{ox + v[0], oy + v[1]};
        cur = {ox + v[2], oy + v[3]};
        ok = b.Cubic(c1, c2, cur);
        lastCtrl = c2;
        break;
      }
      case 'Q':
      case 'T': {
        SvgPoint q;
        if (up == 'Q') {
          if (!(ok = read(4))) break;
          q = {ox + v[0], oy + v[1]};
        } else {
          if (!(ok = read(2))) break;
          const char p = static_cast<char>(prev >= 'a' ? prev - 32 : prev);
          q = (p == 'Q' || p == 'T') ? SvgPoint{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
        }
        const SvgPoint end = up == 'Q' ? SvgPoint{ox + v[2], oy + v[3]} : SvgPoint{ox + v[0], oy + v[1]};
        // A quadratic is stored as the cubic of the same shape, with control points two thirds of
        // the way from each end to q. With cur.x = 0, q.x = 3 and end.x = 6 they lie at 2 and 4.
        ok = b.Cubic({cur.x + 2.0f / 3 * (q.x - cur.x), cur.y + 2.0f / 3 * (q.y - cur.y)},
                     {end.x + 2.0f / 3 * (q.x - end.x), end.y + 2.0f / 3 * (q.y - end.y)}, end);
        cur = end;
        // A following T mirrors q itself, not the control points of the cubic made from it.
        lastCtrl = q;
        break;
      }
      case 'A': {
        bool large = false, sweep = false;
        if (!(ok = n.Next(v[0]) && n.Next(v[1]) && n.Next(v[2]) && n.Flag(large) && n.Flag(sweep) && n.Next(v[3]) &&
                   n.Next(v[4])))
          break;
        const SvgPoint to{ox + v[3], oy + v[4]};
        ok = b.Arc(cur, v[0], v[1], v[2], large, sweep, to);
        cur = to;
        break;
      }
      case 'Z':
        ok = b.Close();
        // A relative command after Z counts from the start of the closed subpath.
        cur = start;
        break;
      default:
        *error = std::string("path command '") + cmd + "' is not understood";
        return false;
    }
    if (!ok) {
      // Bad numbers and a lack of room both arrive here as a false ok; Full tells them apart.
      if (error->empty())
        *error = b.Full() ? "more than " + std::to_string(SvgPicture::kMaxPoints) + " points"
                          : std::string("path command '") + cmd + "' has bad or too many numbers";
      return false;
    }
    prev = cmd;
  }
  return true;
}

// Reads the attributes of a tag's text (after its name) into `out`.
bool Attributes(std::string_view s, std::vector<Attribute>& out, std::string* error) {
  out.clear();
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size()) return true;
    const std::size_t nameAt = i;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '=') ++i;
    const std::string_view name = s.substr(nameAt, i - nameAt);
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size() || s[i] != '=') {
      *error = "attribute '" + std::string(name) + "' has no value";
      return false;
    }
    ++i;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
      *error = "attribute '" + std::string(name) + "' has no quoted value";
      return false;
    }
    const char quote = s[i++];
    // The value ends at the kind of quote that opened it, so the other kind may stand inside.
    const std::size_t end = s.find(quote, i);
    if (end == std::string_view::npos) {
      *error = "attribute '" + std::string(name) + "' is not closed";
      return false;
    }
    out.push_back({name, s.substr(i, end - i)});
    i = end + 1;
  }
}

// Walks the tags and keeps track of what is open. styles_ and open_ grow and shrink together, one
// entry for each element entered, so the back of styles_ is what a child starts from. The picture
// is filled as the reading goes on, so after a failure it holds only a part.
class Reader {
 public:
  Reader(SvgPicture& pic, std::string* error) : pic_(pic), error_(error) {}
  bool Read(std::string_view text);

 private:
  bool Fail(std::string why) {
    *error_ = std::move(why);
    return false;
  }
  bool Element(std::string_view name, const std::vector<Attribute>& attrs, bool selfClosing);
  bool StyleAttribute(const Attribute& a, Style& st);
  bool Shape(std::string_view name, const std::vector<Attribute>& attrs, const Style& st);
  bool Resolve();

  SvgPicture& pic_;
  std::string* error_;
  std::vector<Style> styles_;
  std::vector<std::string_view> open_;  // names of the elements entered
  int defs_ = 0;                        // depth inside <defs>
  bool root_ = false;
  std::vector<Gradient> gradients_;
  // Points into gradients_. It stays good while set because a gradient inside a gradient is
  // refused, so the vector does not grow meanwhile; a push_back during that time could leave it
  // dangling.
  Gradient* gradient_ = nullptr;  // the gradient whose stops are being read
  // A paint that names a gradient, noted by the shape's index rather than a pointer because the
  // list is still growing.
  struct Pending {
    std::size_t shape;
    bool stroke;
    std::string id;
  };
  std::vector<Pending> pending_;
};

// Applies one presentation attribute to `st`, over the inherited value. A name it does not know
// fails the whole picture instead of being skipped.
bool Reader::StyleAttribute(const Attribute& a, Style& st) {
  const std::string_view n = a.name, v = a.value;
  bool ok = true;
  if (n == "fill") {
    ok = Paint(v, st.fill);
  } else if (n == "stroke") {
    ok = Paint(v, st.stroke);
  } else if (n == "fill-opacity") {
    ok = Fraction(v, st.fillOpacity);
  } else if (n == "stroke-opacity") {
    ok = Fraction(v, st.strokeOpacity);
  } else if (n == "opacity") {
    ok = Fraction(v, st.opacity);
  } else if (n == "stroke-width") {
    ok = Length(v, st.strokeWidth) && st.strokeWidth >= 0;
  } else if (n == "stroke-miterlimit") {
    ok = Length(v, st.miterLimit) && st.miterLimit >= 1;
  } else if (n == "stroke-dashoffset") {
    ok = Length(v, st.dashOffset);
  } else if (n == "stroke-linejoin") {
    ok = Keyword(v, {{"miter", SvgJoin::kMiter}, {"round", SvgJoin::kRound}, {"bevel", SvgJoin::kBevel}}, st.join);
  } else if (n == "stroke-linecap") {
    ok = Keyword(v, {{"butt", SvgCap::kButt}, {"round", SvgCap::kRound}, {"square", SvgCap::kSquare}}, st.cap);
  } else if (n == "fill-rule") {
    ok = Keyword(v, {{"nonzero", SvgFillRule::kNonZero}, {"evenodd", SvgFillRule::kEvenOdd}}, st.fillRule);
  } else if (n == "stroke-dasharray") {
    st.dashes.clear();
    if (Trim(v) != "none") {
      Numbers nums(v);
      float d;
      float sum = 0;
      while (nums.Next(d)) {
        if (d < 0 || st.dashes.size() >= 64)
          return Fail("stroke-dasharray \"" + std::string(v) + "\" is not understood");
        st.dashes.push_back(d);
        sum += d;
      }
      ok = nums.AtEnd();
      if (st.dashes.size() % 2) st.dashes.insert(st.dashes.end(), st.dashes.begin(), st.dashes.end());
      // A pattern made only of zeros has no length to repeat, so it is treated like "none".
      if (sum <= 0) st.dashes.clear();
    }
  } else if (n == "transform") {
    Affine t;
    ok = Transform(v, t);
    // The element's own transform acts on a point first, the inherited one after it.
    st.transform = st.transform.Then(t);
  } else {
    return Fail("attribute '" + std::string(n) + "' is not understood");
  }
  if (!ok) return Fail(std::string(n) + "=\"" + std::string(v) + "\" is not understood");
  return true;
}

// Reads the geometry, adds its outline to the picture's verbs and points and records the range as
// one SvgShape. True does not mean that a shape was added: one that draws nothing, such as a rect
// without width, is passed over.
bool Reader::Shape(std::string_view name, const std::vector<Attribute>& attrs, const Style& st) {
  if (pic_.shapes.size() >= SvgPicture::kMaxShapes)
    return Fail("more than " + std::to_string(SvgPicture::kMaxShapes) + " shapes");
  // rx and ry start at -1 for "not given", because 0 has a meaning of its own: square corners.
  float x = 0, y = 0, w = 0, h = 0, rx = -1, ry = -1, cx = 0, cy = 0, r = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string_view d, points;
  // Numbers are read by name alone, whatever the shape. Style attributes match none of these
  // names; Element has already applied them to `st`.
  for (const Attribute& a : attrs) {
    float* num = nullptr;
    if (a.name == "x")
      num = &x;
    else if (a.name == "y")
      num = &y;
    else if (a.name == "width")
      num = &w;
    else if (a.name == "height")
      num = &h;
    else if (a.name == "rx")
      num = &rx;
    else if (a.name == "ry")
      num = &ry;
    else if (a.name == "cx")
      num = &cx;
    else if (a.name == "cy")
      num = &cy;
    else if (a.name == "r")
      num = &r;
    else if (a.name == "x1")
      num = &x1;
    else if (a.name == "y1")
      num = &y1;
    else if (a.name == "x2")
      num = &x2;
    else if (a.name == "y2")
      num = &y2;
    else if (a.name == "d" && name == "path")
      d = a.value;
    else if (a.name == "points" && (name == "polygon" || name == "polyline"))
      points = a.value;
    if (num && !Length(a.value, *num))
      return Fail(std::string(a.name) + "=\"" + std::string(a.value) + "\" is not a length");
  }
  SvgShape shape;
  shape.firstVerb = static_cast<std::uint32_t>(pic_.verbs.size());
  shape.firstPoint = static_cast<std::uint32_t>(pic_.points.size());
  Builder b(pic_, st.transform);
  bool ok = true;
  // Ellipse quadrants as cubics: the control points lie kappa of the radius along the tangents.
  constexpr float kKappa = 0.5522847498f;
  // Starts at the rightmost point and goes round in four quarters. The chain of && stops at the
  // first step that finds no room.
  auto ellipse = [&](float ex, float ey, float erx, float ery) {
    const float kx = erx * kKappa, ky = ery * kKappa;
    return b.Move({ex + erx, ey}) && b.Cubic({ex + erx, ey + ky}, {ex + kx, ey + ery}, {ex, ey + ery}) &&
           b.Cubic({ex - kx, ey + ery}, {ex - erx, ey + ky}, {ex - erx, ey}) &&
           b.Cubic({ex - erx, ey - ky}, {ex - kx, ey - ery}, {ex, ey - ery}) &&
           b.Cubic({ex + kx, ey - ery}, {ex + erx, ey - ky}, {ex + erx, ey}) && b.Close();
  };
  if (name == "path") {
    ok = PathData(d, b, error_);
    if (!ok && error_->empty()) *error_ = "a path has too many points";
    if (!ok) return false;
  } else if (name == "rect") {
    if (w <= 0 || h <= 0) return true;  // draws nothing
    if (rx < 0 && ry < 0)
      rx = ry = 0;
    else if (rx < 0)
      rx = ry;
    else if (ry < 0)
      ry = rx;
    // A radius is at most half its side, so opposite corners may meet but not cross: width 10,
    // height 4 and rx = 3 alone give rx = 3, ry = 2.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx <= 0 || ry <= 0) {
      ok = b.Move({x, y}) && b.Line({x + w, y}) && b.Line({x + w, y + h}) && b.Line({x, y + h}) && b.Close();
    } else {
      const float kx = rx * kKappa, ky = ry * kKappa;
      ok = b.Move({x + rx, y}) && b.Line({x + w - rx, y}) &&
           b.Cubic({x + w - rx + kx, y}, {x + w, y + ry - ky}, {x + w, y + ry}) && b.Line({x + w, y + h - ry}) &&
           b.Cubic({x + w, y + h - ry + ky}, {x + w - rx + kx, y + h}, {x + w - rx, y + h}) &&
           b.Line({x + rx, y + h}) && b.Cubic({x + rx - kx, y + h}, {x, y + h - ry + ky}, {x, y + h - ry}) &&
           b.Line({x, y + ry}) && b.Cubic({x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y}) && b.Close();
    }
  } else if (name == "circle") {
    if (r <= 0) return true;
    ok = ellipse(cx, cy, r, r);
  } else if (name == "ellipse") {
    if (rx < 0 && ry >= 0) rx = ry;
    if (ry < 0 && rx >= 0) ry = rx;
    if (rx <= 0 || ry <= 0) return true;
    ok = ellipse(cx, cy, rx, ry);
  } else if (name == "line") {
    ok = b.Move({x1, y1}) && b.Line({x2, y2});
  } else {  // polygon, polyline
    Numbers n(points);
    float px, py;
    bool first = true;
    while (ok && n.Next(px)) {
      if (!n.Next(py)) return Fail("the points of a " + std::string(name) + " come in an odd count");
      ok = first ? b.Move({px, py}) : b.Line({px, py});
      first = false;
    }
    if (!n.AtEnd()) return Fail("the points of a " + std::string(name) + " are not numbers");
    // A polyline stays open, and a list without points has nothing to close.
    if (ok && !first && name == "polygon") ok = b.Close();
  }
  if (!ok) return Fail("more than " + std::to_string(SvgPicture::kMaxPoints) + " points");
  shape.verbCount = static_cast<std::uint32_t>(pic_.verbs.size()) - shape.firstVerb;
  // An empty path or point list has added nothing, so there is no shape to record.
  if (shape.verbCount == 0) return true;
  shape.minX = b.minX;
  shape.minY = b.minY;
  shape.maxX = b.maxX;
  shape.maxY = b.maxY;
  shape.fillRule = st.fillRule;
  // The points are already transformed, so the stroke's lengths must be scaled to match: under
  // scale(2) a width of 3 is kept as 6. The miter limit is a ratio and stays as it is.
  const float scale = st.transform.Scale();
  shape.strokeWidth = st.strokeWidth * scale;
  shape.miterLimit = st.miterLimit;
  shape.join = st.join;
  shape.cap = st.cap;
  shape.dashOffset = st.dashOffset * scale;
  for (float dash : st.dashes) shape.dashes.push_back(dash * scale);
  auto paint = [&](const PaintRef& ref, float opacity, SvgPaint& out, bool stroke) {
    out.kind = ref.kind;
    out.r = ref.r;
    out.g = ref.g;
    out.b = ref.b;
    // Each opacity is clamped, then they are multiplied: 0.5 and 0.5 give 0.25.
    out.opacity = std::clamp(opacity, 0.0f, 1.0f) * std::clamp(st.opacity, 0.0f, 1.0f);
    // shapes.size() is the index this shape gets from the push_back below, so nothing may be added
    // to shapes in between.
    if (!ref.gradient.empty()) pending_.push_back({pic_.shapes.size(), stroke, ref.gradient});
  };
  paint(st.fill, st.fillOpacity, shape.fill, false);
  paint(st.stroke, st.strokeOpacity, shape.stroke, true);
  pic_.shapes.push_back(std::move(shape));
  return true;
}

// Handles one start tag. It works on a copy of the parent's style, which is pushed for the
// children only if the element stays open, so its attributes do not reach its siblings.
bool Reader::Element(std::string_view name, const std::vector<Attribute>& attrs, bool selfClosing) {
  Style st = styles_.empty() ? Style{} : styles_.back();
  const bool shape = name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
                     name == "polyline" || name == "polygon";
  if (!root_) {
    if (name != "svg") return Fail("the picture does not start with <svg>");
    root_ = true;
    float w = 0, h = 0;
    bool box = false;
    for (const Attribute& a : attrs) {
      if (a.name == "width") {
        if (!Length(a.value, w)) return Fail("width=\"" + std::string(a.value) + "\" is not a length");
      } else if (a.name == "height") {
        if (!Length(a.value, h)) return Fail("height=\"" + std::string(a.value) + "\" is not a length");
      } else if (a.name == "viewBox") {
        Numbers n(a.value);
        if (!(n.Next(pic_.boxX) && n.Next(pic_.boxY) && n.Next(pic_.boxW) && n.Next(pic_.boxH) && n.AtEnd()))
          return Fail("viewBox=\"" + std::string(a.value) + "\" is not four numbers");
        box = true;
      } else if (a.name == "xmlns" || a.name.substr(0, 6) == "xmlns:" || a.name == "version" || a.name == "id" ||
                 a.name == "preserveAspectRatio") {
        // The picture is always stretched to the size it is drawn at.
      } else if (!StyleAttribute(a, st)) {
        return false;
      }
    }
    // A viewBox wins over width and height. Without one, width 200 and height 100 give the box 0 0
    // 200 100.
    if (!box) {
      pic_.boxX = pic_.boxY = 0;
      pic_.boxW = w;
      pic_.boxH = h;
    }
    if (!(pic_.boxW > 0 && pic_.boxH > 0)) return Fail("the picture has no size");
  } else if (name == "svg") {
    return Fail("a picture inside the picture is not understood");
  } else if (name == "g" || name == "defs" || shape) {
    for (const Attribute& a : attrs) {
      if (a.name == "id") continue;
      // Geometry is left to Shape: names of up to two letters, such as d, cx or x1, and the longer
      // ones listed here.
      if (shape && (a.name.size() <= 2 || a.name == "width" || a.name == "height" || a.name == "points")) continue;
      if (!StyleAttribute(a, st)) return false;
    }
    // Inside <defs> the style attributes are still checked, but nothing is drawn.
    if (shape && defs_ == 0 && !Shape(name, attrs, st)) return false;
  } else if (name == "linearGradient" || name == "radialGradient") {
    if (gradient_) return Fail("a gradient inside a gradient");
    Gradient g;
    g.paint.kind = name == "linearGradient" ? SvgPaint::Kind::kLinear : SvgPaint::Kind::kRadial;
    float fx = -1, fy = -1;
    for (const Attribute& a : attrs) {
      float* num = nullptr;
      if (a.name == "id")
        g.id = std::string(a.value);
      else if (a.name == "x1")
        num = &g.paint.x1;
      else if (a.name == "y1")
        num = &g.paint.y1;
      else if (a.name == "x2")
        num = &g.paint.x2;
      else if (a.name == "y2")
        num = &g.paint.y2;
      else if (a.name == "cx")
        num = &g.paint.cx;
      else if (a.name == "cy")
        num = &g.paint.cy;
      else if (a.name == "r")
        num = &g.paint.r0;
      else if (a.name == "fx")
        num = &fx;
      else if (a.name == "fy")
        num = &fy;
      else if (a.name == "gradientUnits" && a.value == "objectBoundingBox")
        continue;
      else if (a.name == "spreadMethod" && a.value == "pad")
        continue;
      else
        return Fail("gradient attribute " + std::string(a.name) + "=\"" + std::string(a.value) +
                    "\" is not understood");
      if (num && !Fraction(a.value, *num))
        return Fail(std::string(a.name) + "=\"" + std::string(a.value) + "\" is not a number");
    }
    // Tested after the loop because cx may stand after fx. A focus on the centre changes nothing,
    // so it is accepted.
    if ((fx >= 0 && fx != g.paint.cx) || (fy >= 0 && fy != g.paint.cy))
      return Fail("a gradient's focus off its centre is not understood");
    gradients_.push_back(std::move(g));
    // A self-closed gradient has no end tag to reset gradient_, so the pointer is not set; the
    // gradient just has no stops.
    if (!selfClosing) gradient_ = &gradients_.back();
  } else if (name == "stop") {
    if (!gradient_) return Fail("a <stop> outside a gradient");
    if (gradient_->paint.stops.size() >= 256) return Fail("a gradient has more than 256 stops");
    SvgStop stop;
    for (const Attribute& a : attrs) {
      bool ok = true;
      if (a.name == "offset")
        ok = Fraction(a.value, stop.offset);
      else if (a.name == "stop-color")
        ok = Colour(a.value, stop.r, stop.g, stop.b);
      else if (a.name == "stop-opacity")
        ok = Fraction(a.value, stop.opacity);
      else if (a.name != "id")
        ok = false;
      if (!ok)
        return Fail("stop attribute " + std::string(a.name) + "=\"" + std::string(a.value) + "\" is not understood");
    }
    stop.offset = std::clamp(stop.offset, 0.0f, 1.0f);
    stop.opacity = std::clamp(stop.opacity, 0.0f, 1.0f);
    auto& stops = gradient_->paint.stops;
    // Offsets never go back: 0.5 followed by 0.3 is kept as 0.5 and 0.5.
    if (!stops.empty()) stop.offset = std::max(stop.offset, stops.back().offset);
    stops.push_back(stop);
  } else if (name == "title" || name == "desc") {
    // Words for people, not drawn.
  } else {
    return Fail("element <" + std::string(name) + "> is not understood");
  }
  // Read pops these again at the end tag. A self-closed element has none, so it must push nothing.
  if (!selfClosing) {
    styles_.push_back(std::move(st));
    open_.push_back(name);
    if (name == "defs") ++defs_;
  }
  return true;
}

bool Reader::Resolve() {
  for (const Pending& p : pending_) {
    const Gradient* found = nullptr;
    // The search does not stop at the first match, so the last gradient with the id wins.
    for (const Gradient& g : gradients_)
      if (g.id == p.id) found = &g;
    if (!found) return Fail("paint url(#" + p.id + ") names no gradient");
    SvgPaint& paint = p.stroke ? pic_.shapes[p.shape].stroke : pic_.shapes[p.shape].fill;
    // The copy below overwrites the shape's own opacity, so it is saved and put back.
    const float opacity = paint.opacity;
    paint = found->paint;
    paint.opacity = opacity;
    if (paint.stops.empty()) paint.kind = SvgPaint::Kind::kNone;
  }
  return true;
}

// Steps from one '<' to the next, with i as the place to go on from. Words between tags are passed
// over, which is how the content of <title> is ignored.
bool Reader::Read(std::string_view text) {
  std::vector<Attribute> attrs;
  std::size_t i = 0;
  while (true) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) break;
    const std::string_view rest = text.substr(lt);
    // Comments are tested first because they also start with "<!" and may hold a '>', which would
    // end the skip below too early.
    if (rest.substr(0, 4) == "<!--") {
      const std::size_t end = text.find("-->", lt + 4);
      if (end == std::string_view::npos) return Fail("a comment is not closed");
      i = end + 3;
      continue;
    }
    if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
      const std::size_t end = text.find('>', lt);
      if (end == std::string_view::npos) return Fail("a declaration is not closed");
      i = end + 1;
      continue;
    }
    const std::size_t gt = text.find('>', lt);
    if (gt == std::string_view::npos) return Fail("a tag is not closed");
    std::string_view tag = text.substr(lt + 1, gt - lt - 1);
    i = gt + 1;
    if (!tag.empty() && tag.front() == '/') {
      const std::string_view name = Trim(tag.substr(1));
      if (open_.empty()) return Fail("</" + std::string(name) + "> closes no open element");
      // End tags must match in strict order, which keeps open_, styles_, defs_ and gradient_ in
      // step.
      if (open_.back() != name)
        return Fail("<" + std::string(open_.back()) + "> is not closed before </" + std::string(name) + ">");
      if (name == "defs") --defs_;
      if (name == "linearGradient" || name == "radialGradient") gradient_ = nullptr;
      open_.pop_back();
      styles_.pop_back();
      if (open_.empty()) break;  // the end of the root
      continue;
    }
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    if (selfClosing) tag.remove_suffix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < tag.size() && !IsSpace(tag[nameEnd])) ++nameEnd;
    const std::string_view name = tag.substr(0, nameEnd);
    if (name.empty()) return Fail("a tag has no name");
    if (!Attributes(tag.substr(nameEnd), attrs, error_)) return false;
    // Tested before Element can push, so at most 64 elements are open at once.
    if (open_.size() >= 64) return Fail("elements nest more than 64 deep");
    if (!Element(name, attrs, selfClosing)) return false;
    if (open_.empty()) break;  // a root closed on itself
  }
  if (!root_) return Fail("the picture has no <svg> element");
  if (!open_.empty()) return Fail("<" + std::string(open_.back()) + "> is not closed");
  return Resolve();
}

}  // namespace

// On false `out` is an empty picture, never a part of one, and the reason goes to `error` when
// that is given. On success `error` is left alone.
bool ParseSvgPicture(std::string_view text, SvgPicture& out, std::string* error) {
  std::string why;
  out = SvgPicture{};
  // Reader writes its reason without a null test, so it gets `why` and not `error`, which may be
  // null.
  Reader reader(out, &why);
  if (reader.Read(text)) return true;
  out = SvgPicture{};
  if (error) *error = why.empty() ? "the picture could not be read" : why;
  return false;
}

}  // namespace engine
