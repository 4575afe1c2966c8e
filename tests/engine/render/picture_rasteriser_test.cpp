// The game's own rasteriser against SDL_image's, on every picture of the
// art at the sizes it is drawn, and on small pictures whose exact pixels are
// known.
#include "engine/render/picture_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_picture.h"
#include "engine/render/svg_rasteriser.h"
#include "support/alloc_counter.h"
#include "support/temp_data_dir.h"

namespace engine {
namespace {

struct Difference {
  double mean = 0;      // mean per-channel difference, in levels
  int max = 0;          // largest per-channel difference
  double farShare = 0;  // share of pixels with a channel more than kFar levels off
};
constexpr int kFar = 48;

Difference Compare(const Raster& a, const Raster& b) {
  Difference d;
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    d.max = 9999;
    return d;
  }
  std::uint64_t sum = 0, far = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const std::uint32_t p = a.Row(y)[x], q = b.Row(y)[x];
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int diff = std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        sum += static_cast<std::uint64_t>(diff);
        worst = std::max(worst, diff);
      }
      d.max = std::max(d.max, worst);
      if (worst > kFar) ++far;
    }
  const double pixels = static_cast<double>(a.Width()) * a.Height();
  d.mean = static_cast<double>(sum) / (pixels * 4);
  d.farShare = static_cast<double>(far) / pixels;
  return d;
}

std::vector<std::filesystem::path> ArtFiles() {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(
           std::getenv("KO_PICTURE_ROOT") ? std::getenv("KO_PICTURE_ROOT") : KO_SOURCE_DIR "/assets")))
    if (entry.is_regular_file() && entry.path().extension() == ".svg") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// True when the picture has a radial gradient on a shape that is not
// square: SDL_image's rasteriser lays those out as a circle in picture
// units, so the fade stops short of the shape's rim; the game draws the
// ellipse that fills the shape's box, as SVG means.
bool EllipticRadial(const SvgPicture& pic) {
  for (const SvgShape& s : pic.shapes)
    if (s.fill.kind == SvgPaint::Kind::kRadial && std::fabs((s.maxX - s.minX) - (s.maxY - s.minY)) > 0.5f) return true;
  return false;
}

// `svg` read and drawn at `w` x `h`.
Raster Draw(const std::string& svg, int w, int h, RasterTint tint = {}, bool silhouette = false) {
  SvgPicture pic;
  std::string error;
  EXPECT_TRUE(ParseSvgPicture(svg, pic, &error)) << error;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0u);
  EXPECT_TRUE(RasterisePicture(pic, w, h, {0, 0, w, h}, tint, silhouette, px.data(), w));
  return Raster(w, h, std::move(px));
}

std::string Svg(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\">" + body + "</svg>";
}

int Alpha(const Raster& r, int x, int y) { return static_cast<int>(r.Row(y)[x] >> 24); }

TEST(PictureRasteriser, EveryPictureOfTheArtLooksAsSdlImageDrawsIt) {
  const auto files = ArtFiles();
  ASSERT_GT(files.size(), std::getenv("KO_PICTURE_ROOT") ? 0u : 100u);
  struct Size {
    float sx, sy;
  };
  // Its own size, half of it, and stretched both ways.
  const Size sizes[] = {{1, 1}, {0.5f, 0.5f}, {1.4f, 0.8f}};
  double total = 0;
  int count = 0;
  for (const auto& file : files) {
    const Sprite* sprite = Sprite::FromFile(file);
    ASSERT_TRUE(sprite->Valid()) << file;
    std::string why;
    ASSERT_NE(sprite->Picture(&why), nullptr) << file << ": " << why;
    for (const Size& s : sizes) {
      const int w = std::clamp(static_cast<int>(std::lround(sprite->SvgSize().x * s.sx)), 1, 2048);
      const int h = std::clamp(static_cast<int>(std::lround(sprite->SvgSize().y * s.sy)), 1, 2048);
      std::string error;
      const Raster ours = RasteriseSvg(*sprite, w, h, {}, false, &error);
      const Raster theirs = RasteriseSvgThroughSdl(*sprite, w, h, {}, false, &error);
      ASSERT_FALSE(ours.Empty()) << file;
      ASSERT_FALSE(theirs.Empty()) << file << ": " << error;
      const Difference d = Compare(ours, theirs);
      if (std::getenv("KO_PICTURE_REPORT"))
        std::printf("%-60s %4dx%-4d mean %.3f max %3d far %.4f\n", file.filename().string().c_str(), w, h, d.mean,
                    d.max, d.farShare);
      if (const char* dir = std::getenv("KO_PICTURE_DUMP")) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w * 2, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
            row[x] = ours.Row(y)[x] | 0xff000000u;
            row[x + w] = theirs.Row(y)[x] | 0xff000000u;
          }
        const int zoom = std::max(1, 400 / std::max(w, h));
        SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w * 2 * zoom, h * zoom, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_BlitScaled(out, nullptr, big, nullptr);
        std::swap(out, big);
        SDL_FreeSurface(big);
        IMG_SavePNG(out, (std::string(dir) + "/" + file.stem().string() + "_" + std::to_string(w) + ".png").c_str());
        SDL_FreeSurface(out);
      }
      if (EllipticRadial(*sprite->Picture())) continue;  // drawn as SVG means it now: see below
      // Small pictures are mostly edge, where the two ways of anti-aliasing differ most.
      const bool small = std::min(w, h) < 32;
      EXPECT_LT(d.mean, small ? 7.0 : 2.5) << file << " at " << w << "x" << h;
      EXPECT_LT(d.farShare, small ? 0.05 : 0.04) << file << " at " << w << "x" << h;
      total += d.mean;
      ++count;
    }
  }
  ASSERT_GT(count, 600);
  EXPECT_LT(total / count, 1.0);
}

// Coverage is the exact area of each pixel inside the shape.
TEST(PictureRasteriser, EdgesCoverPixelsByTheirArea) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<int> alphas;  // row 0, columns 0..3
  };
  const Case cases[] = {
      {"whole pixels", "<rect x=\"1\" y=\"0\" width=\"2\" height=\"1\" fill=\"#000\"/>", {0, 255, 255, 0}},
      {"half pixels", "<rect x=\"0.5\" y=\"0\" width=\"2\" height=\"1\" fill=\"#000\"/>", {128, 255, 128, 0}},
      {"a quarter high", "<rect x=\"0\" y=\"0.75\" width=\"4\" height=\"0.25\" fill=\"#000\"/>", {64, 64, 64, 64}},
      {"a slanted edge", "<polygon points=\"0,0 4,0 0,1\" fill=\"#000\"/>", {223, 159, 96, 32}},
      {"opacity",
       "<rect x=\"0\" y=\"0\" width=\"4\" height=\"1\" fill=\"#000\" fill-opacity=\"0.5\"/>",
       {128, 128, 128, 128}},
      {"beyond the picture", "<rect x=\"-5\" y=\"-5\" width=\"7.5\" height=\"50\" fill=\"#000\"/>", {255, 255, 128, 0}},
  };
  for (const Case& c : cases) {
    const Raster r = Draw(Svg(4, 1, c.body), 4, 1);
    for (int x = 0; x < 4; ++x)
      EXPECT_NEAR(Alpha(r, x, 0), c.alphas[static_cast<std::size_t>(x)], 1) << c.name << " column " << x;
  }
}

TEST(PictureRasteriser, FillRulesDecideWhatAnInnerOutlineCuts) {
  // An outer square with an inner one drawn the same way round.
  const std::string d = "M0,0 L10,0 L10,10 L0,10 Z M3,3 L7,3 L7,7 L3,7 Z";
  const Raster nonZero = Draw(Svg(10, 10, "<path d=\"" + d + "\" fill=\"#000\"/>"), 10, 10);
  const Raster evenOdd = Draw(Svg(10, 10, "<path d=\"" + d + "\" fill=\"#000\" fill-rule=\"evenodd\"/>"), 10, 10);
  EXPECT_EQ(Alpha(nonZero, 5, 5), 255);
  EXPECT_EQ(Alpha(evenOdd, 5, 5), 0);
  EXPECT_EQ(Alpha(evenOdd, 1, 1), 255);
  // Drawn the other way round, the inner square is a hole by either rule.
  const Raster reversed =
      Draw(Svg(10, 10, "<path d=\"M0,0 L10,0 L10,10 L0,10 Z M3,3 L3,7 L7,7 L7,3 Z\" fill=\"#000\"/>"), 10, 10);
  EXPECT_EQ(Alpha(reversed, 5, 5), 0);
  EXPECT_EQ(Alpha(reversed, 1, 1), 255);
}

TEST(PictureRasteriser, OutlinesHaveTheirCapsAndJoins) {
  // A line from x 4 to 12 along y 8, 4 wide: caps reach 2 beyond its ends.
  struct Case {
    const char* cap;
    int atX3;    // the pixel just past the start, on the line
    int atX2;    // half a width past the start
    int corner;  // the corner of that half width
  };
  // (Round: the area of the circle of radius 2 in those pixels, 0.913 and 0.315.)
  const Case caps[] = {{"butt", 0, 0, 0}, {"square", 255, 255, 255}, {"round", 255, 233, 80}};
  for (const Case& c : caps) {
    const Raster r = Draw(
        Svg(16, 16,
            std::string(
                "<line x1=\"4\" y1=\"8\" x2=\"12\" y2=\"8\" stroke=\"#000\" stroke-width=\"4\" stroke-linecap=\"") +
                c.cap + "\"/>"),
        16, 16);
    EXPECT_EQ(Alpha(r, 3, 8), c.atX3) << c.cap;
    EXPECT_NEAR(Alpha(r, 2, 8), c.atX2, 8) << c.cap;
    EXPECT_NEAR(Alpha(r, 2, 6), c.corner, 8) << c.cap;
    EXPECT_EQ(Alpha(r, 8, 8), 255) << c.cap;
    EXPECT_EQ(Alpha(r, 8, 5), 0) << c.cap;
  }
  // A right angle at (12, 4): the outer corner is square for a miter,
  // cut for a bevel and rounded for a round join.
  struct Join {
    const char* join;
    int outer;  // the pixel at the outside tip (13.5, 2.5)
  };
  const Join joins[] = {{"miter", 255}, {"bevel", 0}, {"round", 64}};
  for (const Join& j : joins) {
    const Raster r = Draw(Svg(16, 16,
                              std::string("<polyline points=\"2,4 12,4 12,14\" fill=\"none\" stroke=\"#000\" "
                                          "stroke-width=\"4\" stroke-linejoin=\"") +
                                  j.join + "\"/>"),
                          16, 16);
    EXPECT_NEAR(Alpha(r, 13, 2), j.outer, 70) << j.join;
    EXPECT_EQ(Alpha(r, 12, 4), 255) << j.join;  // on the corner
    EXPECT_EQ(Alpha(r, 9, 9), 0) << j.join;     // inside the turn, away from the line
    EXPECT_EQ(Alpha(r, 10, 5), 255) << j.join;  // the inside of the corner is covered
  }
}

TEST(PictureRasteriser, ClosedOutlinesAreRingsAndDashesLeaveGaps) {
  const Raster ring = Draw(
      Svg(20, 20, "<circle cx=\"10\" cy=\"10\" r=\"7\" fill=\"none\" stroke=\"#000\" stroke-width=\"2\"/>"), 20, 20);
  EXPECT_EQ(Alpha(ring, 10, 10), 0);
  EXPECT_EQ(Alpha(ring, 10, 3), 255);
  EXPECT_EQ(Alpha(ring, 16, 10), 255);
  EXPECT_EQ(Alpha(ring, 3, 10), 255);
  EXPECT_EQ(Alpha(ring, 12, 12), 0);
  EXPECT_EQ(Alpha(ring, 10, 0), 0);
  // Dashes 4 on, 4 off along y 2, from x 0.
  const Raster dashed = Draw(
      Svg(24, 4,
          "<line x1=\"0\" y1=\"2\" x2=\"24\" y2=\"2\" stroke=\"#000\" stroke-width=\"2\" stroke-dasharray=\"4 4\"/>"),
      24, 4);
  const int expected[] = {255, 255, 255, 255, 0, 0, 0, 0};
  for (int x = 0; x < 24; ++x) EXPECT_EQ(Alpha(dashed, x, 2), expected[x % 8]) << "column " << x;
}

TEST(PictureRasteriser, AStretchedPictureStretchesItsOutlinesToo) {
  // A vertical line 2 units wide in a 10 x 10 picture drawn 20 x 10: 4 pixels wide.
  const std::string svg =
      Svg(10, 10, "<line x1=\"5\" y1=\"0\" x2=\"5\" y2=\"10\" stroke=\"#000\" stroke-width=\"2\"/>");
  const Raster r = Draw(svg, 20, 10);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(Alpha(r, x, 5), x >= 8 && x < 12 ? 255 : 0) << "column " << x;
}

TEST(PictureRasteriser, TintAndSilhouetteAreAppliedWhilePainting) {
  const std::string svg = Svg(2, 1,
                              "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#ff8040\"/><rect x=\"1\" y=\"0\" "
                              "width=\"1\" height=\"1\" fill=\"#ff8040\" opacity=\"0.5\"/>");
  const Raster plain = Draw(svg, 2, 1);
  EXPECT_EQ(plain.Row(0)[0], 0xffff8040u);
  EXPECT_EQ(plain.Row(0)[1], 0x80804020u);
  const Raster tinted = Draw(svg, 2, 1, RasterTint{128, 256, 0});
  EXPECT_EQ(tinted.Row(0)[0], 0xff7f8000u);
  const Raster white = Draw(svg, 2, 1, {}, true);
  EXPECT_EQ(white.Row(0)[0], 0xffffffffu);
  EXPECT_EQ(white.Row(0)[1], 0x80808080u);
}

TEST(PictureRasteriser, GradientsFillTheShapesBox) {
  // Top to bottom, opaque white to clear, over 100 rows.
  const Raster linear =
      Draw(Svg(4, 100,
               "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0\" "
               "stop-color=\"#ffffff\"/>"
               "<stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/></linearGradient></defs>"
               "<rect x=\"0\" y=\"0\" width=\"4\" height=\"100\" fill=\"url(#g)\"/>"),
           4, 100);
  EXPECT_NEAR(Alpha(linear, 1, 0), 255, 3);
  EXPECT_NEAR(Alpha(linear, 1, 50), 128, 3);
  EXPECT_NEAR(Alpha(linear, 1, 99), 0, 4);
  // A radial gradient on a wide ellipse fades out at the rim all round.
  const Raster radial =
      Draw(Svg(200, 40,
               "<defs><radialGradient id=\"r\" cx=\"50%\" cy=\"50%\" r=\"50%\"><stop offset=\"0\" stop-color=\"#000\"/>"
               "<stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0\"/></radialGradient></defs>"
               "<ellipse cx=\"100\" cy=\"20\" rx=\"100\" ry=\"20\" fill=\"url(#r)\"/>"),
           200, 40);
  EXPECT_NEAR(Alpha(radial, 100, 20), 255, 8);
  EXPECT_LT(Alpha(radial, 100, 1), 30);
  EXPECT_LT(Alpha(radial, 2, 20), 30);
  EXPECT_NEAR(Alpha(radial, 150, 20), 128, 8);
  EXPECT_NEAR(Alpha(radial, 100, 10), 128, 8);
}

// A window, or bands of rows side by side, give the same pixels as the whole.
TEST(PictureRasteriser, AWindowHoldsThePixelsOfThatPartOfTheWhole) {
  const Sprite* sprite = Sprite::FromFile(std::filesystem::path(KO_SOURCE_DIR) / "assets/art/targets/tyre/bg.svg");
  ASSERT_TRUE(sprite->Valid());
  ASSERT_NE(sprite->Picture(), nullptr);
  const int w = 360, h = 640;
  std::string error;
  const Raster whole = RasteriseSvg(*sprite, w, h, {}, false, &error);
  ASSERT_FALSE(whole.Empty()) << error;
  const Raster banded = RasteriseSvg(*sprite, w, h, {}, false, &error, std::size_t{1} << 26, 4);
  EXPECT_EQ(banded.Pixels(), whole.Pixels());
  const PictureWindow windows[] = {
      {0, 0, w, h}, {0, 0, 1, 1}, {17, 33, 101, 257}, {w - 5, h - 7, 5, 7}, {100, 0, 50, h}};
  for (const PictureWindow& win : windows) {
    const Raster part = RasteriseSvgWindow(*sprite, w, h, win, {}, false, &error);
    ASSERT_EQ(part.Width(), win.w);
    ASSERT_EQ(part.Height(), win.h);
    int differing = 0;
    for (int y = 0; y < win.h; ++y)
      for (int x = 0; x < win.w; ++x) differing += part.Row(y)[x] != whole.Row(win.y + y)[win.x + x];
    EXPECT_EQ(differing, 0) << win.x << "," << win.y << " " << win.w << "x" << win.h;
  }
  // A radial gradient is laid on the whole picture, not on the window.
  const Sprite* flash = Sprite::FromFile(std::filesystem::path(KO_SOURCE_DIR) / "assets/art/fx/hit_flash.svg");
  ASSERT_NE(flash->Picture(), nullptr);
  const Raster flashWhole = RasteriseSvg(*flash, 120, 120, {}, false, &error);
  const PictureWindow flashWindows[] = {{30, 0, 60, 120}, {0, 45, 120, 30}, {61, 61, 59, 59}};
  for (const PictureWindow& win : flashWindows) {
    const Raster part = RasteriseSvgWindow(*flash, 120, 120, win, {}, false, &error);
    ASSERT_EQ(part.Width(), win.w);
    int differing = 0;
    for (int y = 0; y < win.h; ++y)
      for (int x = 0; x < win.w; ++x) differing += part.Row(y)[x] != flashWhole.Row(win.y + y)[win.x + x];
    EXPECT_EQ(differing, 0) << "flash " << win.x << "," << win.y << " " << win.w << "x" << win.h;
  }
  const PictureWindow outside[] = {{-1, 0, 10, 10}, {0, 0, w + 1, 10}, {0, h, 1, 1}, {0, 0, 0, 5}};
  for (const PictureWindow& win : outside) {
    EXPECT_TRUE(RasteriseSvgWindow(*sprite, w, h, win, {}, false, &error).Empty());
    EXPECT_FALSE(error.empty());
  }
}

// The buffers of a thread are kept: drawing a picture again, or a smaller
// one, takes no heap.
TEST(PictureRasteriser, DrawingAgainAllocatesNothing) {
  for (const char* art :
       {"assets/art/ui/digits/digit_8.svg", "assets/art/fx/hit_flash.svg", "assets/art/targets/tyre/bg.svg"}) {
    const Sprite* sprite = Sprite::FromFile(std::filesystem::path(KO_SOURCE_DIR) / art);
    const SvgPicture* pic = sprite->Picture();
    ASSERT_NE(pic, nullptr) << art;
    std::vector<std::uint32_t> px(300u * 300u, 0u);
    ASSERT_TRUE(RasterisePicture(*pic, 300, 300, {0, 0, 300, 300}, {}, false, px.data(), 300));
    testing_support::AllocationScope again;
    EXPECT_TRUE(RasterisePicture(*pic, 300, 300, {0, 0, 300, 300}, {}, false, px.data(), 300));
    EXPECT_TRUE(RasterisePicture(*pic, 120, 200, {10, 20, 100, 150}, {}, true, px.data(), 300));
    EXPECT_EQ(again.Count(), 0u) << art;
  }
}

TEST(PictureRasteriser, EachPictureIsReadOnceEvenFromManyThreads) {
  const Sprite* sprite = Sprite::FromFile(std::filesystem::path(KO_SOURCE_DIR) / "assets/art/fx/coin_sparkle.svg");
  std::vector<const SvgPicture*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = sprite->Picture(); });
  for (std::thread& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (const SvgPicture* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(PictureRasteriser, APictureItCannotReadIsStillDrawnTheSlowerWay) {
  log::Capture log;
  testing_support::TempDir dir("picture");
  const auto path = dir / "text.svg";
  const std::string svg =
      Svg(20, 10, "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"#ff0000\"/><text x=\"0\" y=\"5\">hi</text>");
  ASSERT_TRUE(files::WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size())));
  const Sprite* sprite = Sprite::FromFile(path);
  ASSERT_TRUE(sprite->Valid());
  std::string why;
  EXPECT_EQ(sprite->Picture(&why), nullptr);
  EXPECT_NE(why.find("<text>"), std::string::npos) << why;
  EXPECT_EQ(sprite->Picture(), nullptr);
  EXPECT_EQ(log.Count(log::Level::Info, "is rasterised the slower way (element <text> is not understood)"), 1);
  std::string error;
  const Raster r = RasteriseSvg(*sprite, 20, 10, {}, false, &error);
  ASSERT_FALSE(r.Empty()) << error;
  EXPECT_EQ(r.Row(5)[5], 0xffff0000u);
}

TEST(PictureRasteriser, ATexturesSurfaceHoldsStraightAlpha) {
  testing_support::TempDir dir("picture");
  const auto path = dir / "half.svg";
  const std::string svg = Svg(4, 2,
                              "<rect x=\"0\" y=\"0\" width=\"4\" height=\"1\" fill=\"#ff8040\"/>"
                              "<rect x=\"0\" y=\"1\" width=\"4\" height=\"1\" fill=\"#ff8040\" fill-opacity=\"0.5\"/>");
  ASSERT_TRUE(files::WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size())));
  const Sprite* sprite = Sprite::FromFile(path);
  ASSERT_NE(sprite->Picture(), nullptr);
  std::string error;
  SDL_Surface* surface = RasteriseSvgSurface(*sprite, 8, 4, &error);
  ASSERT_NE(surface, nullptr) << error;
  ASSERT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
  auto at = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                  y * surface->pitch)[x];
  };
  EXPECT_EQ(at(3, 0), 0xffff8040u);
  EXPECT_EQ(at(3, 3), 0x80ff8040u);
  SDL_FreeSurface(surface);
  EXPECT_EQ(RasteriseSvgSurface(*sprite, 0, 4, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
