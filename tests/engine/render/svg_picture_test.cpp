// Reading SVG art into shapes: what each element, command and attribute
// makes, and the clear refusal of what the reader does not understand.
#include "engine/render/svg_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// Builds small SVG documents in memory, parses them and checks the shapes, points, paints or
// refusal text that come out. Svg wraps a body in an XML declaration, a comment and a root
// element, so its documents also make the parser get past what precedes the root. Passing root
// replaces the default width and height altogether, which is how a root with only a viewBox is
// made. Read handles text that must parse, while the refusal tests call ParseSvgPicture directly
// because they need its false result and error. The tests share no state, and several run a table
// through one loop, so a new case is often one more row.
std::string Svg(const std::string& body, const std::string& root = "width=\"100\" height=\"50\"") {
  return "<?xml version=\"1.0\"?><!-- art --><svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + body + "</svg>";
}

// A failed parse is reported with its reason and source text, but the picture is still returned,
// since ASSERT macros cannot be used in a function that returns a value. The table loops therefore
// assert the shape count before they index into the result.
SvgPicture Read(const std::string& text) {
  SvgPicture pic;
  std::string error;
  EXPECT_TRUE(ParseSvgPicture(text, pic, &error)) << error << "\n" << text;
  return pic;
}

// The last point of the first shape.
SvgPoint LastPoint(const SvgPicture& pic) { return pic.points.empty() ? SvgPoint{-999, -999} : pic.points.back(); }

TEST(SvgPicture, TheRootGivesTheBox) {
  const SvgPicture own = Read(Svg(""));
  EXPECT_EQ(own.boxW, 100);
  EXPECT_EQ(own.boxH, 50);
  const SvgPicture boxed =
      Read(Svg("", "width=\"10\" height=\"10\" viewBox=\"5 6 200,300\" preserveAspectRatio=\"none\""));
  // The viewBox wins over width and height: a 10 by 10 root still reports a 200 by 300 box
  // starting at (5,6). Its numbers may be parted by spaces or a comma.
  EXPECT_EQ(boxed.boxX, 5);
  EXPECT_EQ(boxed.boxY, 6);
  EXPECT_EQ(boxed.boxW, 200);
  EXPECT_EQ(boxed.boxH, 300);
}

TEST(SvgPicture, PathCommandsEndWhereTheySay) {
  struct Case {
    const char* d;
    float x, y;  // where the outline ends
    // Pins how the outline is stored: one point for the move, one per line and three per cubic
    // (two controls and the end). Quadratics are kept as cubics, so M, Q and T give 1 + 3 + 3 = 7.
    // Z adds no point.
    std::size_t points;
  };
  // Relative commands count from the point reached so far: the c row ends at (20,20), and its s
  // then adds (20,0) to reach (40,20). Arc flags are single digits, so 0110,0 reads as flags 0 and
  // 1 followed by the end point 10,0.
  const Case cases[] = {
      {"M10,20 L30,40", 30, 40, 2},
      {"M10,20 l5,5 l5,5", 20, 30, 3},
      {"M10 20 30 40", 30, 40, 2},  // pairs after a move are lines
      {"m10 20 5 5", 15, 25, 2},
      {"M10,20 H50 V5", 50, 5, 3},
      {"M10,20 h5 v-5", 15, 15, 3},
      {"M0,0 C10,0 20,10 20,20", 20, 20, 4},
      {"M0,0 c10,0 20,10 20,20 s10,10 20,0", 40, 20, 7},
      {"M0,0 Q10,0 10,10 T20,20", 20, 20, 7},
      {"M0,0 q10,0 10,10 t10,10", 20, 20, 7},
      {"M0,0 A10,10 0 0 1 20,0", 20, 0, 7},  // a half circle: two quarter cubics
      {"M0,0 a10,10 0 1,1 20,0", 20, 0, 7},
      {"M0,0 A5,5 0 0110,0", 10, 0, 7},          // flags written together
      {"M10,0 A10,10 0 1 1 20,10", 20, 10, 10},  // three quarters round: three cubics
      {"M10,0 A10,10 0 0 1 20,10", 20, 10, 4},   // one quarter
      {"M0,0 A0,5 0 0 1 10,0", 10, 0, 2},        // no radius: a line
      {"M1-2-3.5.5", -3.5f, 0.5f, 2},            // numbers run together
      {"M0,0 L10,0 Z", 10, 0, 2},
  };
  for (const Case& c : cases) {
    const SvgPicture pic = Read(Svg(std::string("<path d=\"") + c.d + "\"/>"));
    ASSERT_EQ(pic.shapes.size(), 1u) << c.d;
    EXPECT_NEAR(LastPoint(pic).x, c.x, 1e-3) << c.d;
    EXPECT_NEAR(LastPoint(pic).y, c.y, 1e-3) << c.d;
    EXPECT_EQ(pic.points.size(), c.points) << c.d;
  }
  // A smooth cubic reflects the last control point; a half circle's middle lies on the circle.
  const SvgPicture s = Read(Svg("<path d=\"M0,0 C0,10 10,10 10,0 S20,-10 20,0\"/>"));
  // Index 4 is the second cubic's first control, after the move and the first cubic's three
  // points. Mirroring the control (10,10) through the join (10,0) gives (10,-10).
  EXPECT_NEAR(s.points[4].x, 10, 1e-4);
  EXPECT_NEAR(s.points[4].y, -10, 1e-4);
  // The sweep flag picks the side: 1 turns the positive way (up first here, y pointing down).
  const SvgPicture up = Read(Svg("<path d=\"M0,0 A10,10 0 0 1 20,0\"/>"));
  // Index 3 is the end of the first quarter cubic, so it lies on the circle itself and not on a
  // control point. The centre is (10,0), which puts the top of the arc at (10,-10).
  EXPECT_NEAR(up.points[3].x, 10, 1e-3);
  EXPECT_NEAR(up.points[3].y, -10, 1e-3);
  const SvgPicture down = Read(Svg("<path d=\"M0,0 A10,10 0 0 0 20,0\"/>"));
  EXPECT_NEAR(down.points[3].y, 10, 1e-3);
  // The large arc round the far side: its first quarter ends at the circle's leftmost point.
  const SvgPicture large = Read(Svg("<path d=\"M10,0 A10,10 0 1 0 20,10\"/>"));
  // Two circles of radius 10 pass through both ends, and these flags choose the one centred on
  // (10,10). Going three quarters round takes three cubics, 1 + 3 * 3 = 10 points. The count is
  // asserted because the next checks index into the list.
  ASSERT_EQ(large.points.size(), 10u);
  EXPECT_NEAR(large.points[3].x, 0, 1e-3);
  EXPECT_NEAR(large.points[3].y, 10, 1e-3);
}

TEST(SvgPicture, ElementsBecomeOutlines) {
  struct Case {
    const char* element;
    // Closing an outline repeats no point, so a plain rect has 4. The rounded one has 17: the
    // move, four sides and four corner cubics of three points. A circle or ellipse is a move and
    // four cubics, 13.
    std::size_t shapes, points;
    float minX, minY, maxX, maxY;
  };
  const Case cases[] = {
      {"<rect x=\"1\" y=\"2\" width=\"10\" height=\"20\"/>", 1, 4, 1, 2, 11, 22},
      {"<rect x=\"1\" y=\"2\" width=\"10\" height=\"20\" rx=\"2\"/>", 1, 17, 1, 2, 11, 22},
      {"<rect x=\"1\" y=\"2\" width=\"0\" height=\"20\"/>", 0, 0, 0, 0, 0, 0},
      {"<circle cx=\"10\" cy=\"10\" r=\"5\"/>", 1, 13, 5, 5, 15, 15},
      {"<ellipse cx=\"10\" cy=\"10\" rx=\"5\" ry=\"2\"/>", 1, 13, 5, 8, 15, 12},
      {"<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>", 1, 2, 1, 2, 3, 4},
      {"<polyline points=\"0,0 10,0 10,10\"/>", 1, 3, 0, 0, 10, 10},
      {"<polygon points=\"0 0 10 0 5 8\"/>", 1, 3, 0, 0, 10, 8},
      {"<defs><rect x=\"1\" y=\"2\" width=\"10\" height=\"20\"/></defs>", 0, 0, 0, 0, 0, 0},
      {"<g><title>a box</title><rect x=\"1\" y=\"2\" width=\"10\" height=\"20\"/></g>", 1, 4, 1, 2, 11, 22},
  };
  for (const Case& c : cases) {
    const SvgPicture pic = Read(Svg(c.element));
    ASSERT_EQ(pic.shapes.size(), c.shapes) << c.element;
    EXPECT_EQ(pic.points.size(), c.points) << c.element;
    // A rect of zero width and anything drawn inside defs make no shape at all, so there are no
    // bounds to look at.
    if (c.shapes == 0) continue;
    EXPECT_NEAR(pic.shapes[0].minX, c.minX, 1e-4) << c.element;
    EXPECT_NEAR(pic.shapes[0].minY, c.minY, 1e-4) << c.element;
    EXPECT_NEAR(pic.shapes[0].maxX, c.maxX, 1e-4) << c.element;
    EXPECT_NEAR(pic.shapes[0].maxY, c.maxY, 1e-4) << c.element;
  }
}

TEST(SvgPicture, TransformsAreAppliedToPointsAndOutlineWidths) {
  struct Case {
    const char* transform;
    float x, y;   // where (10, 0) lands
    // The stroke is scaled by the square root of the transform's area factor: scale(2 3) gives 2 *
    // sqrt(6), about 4.899. The factor's sign is dropped, so the mirroring scale(-1 1) leaves the
    // width at 2.
    float width;  // a stroke 2 wide
  };
  // In a list the rightmost transform acts on the point first: scale(-1 1) takes (10,0) to
  // (-10,0), then translate(1 1) moves it to (-9,1). Rotation about a centre works on the offset
  // from it: (0,-10) from (10,10) turns to (10,0), landing on (20,10).
  const Case cases[] = {
      {"translate(5,6)", 15, 6, 2},
      {"translate(5)", 15, 0, 2},
      {"scale(2)", 20, 0, 4},
      {"scale(2 3)", 20, 0, 4.899f},
      {"rotate(90)", 0, 10, 2},
      {"rotate(90 10 10)", 20, 10, 2},
      {"matrix(0 1 -1 0 3 4)", 3, 14, 2},
      {"translate(1 1) scale(-1 1)", -9, 1, 2},
  };
  for (const Case& c : cases) {
    // Both ends of the line are (10,0), so the first stored point is the transformed point itself.
    // The transform and the stroke sit on different elements, which also checks that the width
    // uses the group's scale.
    const SvgPicture pic =
        Read(Svg(std::string("<g transform=\"") + c.transform +
                 "\"><line x1=\"10\" y1=\"0\" x2=\"10\" y2=\"0\" stroke=\"#000\" stroke-width=\"2\"/></g>"));
    ASSERT_EQ(pic.shapes.size(), 1u) << c.transform;
    EXPECT_NEAR(pic.points[0].x, c.x, 1e-3) << c.transform;
    EXPECT_NEAR(pic.points[0].y, c.y, 1e-3) << c.transform;
    EXPECT_NEAR(pic.shapes[0].strokeWidth, c.width, 1e-3) << c.transform;
  }
  // A group's transform comes before the element's own.
  const SvgPicture nested =
      Read(Svg("<g transform=\"translate(100 0)\"><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
               "transform=\"scale(10)\"/></g>"));
  // The right edge is scaled to 10 and then moved by 100. Applied the other way round, the two
  // transforms would give 1010.
  EXPECT_NEAR(nested.shapes[0].maxX, 110, 1e-4);
}

TEST(SvgPicture, PaintsAndOutlineStylesAreInherited) {
  const SvgPicture pic =
      Read(Svg("<g fill=\"#102030\" stroke=\"#fff\" stroke-width=\"3\" stroke-linejoin=\"round\" "
               "stroke-linecap=\"square\" opacity=\"0.5\">"
               "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill-opacity=\"0.5\" stroke-dasharray=\"1 2 3\"/>"
               "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"none\" stroke-linejoin=\"bevel\" "
               "fill-rule=\"evenodd\"/></g>"
               "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"));
  ASSERT_EQ(pic.shapes.size(), 3u);
  const SvgShape& a = pic.shapes[0];
  EXPECT_EQ(a.fill.kind, SvgPaint::Kind::kColour);
  EXPECT_EQ(a.fill.r, 0x10);
  EXPECT_EQ(a.fill.g, 0x20);
  EXPECT_EQ(a.fill.b, 0x30);
  // The group's opacity multiplies into the paint's own: 0.5 * 0.5 = 0.25. The stroke has no
  // opacity of its own, so it keeps just the group's 0.5.
  EXPECT_FLOAT_EQ(a.fill.opacity, 0.25f);
  EXPECT_EQ(a.stroke.r, 255);
  EXPECT_FLOAT_EQ(a.stroke.opacity, 0.5f);
  EXPECT_FLOAT_EQ(a.strokeWidth, 3);
  EXPECT_EQ(a.join, SvgJoin::kRound);
  EXPECT_EQ(a.cap, SvgCap::kSquare);
  EXPECT_EQ(a.dashes, (std::vector<float>{1, 2, 3, 1, 2, 3}));  // an odd list is repeated
  const SvgShape& b = pic.shapes[1];
  // An explicit none must override the group's colour and not count as an unset fill, which would
  // inherit it.
  EXPECT_EQ(b.fill.kind, SvgPaint::Kind::kNone);
  EXPECT_EQ(b.join, SvgJoin::kBevel);
  EXPECT_EQ(b.fillRule, SvgFillRule::kEvenOdd);
  const SvgShape& c = pic.shapes[2];  // outside the group: the defaults
  EXPECT_EQ(c.fill.kind, SvgPaint::Kind::kColour);
  EXPECT_EQ(c.fill.r, 0);
  EXPECT_EQ(c.stroke.kind, SvgPaint::Kind::kNone);
  EXPECT_FLOAT_EQ(c.fill.opacity, 1);
  EXPECT_EQ(c.join, SvgJoin::kMiter);
}

TEST(SvgPicture, GradientsAreFoundByIdEvenWhenDefinedLater) {
  const SvgPicture pic = Read(
      Svg("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"url(#g)\" fill-opacity=\"0.5\"/>"
          "<defs><radialGradient id=\"g\" cx=\"50%\" cy=\"25%\" r=\"0.5\"><stop offset=\"0\" stop-color=\"#ff0000\"/>"
          "<stop offset=\"40%\" stop-color=\"#00ff00\" stop-opacity=\"0.5\"/><stop offset=\"0.2\" "
          "stop-color=\"#0000ff\"/></radialGradient></defs>"));
  // The rect names the gradient before it is defined, so the lookup has to wait until the
  // definitions have been read.
  ASSERT_EQ(pic.shapes.size(), 1u);
  const SvgPaint& p = pic.shapes[0].fill;
  EXPECT_EQ(p.kind, SvgPaint::Kind::kRadial);
  EXPECT_FLOAT_EQ(p.cy, 0.25f);
  // The shape's fill-opacity stays on the paint and the stop's own opacity stays on the stop. They
  // are not multiplied together here, so whoever draws the gradient has to combine them.
  EXPECT_FLOAT_EQ(p.opacity, 0.5f);
  ASSERT_EQ(p.stops.size(), 3u);
  EXPECT_FLOAT_EQ(p.stops[1].offset, 0.4f);
  EXPECT_FLOAT_EQ(p.stops[1].opacity, 0.5f);
  EXPECT_FLOAT_EQ(p.stops[2].offset, 0.4f);  // stops never go back
}

TEST(SvgPicture, WhatItDoesNotUnderstandIsRefusedWithTheReason) {
  struct Case {
    // The whole document, not just a body, so that rows can also cover empty text and a wrong root
    // element.
    std::string text;
    // A fragment looked for within the error, so the rest of the wording may change without
    // breaking the row. It still ties the refusal to the intended cause, because a false result
    // alone could come from some other fault in the text.
    const char* reason;
  };
  const Case cases[] = {
      {"", "no <svg>"},
      {"<html></html>", "does not start with <svg>"},
      {Svg("<text x=\"0\" y=\"0\">hi</text>"), "<text>"},
      {Svg("<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" style=\"fill:red\"/>"), "'style'"},
      {Svg("<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"rgb(1,2,3)\"/>"), "fill="},
      {Svg("<rect x=\"0\" y=\"0\" width=\"1em\" height=\"1\"/>"), "width="},
      {Svg("<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"url(#none)\"/>"), "names no gradient"},
      {Svg("<path d=\"L10,10\"/>"), "before its first move"},
      {Svg("<path d=\"M0,0 X10,10\"/>"), "'X'"},
      {Svg("<path d=\"M0,0 L10\"/>"), "bad or too many numbers"},
      {Svg("<path d=\"M0,0 L1e99,0\"/>"), "bad or too many numbers"},
      {Svg("<path d=\"M0,0 A1,1 0 2 0 5,5\"/>"), "bad or too many numbers"},
      {Svg("<g transform=\"spin(3)\"/>"), "transform="},
      {Svg("<g transform=\"rotate(3 1)\"/>"), "transform="},
      {Svg("<g>"), "is not closed"},
      {Svg("</g>"), "is not closed before </g>"},
      {Svg("<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#000\""), "has no value"},
      {Svg("<rect x=0 />"), "no quoted value"},
      {Svg("<polygon points=\"0,0 1\"/>"), "odd count"},
      {Svg("<svg></svg>"), "inside the picture"},
      {Svg("<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\"/>"), "gradientUnits"},
      {Svg("", "width=\"0\" height=\"10\""), "no size"},
      {Svg("", "viewBox=\"0 0 10\""), "viewBox="},
  };
  for (const Case& c : cases) {
    SvgPicture pic;
    // Starts with a shape already in the picture, so the emptiness check below proves that a
    // refusal clears old content as well as anything read before the error.
    pic.shapes.resize(1);
    std::string error;
    EXPECT_FALSE(ParseSvgPicture(c.text, pic, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    EXPECT_TRUE(pic.shapes.empty()) << "a refused picture leaves nothing half read";
  }
}

TEST(SvgPicture, ItGivesUpOnMorePointsThanItKeeps) {
  std::string d = "M0,0";
  d.reserve(SvgPicture::kMaxPoints * 4 + 16);
  // The opening move already holds one point, so this many lines makes kMaxPoints + 1, just one
  // over the limit.
  for (std::size_t i = 0; i < SvgPicture::kMaxPoints; ++i) d += " L1,1";
  SvgPicture pic;
  std::string error;
  EXPECT_FALSE(ParseSvgPicture(Svg("<path d=\"" + d + "\"/>"), pic, &error));
  EXPECT_NE(error.find("points"), std::string::npos) << error;
  std::string deep;
  // The groups are never closed, so the depth limit has to trip while they are still being opened;
  // otherwise the refusal would be about a missing closing tag. The error string still holds the
  // earlier refusal, and finding the new word shows that it was written again.
  for (int i = 0; i < 100; ++i) deep += "<g>";
  EXPECT_FALSE(ParseSvgPicture(Svg(deep), pic, &error));
  EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
