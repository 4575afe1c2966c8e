// The software blitter: upright copies (opaque runs moved, the rest laid
// over), mirrored, tinted, added and clipped copies, fills, and turned or
// scaled copies sampled bilinearly with soft outlines.
#include "engine/render/blitter.h"

#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/band_workers.h"

namespace {

using engine::BlitMode;
using engine::BlitPlacement;
using engine::BlitTint;
using engine::PixelRect;
using engine::PixelTarget;
using engine::Raster;

// A small screen of one opaque background colour.
struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;
  PixelTarget target;
  Canvas(int width, int height, std::uint32_t background = 0xff000000u)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, background) {
    target = {px.data(), w, h, w, {0, 0, w, h}};
  }
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

// A raster from premultiplied pixels given row by row.
Raster Make(int w, int h, std::vector<std::uint32_t> px) { return Raster(w, h, std::move(px)); }

constexpr std::uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu, kNone = 0;

TEST(BlitterCopy, OpaqueRunsLandExactlyAndTransparentPixelsLeaveTheBackground) {
  // Row 0: transparent, red, green, transparent; row 1: blue, blue, blue, blue.
  const Raster r = Make(4, 2, {kNone, kRed, kGreen, kNone, kBlue, kBlue, kBlue, kBlue});
  EXPECT_FALSE(r.Opaque());
  EXPECT_EQ(r.Span(0).begin, 1);
  EXPECT_EQ(r.Span(0).end, 3);
  EXPECT_EQ(r.Span(1).solidEnd - r.Span(1).solidBegin, 4);
  Canvas c(6, 4, 0xff101010u);
  engine::blit::Copy(c.target, r, {0, 0, 4, 2}, 1, 1, false, BlitTint{});
  EXPECT_EQ(c.At(1, 1), 0xff101010u);  // transparent: background stays
  EXPECT_EQ(c.At(2, 1), kRed);
  EXPECT_EQ(c.At(3, 1), kGreen);
  EXPECT_EQ(c.At(4, 1), 0xff101010u);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(c.At(x, 2), kBlue) << x;
  EXPECT_EQ(c.At(0, 2), 0xff101010u);
  EXPECT_EQ(c.At(5, 2), 0xff101010u);
}

TEST(BlitterCopy, MirroredCopiesReadEachRowBackwards) {
  const Raster r = Make(3, 1, {kRed, kGreen, kBlue});
  Canvas c(3, 1);
  engine::blit::Copy(c.target, r, {0, 0, 3, 1}, 0, 0, true, BlitTint{});
  EXPECT_EQ(c.At(0, 0), kBlue);
  EXPECT_EQ(c.At(1, 0), kGreen);
  EXPECT_EQ(c.At(2, 0), kRed);
}

TEST(BlitterCopy, HalfTransparentPixelsBlendOverWhatIsDrawn) {
  // White at half alpha, premultiplied, over a black and a blue screen.
  const Raster r = Make(1, 1, {0x80808080u});
  struct Case {
    std::uint32_t background;
    int r, g, b;
  } cases[] = {{0xff000000u, 128, 128, 128}, {0xff0000ffu, 128, 128, 255}, {0xffffffffu, 255, 255, 255}};
  for (const Case& k : cases) {
    Canvas c(1, 1, k.background);
    engine::blit::Copy(c.target, r, {0, 0, 1, 1}, 0, 0, false, BlitTint{});
    const std::uint32_t p = c.At(0, 0);
    EXPECT_NEAR(Channel(p, 16), k.r, 1) << std::hex << k.background;
    EXPECT_NEAR(Channel(p, 8), k.g, 1) << std::hex << k.background;
    EXPECT_NEAR(Channel(p, 0), k.b, 1) << std::hex << k.background;
    EXPECT_EQ(p >> 24, 0xffu) << "the screen stays opaque";
  }
}

TEST(BlitterCopy, TintMultipliesColourAndAlphaFades) {
  const Raster r = Make(1, 1, {0xffffffffu});
  Canvas c(1, 1);
  engine::blit::Copy(c.target, r, {0, 0, 1, 1}, 0, 0, false, BlitTint::From(1, 0.5f, 0, 0.5f));
  // Half of (255, 128, 0) over black.
  EXPECT_NEAR(Channel(c.At(0, 0), 16), 128, 2);
  EXPECT_NEAR(Channel(c.At(0, 0), 8), 64, 2);
  EXPECT_NEAR(Channel(c.At(0, 0), 0), 0, 1);
  Canvas none(1, 1, 0xff204060u);
  engine::blit::Copy(none.target, r, {0, 0, 1, 1}, 0, 0, false, BlitTint::From(1, 1, 1, 0));
  EXPECT_EQ(none.At(0, 0), 0xff204060u) << "a fully faded copy draws nothing";
}

TEST(BlitterCopy, AddSaturatesAndKeepsTheScreensAlpha) {
  const Raster r = Make(1, 1, {0xff808080u});
  Canvas c(1, 1, 0xffa01020u);
  engine::blit::Copy(c.target, r, {0, 0, 1, 1}, 0, 0, false, BlitTint{}, BlitMode::Add);
  EXPECT_EQ(c.At(0, 0), 0xffff90a0u);
}

TEST(BlitterCopy, ClippedAtTheTargetsClipAndTheSourceRectangle) {
  const Raster r = Make(2, 2, {kRed, kGreen, kBlue, kRed});
  Canvas c(4, 4);
  c.target.clip = {1, 1, 3, 3};
  // Placed so that half of it lies left of and above the clip.
  engine::blit::Copy(c.target, r, {0, 0, 2, 2}, 0, 0, false, BlitTint{});
  EXPECT_EQ(c.At(0, 0), 0xff000000u);
  EXPECT_EQ(c.At(1, 1), kRed);  // the raster's bottom-right pixel
  EXPECT_EQ(c.At(1, 0), 0xff000000u);
  // A source rectangle: only the right column, shown at (2, 2).
  engine::blit::Copy(c.target, r, {1, 0, 2, 2}, 2, 2, false, BlitTint{});
  EXPECT_EQ(c.At(2, 2), kGreen);
  EXPECT_EQ(c.At(2, 3), 0xff000000u) << "outside the clip";
  // Entirely outside: nothing, and no out-of-bounds write.
  engine::blit::Copy(c.target, r, {0, 0, 2, 2}, -10, 40, false, BlitTint{});
}

TEST(BlitterFill, OpaqueAndTranslucentColours) {
  Canvas c(4, 1, 0xff0000ffu);
  engine::blit::Fill(c.target, {0, 0, 2, 1}, 0xffff0000u);
  engine::blit::Fill(c.target, {2, 0, 9, 1}, 0x80800000u);  // half red, premultiplied
  EXPECT_EQ(c.At(0, 0), 0xffff0000u);
  EXPECT_NEAR(Channel(c.At(3, 0), 16), 128, 1);
  EXPECT_NEAR(Channel(c.At(3, 0), 0), 127, 1);
}

// A placement of a whole `w` x `h` raster turned by `degrees` about the
// centre of a `size` square screen, drawn at scale `scale`.
BlitPlacement Turned(int w, int h, float degrees, float size, float scale = 1, bool mirror = false) {
  const float r = degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
  const float dw = w * scale, dh = h * scale, cx = size / 2, cy = size / 2;
  const float dx = -dw / 2, dy = -dh / 2;
  BlitPlacement p;
  p.originX = cx + dx * cs + dy * sn;
  p.originY = cy - dx * sn + dy * cs;
  p.edgeXx = dw * cs;
  p.edgeXy = -dw * sn;
  p.edgeYx = dh * sn;
  p.edgeYy = dh * cs;
  p.srcX0 = mirror ? static_cast<float>(w) : 0;
  p.srcX1 = mirror ? 0 : static_cast<float>(w);
  p.srcY0 = 0;
  p.srcY1 = static_cast<float>(h);
  return p;
}

TEST(BlitterPlaced, AnUnturnedPlacementMatchesTheUprightCopy) {
  std::vector<std::uint32_t> px(16 * 8);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = (i / 16) % 2 ? kRed : kBlue;
  const Raster r = Make(16, 8, px);
  Canvas upright(32, 32), placed(32, 32);
  engine::blit::Copy(upright.target, r, {0, 0, 16, 8}, 8, 12, false, BlitTint{});
  engine::blit::CopyPlaced(placed.target, r, Turned(16, 8, 0, 32), BlitTint{});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      for (int s : {0, 8, 16}) ASSERT_NEAR(Channel(placed.At(x, y), s), Channel(upright.At(x, y), s), 2) << x << "," << y;
}

TEST(BlitterPlaced, QuarterTurnsAndMirrorsPutEachCornerWhereItBelongs) {
  // Red left half, blue right half, 20 x 10.
  std::vector<std::uint32_t> px(200);
  for (int i = 0; i < 200; ++i) px[static_cast<std::size_t>(i)] = i % 20 < 10 ? kRed : kBlue;
  const Raster r = Make(20, 10, px);
  struct Case {
    float degrees;
    bool mirror;
    int redX, redY, blueX, blueY;  // a pixel well inside each half
  } cases[] = {
      {0, false, 14, 20, 26, 20},
      {90, false, 20, 26, 20, 14},   // counter-clockwise: the left end goes down
      {-90, false, 20, 14, 20, 26},
      {180, false, 26, 20, 14, 20},
      {0, true, 26, 20, 14, 20},
  };
  for (const Case& k : cases) {
    Canvas c(40, 40);
    engine::blit::CopyPlaced(c.target, r, Turned(20, 10, k.degrees, 40, 1, k.mirror), BlitTint{});
    EXPECT_EQ(c.At(k.redX, k.redY), kRed) << k.degrees << (k.mirror ? " mirrored" : "");
    EXPECT_EQ(c.At(k.blueX, k.blueY), kBlue) << k.degrees << (k.mirror ? " mirrored" : "");
  }
}

TEST(BlitterPlaced, TurnedOutlinesAreSmoothNotStaircased) {
  // An opaque white square turned by 30 degrees: along its outline the
  // pixels step through intermediate greys (as anti-aliased edges do), and
  // its area is kept.
  const Raster r = Make(40, 40, std::vector<std::uint32_t>(1600, 0xffffffffu));
  Canvas c(80, 80);
  engine::blit::CopyPlaced(c.target, r, Turned(40, 40, 30, 80), BlitTint{});
  int partial = 0;
  double coverage = 0;
  for (std::uint32_t p : c.px) {
    const int v = Channel(p, 16);
    if (v > 10 && v < 245) ++partial;
    coverage += v / 255.0;
  }
  // The outline is 160 pixels long; a staircase would have no greys at all.
  EXPECT_GT(partial, 120);
  EXPECT_NEAR(coverage, 1600, 60);
}

TEST(BlitterPlaced, ScaledCopiesSampleBetweenPixels) {
  // Black left half, white right half, 4 x 4, scaled up four times: each
  // half stays flat and the middle blends.
  std::vector<std::uint32_t> px(16);
  for (int i = 0; i < 16; ++i) px[static_cast<std::size_t>(i)] = i % 4 < 2 ? 0xff000000u : 0xffffffffu;
  const Raster r = Make(4, 4, px);
  Canvas c(16, 16, 0xff808080u);
  BlitPlacement p;
  p.edgeXx = 16;
  p.edgeYy = 16;
  p.srcX1 = 4;
  p.srcY1 = 4;
  engine::blit::CopyPlaced(c.target, r, p, BlitTint{});
  EXPECT_EQ(c.At(2, 8), 0xff000000u);
  EXPECT_EQ(c.At(13, 8), 0xffffffffu);
  EXPECT_NEAR(Channel(c.At(8, 8), 0), 159, 2);
  EXPECT_NEAR(Channel(c.At(7, 8), 0), 96, 2);
}

// The rectangle of a raster's pixels that are not 0: a colour of alpha 0
// (light that adds) counts, a raster of nothing has an empty one.
TEST(RasterContent, HoldsEveryPixelThatIsNotZero) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> set;  // pixels set in a 6 x 5 raster
    std::uint32_t value;
    PixelRect content;
  };
  const Case cases[] = {
      {"nothing", {}, kRed, {}},
      {"one pixel", {{2, 3}}, kRed, {2, 3, 3, 4}},
      {"the corners", {{0, 0}, {5, 4}}, kGreen, {0, 0, 6, 5}},
      {"a diagonal inside", {{1, 1}, {2, 2}, {4, 3}}, 0x80400000u, {1, 1, 5, 4}},
      {"added light of alpha 0", {{5, 0}, {3, 2}}, 0x00302010u, {3, 0, 6, 3}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> px(30, kNone);
    for (auto [x, y] : c.set) px[static_cast<std::size_t>(y) * 6 + x] = c.value;
    EXPECT_EQ(Make(6, 5, px).Content(), c.content) << c.name;
  }
}

// A turned copy visits only the raster's content: a picture with wide
// transparent margins draws exactly as its tight crop placed over the same
// area does, at any turn, scale and tint, blended or added.
TEST(BlitterPlaced, TransparentMarginsDrawExactlyAsTheTightPicture) {
  constexpr int kTw = 9, kTh = 7, kMargin = 5;
  std::vector<std::uint32_t> tight(kTw * kTh);
  for (int y = 0; y < kTh; ++y)
    for (int x = 0; x < kTw; ++x) {
      const std::uint32_t a = static_cast<std::uint32_t>(80 + 20 * ((x + y) % 8));
      tight[static_cast<std::size_t>(y) * kTw + x] = (a << 24) | ((a * x / kTw) << 16) | ((a * y / kTh) << 8) | (a / 2);
    }
  constexpr int kPw = kTw + 2 * kMargin + 3, kPh = kTh + 2 * kMargin;
  std::vector<std::uint32_t> padded(kPw * kPh, kNone);
  for (int y = 0; y < kTh; ++y)
    for (int x = 0; x < kTw; ++x)
      padded[static_cast<std::size_t>(y + kMargin) * kPw + x + kMargin] = tight[static_cast<std::size_t>(y) * kTw + x];
  const Raster t = Make(kTw, kTh, tight), p = Make(kPw, kPh, padded);
  ASSERT_EQ(p.Content(), (PixelRect{kMargin, kMargin, kMargin + kTw, kMargin + kTh}));
  // Unturned at its own size, as the upright copy (which reads every row
  // whole) puts it: no column or row of the content is lost.
  {
    Canvas upright(40, 40, 0xff203040u), placed(40, 40, 0xff203040u);
    engine::blit::Copy(upright.target, p, {0, 0, kPw, kPh}, 20 - kPw / 2, 20 - kPh / 2, false, BlitTint{});
    BlitPlacement still = Turned(kPw, kPh, 0, 40);
    still.originX = static_cast<float>(20 - kPw / 2);
    still.originY = static_cast<float>(20 - kPh / 2);
    engine::blit::CopyPlaced(placed.target, p, still, BlitTint{});
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        for (int sh : {0, 8, 16}) ASSERT_NEAR(Channel(placed.At(x, y), sh), Channel(upright.At(x, y), sh), 2) << x << "," << y;
  }
  struct Case {
    float degrees, scale;
    BlitTint tint;
    BlitMode mode;
  };
  const Case cases[] = {{0, 1.5f, {}, BlitMode::Blend},         {30, 2, {}, BlitMode::Blend},
                        {-75, 3.3f, {}, BlitMode::Blend},       {140, 1, {200, 256, 90, 180}, BlitMode::Blend},
                        {211, 2.6f, {}, BlitMode::Add},         {97, 4, {256, 128, 256, 256}, BlitMode::Add}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Canvas whole(96, 96, 0xff203040u), crop(96, 96, 0xff203040u);
    const BlitPlacement all = Turned(kPw, kPh, c.degrees, 96, c.scale);
    engine::blit::CopyPlaced(whole.target, p, all, c.tint, c.mode);
    // The crop covers the content's part of the same parallelogram.
    BlitPlacement part = all;
    const float u0 = static_cast<float>(kMargin) / kPw, v0 = static_cast<float>(kMargin) / kPh;
    part.originX = all.originX + all.edgeXx * u0 + all.edgeYx * v0;
    part.originY = all.originY + all.edgeXy * u0 + all.edgeYy * v0;
    const float su = static_cast<float>(kTw) / kPw, sv = static_cast<float>(kTh) / kPh;
    part.edgeXx = all.edgeXx * su;
    part.edgeXy = all.edgeXy * su;
    part.edgeYx = all.edgeYx * sv;
    part.edgeYy = all.edgeYy * sv;
    part.srcX1 = kTw;
    part.srcY1 = kTh;
    engine::blit::CopyPlaced(crop.target, t, part, c.tint, c.mode);
    // The two walks start from different corners, so a sample's fraction
    // may round a step apart: channels within a few levels, no more.
    int drawn = 0, worst = 0;
    for (std::size_t i = 0; i < whole.px.size(); ++i) {
      drawn += whole.px[i] != 0xff203040u;
      for (int sh : {0, 8, 16, 24}) worst = std::max(worst, std::abs(Channel(whole.px[i], sh) - Channel(crop.px[i], sh)));
    }
    EXPECT_GT(drawn, kTw * kTh / 2);
    EXPECT_LE(worst, 4);
  }
}

TEST(BlitterPlaced, ALargeCopySharedWithHelpersGivesThePixelsOfOneThread) {
  // Half-transparent noise turned, scaled and tinted over a large screen,
  // laid and added, clipped: the helpers take bands of its rows.
  std::mt19937 random(4);
  std::vector<std::uint32_t> px(120 * 90);
  for (auto& p : px) {
    const std::uint32_t a = random() & 0xff, c = random();
    p = (a << 24) | (((c >> 16) & 0xff) * a / 255 << 16) | (((c >> 8) & 0xff) * a / 255 << 8) | ((c & 0xff) * a / 255);
  }
  const Raster r = Make(120, 90, px);
  engine::BandWorkers workers(3);
  struct Case {
    float degrees, scale;
    BlitMode mode;
    BlitTint tint;
  } cases[] = {{0, 3.3f, BlitMode::Blend, BlitTint{}},
               {17, 3.1f, BlitMode::Blend, BlitTint::From(0.5f, 0.8f, 1.0f, 0.7f)},
               {-40, 2.7f, BlitMode::Add, BlitTint{}}};
  for (const Case& k : cases) {
    Canvas alone(400, 360, 0xff204060u), shared(400, 360, 0xff204060u);
    alone.target.clip = shared.target.clip = {7, 3, 390, 351};
    engine::blit::CopyPlaced(alone.target, r, Turned(120, 90, k.degrees, 380, k.scale), k.tint, k.mode);
    engine::blit::CopyPlaced(shared.target, r, Turned(120, 90, k.degrees, 380, k.scale), k.tint, k.mode, &workers);
    EXPECT_TRUE(workers.Running()) << "the copy was large enough to share";
    EXPECT_EQ(alone.px, shared.px) << k.degrees << " degrees";
    EXPECT_NE(shared.px, Canvas(400, 360, 0xff204060u).px);
  }
}

}  // namespace
