// A sprite's SVG read once into a compact list of shapes, ready to be
// rasterised at any size: every outline in the picture's own units (its
// viewBox) with the element's transforms already applied, curves kept as
// cubic Béziers, each shape with its resolved paint.
//
// Only what the game's art uses is understood; anything else (an unknown
// element, attribute, colour or unit) makes the parse fail with a reason, so
// the caller can rasterise that picture another way instead of drawing it
// wrong. The reader is bounded: it never reads past the text, and gives up
// on more than kMaxPoints points or kMaxShapes shapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A point of an outline in the picture's units.
struct SvgPoint {
  float x = 0, y = 0;
};

// One step of an outline: a move starts a subpath at the next point, a line
// ends at the next point, a cubic takes the next three (two controls and the
// end), a close joins the subpath back to its start.
enum class SvgVerb : std::uint8_t { kMove, kLine, kCubic, kClose };

enum class SvgFillRule : std::uint8_t { kNonZero, kEvenOdd };
enum class SvgJoin : std::uint8_t { kMiter, kRound, kBevel };
enum class SvgCap : std::uint8_t { kButt, kRound, kSquare };

// A colour stop of a gradient: straight-alpha colour.
struct SvgStop {
  float offset = 0;
  std::uint8_t r = 0, g = 0, b = 0;
  float opacity = 1;
};

// What a shape's inside or outline is painted with. Gradient geometry is in
// fractions of the shape's bounding box (the only units the art uses).
struct SvgPaint {
  enum class Kind : std::uint8_t { kNone, kColour, kLinear, kRadial };
  Kind kind = Kind::kNone;
  std::uint8_t r = 0, g = 0, b = 0;
  float opacity = 1;                      // the fill- or stroke-opacity times the element's opacity
  float x1 = 0, y1 = 0, x2 = 1, y2 = 0;   // linear: from (x1, y1) to (x2, y2)
  float cx = 0.5f, cy = 0.5f, r0 = 0.5f;  // radial: centre and radius
  std::vector<SvgStop> stops;
};

struct SvgShape {
  // Index of the first verb and the first point in the picture's arrays.
  std::uint32_t firstVerb = 0, verbCount = 0, firstPoint = 0;
  SvgFillRule fillRule = SvgFillRule::kNonZero;
  SvgPaint fill, stroke;
  float strokeWidth = 1;  // in the picture's units, the element's scale applied
  float miterLimit = 4;
  SvgJoin join = SvgJoin::kMiter;
  SvgCap cap = SvgCap::kButt;
  std::vector<float> dashes;  // picture units; empty: a solid outline
  float dashOffset = 0;
  // The outline's bounds in picture units (gradients are laid on these).
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

struct SvgPicture {
  static constexpr std::size_t kMaxPoints = 1u << 20;
  static constexpr std::size_t kMaxShapes = 1u << 16;

  // The viewBox (or 0 0 width height).
  float boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  std::vector<SvgShape> shapes;
  std::vector<SvgVerb> verbs;
  std::vector<SvgPoint> points;
};

// Reads `text` into `out`; false and the reason in `error` when the text is
// not SVG this reader understands.
bool ParseSvgPicture(std::string_view text, SvgPicture& out, std::string* error);

}  // namespace engine
