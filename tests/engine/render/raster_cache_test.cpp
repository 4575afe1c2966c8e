// The software renderer's rasters: premultiplied conversion and row spans,
// rasters of the asked size (reused within a few percent), a changing size
// drawn from the nearest raster until it holds, steady tints baked in and
// changing ones not, unused rasters released and the byte budget kept.
#include "engine/render/raster_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/graphics.h"
#include "engine/render/raster_store.h"
#include "engine/scene/world.h"
#include "engine/scene/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/render_fixture.h"
#include "engine/render/svg_rasteriser.h"
#include "support/temp_data_dir.h"

namespace {

using engine::Color;
using engine::Raster;
using engine::RasterCache;
using render_test::AssetFolder;
using render_test::SolidSvg;
using render_test::PathSquareSvg;

TEST(RasterConversion, PremultipliesTintsAndMakesSilhouettes) {
  // Straight-alpha ARGB: opaque orange, half-transparent white, clear.
  const std::uint32_t in[3] = {0xffff8000u, 0x80ffffffu, 0x00123456u};
  const Raster plain = Raster::FromStraight(in, 3, 1, 3);
  EXPECT_EQ(plain.Row(0)[0], 0xffff8000u);
  EXPECT_EQ(plain.Row(0)[1], 0x80808080u);
  EXPECT_EQ(plain.Row(0)[2], 0u);
  EXPECT_FALSE(plain.Opaque());
  const Raster tinted = Raster::FromStraight(in, 3, 1, 3, {256, 128, 0});
  EXPECT_EQ(tinted.Row(0)[0], 0xffff4000u);
  const Raster flash = Raster::FromStraight(in, 3, 1, 3, {}, true);
  EXPECT_EQ(flash.Row(0)[0], 0xffffffffu);
  EXPECT_EQ(flash.Row(0)[1], 0x80808080u);
  EXPECT_EQ(flash.Row(0)[2], 0u);
  const std::uint32_t solid[4] = {0xff000000u, 0xff112233u, 0xff445566u, 0xffffffffu};
  EXPECT_TRUE(Raster::FromStraight(solid, 2, 2, 2).Opaque());
  EXPECT_TRUE(Raster::FromStraight(solid, 0, 2, 2).Empty());
}

class RasterCacheTest : public ::testing::Test {
 protected:
  AssetFolder assets_;
  RasterCache cache_;
  const engine::Sprite* square_ = assets_.Add("cache/square", SolidSvg(100, 100, "#ff8000"));
};

TEST_F(RasterCacheTest, RasterisesTheAskedSizeAndReusesItWithinAFewPercent) {
  const auto a = cache_.Find(*square_, 100, 50, false, Color::White(), false, 1);
  ASSERT_NE(a.raster, nullptr);
  EXPECT_EQ(a.raster->Width(), 100);
  EXPECT_EQ(a.raster->Height(), 50);  // stretched, not kept square
  EXPECT_TRUE(a.raster->Opaque());
  // 1 % off: the same raster, drawn at its own size.
  EXPECT_EQ(cache_.Find(*square_, 101, 50, false, Color::White(), false, 2).raster, a.raster);
  EXPECT_EQ(cache_.SvgRasterCount(), 1u);
  // The silhouette is a raster of its own.
  const auto flash = cache_.Find(*square_, 100, 50, true, Color::White(), false, 3);
  EXPECT_NE(flash.raster, a.raster);
  EXPECT_EQ(flash.raster->Row(10)[10], 0xffffffffu);
}

TEST_F(RasterCacheTest, AStretchedPictureLooksLikeItsStretchedBitmap) {
  // A white square with a black outline 10 units wide, drawn twice as wide
  // as high: the side outlines are 20 pixels wide, the top one 10 high, as
  // when the square's own bitmap is stretched.
  const auto* framed = assets_.Add(
      "cache/framed", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect x=\"5\" y=\"5\" "
                      "width=\"90\" height=\"90\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"10\"/></svg>");
  const Raster* r = cache_.Find(*framed, 200, 100, false, Color::White(), false, 1).raster;
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Width(), 200);
  auto grey = [&](int x, int y) { return static_cast<int>(r->Row(y)[x] & 0xff); };
  EXPECT_LT(grey(18, 50), 40) << "the left outline is stretched too";
  EXPECT_LT(grey(181, 50), 40);
  EXPECT_GT(grey(23, 50), 215);
  EXPECT_LT(grey(100, 7), 40);
  EXPECT_GT(grey(100, 12), 215) << "the top outline keeps its height";
}

TEST(RasterShrink, AveragesTheAreaEachPixelCovers) {
  // Premultiplied: opaque white and clear pixels, halved across.
  const Raster r(4, 2, {0xffffffffu, 0u, 0xffffffffu, 0xffffffffu, 0u, 0u, 0xff000000u, 0xff000000u});
  const Raster half = r.Shrunk(2, 2);
  ASSERT_EQ(half.Width(), 2);
  EXPECT_EQ(half.Row(0)[0], 0x80808080u);
  EXPECT_EQ(half.Row(0)[1], 0xffffffffu);
  EXPECT_EQ(half.Row(1)[0], 0u);
  EXPECT_EQ(half.Row(1)[1], 0xff000000u);
  const Raster third = Raster(3, 1, {0xff0000ffu, 0xff0000ffu, 0xffff0000u}).Shrunk(2, 1);
  EXPECT_EQ(third.Row(0)[0], 0xff0000ffu);
  EXPECT_EQ(third.Row(0)[1], 0xffaa0055u);  // a third blue, two thirds red
  EXPECT_TRUE(r.Shrunk(5, 2).Empty()) << "never grows";
}

TEST_F(RasterCacheTest, AChangingSizeUsesTheNearestRasterUntilItHolds) {
  const auto first = cache_.Find(*square_, 100, 100, false, Color::White(), false, 1);
  std::uint64_t frame = 2;
  // A zoom: a new size every frame never rasterises.
  for (int size = 90; size > 60; size -= 3, ++frame)
    EXPECT_EQ(cache_.Find(*square_, size, size, false, Color::White(), false, frame).raster, first.raster) << size;
  EXPECT_EQ(cache_.SvgRasterCount(), 1u);
  // Held for the settling frames: its own raster.
  const Raster* settled = nullptr;
  for (std::uint64_t i = 0; i <= RasterCache::kSettleFrames; ++i, ++frame)
    settled = cache_.Find(*square_, 64, 64, false, Color::White(), false, frame).raster;
  ASSERT_NE(settled, first.raster);
  EXPECT_EQ(settled->Width(), 64);
  EXPECT_EQ(cache_.SvgRasterCount(), 2u);
}

TEST_F(RasterCacheTest, SteadyTintsAreBakedAndChangingOnesAppliedWhileDrawing) {
  const Color blue{0, 0, 1, 1};
  const auto baked = cache_.Find(*square_, 64, 64, false, blue, true, 1);
  ASSERT_TRUE(baked.tintBaked);
  // #ff8000 times blue: black.
  EXPECT_EQ(baked.raster->Row(5)[5], 0xff000000u);
  EXPECT_EQ(cache_.SvgRasterCount(), 1u) << "no untinted raster first";
  // A colour tween: every frame another tint, none baked.
  for (std::uint64_t f = 2; f < 10; ++f) {
    const float t = static_cast<float>(f) / 10;
    const auto found = cache_.Find(*square_, 64, 64, false, Color{t, t, 1, 1}, true, f);
    EXPECT_FALSE(found.tintBaked) << f;
    EXPECT_EQ(found.raster->Row(5)[5], 0xffff8000u) << f;
  }
  EXPECT_EQ(cache_.SvgRasterCount(), 2u) << "one untinted raster serves the whole tween";
}

TEST_F(RasterCacheTest, UnusedRastersGoAndTheBudgetHolds) {
  const auto* other = assets_.Add("cache/other", SolidSvg(100, 100, "#00ff00"));
  cache_.Find(*square_, 200, 200, false, Color::White(), false, 1);
  cache_.Find(*other, 200, 200, false, Color::White(), false, 50);
  const std::size_t both = cache_.Bytes();
  EXPECT_GE(both, 2u * 200 * 200 * 4);
  cache_.Evict(100, 60);  // the square was last used at frame 1
  EXPECT_LT(cache_.Bytes(), both);
  EXPECT_GE(cache_.Bytes(), 200u * 200 * 4);
  // A budget below one raster keeps only what this frame uses.
  cache_.SetBudget(1000);
  cache_.Find(*square_, 200, 200, false, Color::White(), false, 101);
  cache_.Evict(101, 600);
  EXPECT_EQ(cache_.Bytes(), cache_.Find(*square_, 200, 200, false, Color::White(), false, 101).raster->Bytes());
}

// Over the budget, what was drawn in the last few frames stays (the scene
// draws it now), and so do small rasters; of the other ones drawn longer
// ago the largest goes first.
TEST_F(RasterCacheTest, OverTheBudgetTheLargestNotDrawnLatelyGoesFirst) {
  const auto* panel = assets_.Add("cache/panel", SolidSvg(100, 100, "#0000ff"));
  const auto* large = assets_.Add("cache/large", SolidSvg(100, 100, "#00ff00"));
  const auto* digit = assets_.Add("cache/digit", SolidSvg(100, 100, "#ff00ff"));
  auto bytes = [&](const engine::Sprite& s, int side, std::uint64_t frame) {
    return cache_.Find(s, side, side, false, Color::White(), false, frame).raster->Bytes();
  };
  const std::size_t small = bytes(*digit, 20, 5);      // drawn longest ago, and small
  const std::size_t older = bytes(*panel, 300, 10);    // a panel closed long ago
  const std::size_t larger = bytes(*large, 400, 40);   // larger, closed later
  const std::size_t shown = bytes(*square_, 300, 80);  // drawn in the last frame
  cache_.SetKeptSmall(older / 2);
  cache_.SetBudget(shown + older + small + 16);
  cache_.Evict(81, 600, 30);
  EXPECT_EQ(cache_.DroppedBytes(), larger) << "the largest alone went, which was enough";
  EXPECT_EQ(cache_.Bytes(), shown + older + small);
  cache_.SetBudget(0);
  cache_.Evict(82, 600, 30);
  EXPECT_EQ(cache_.Bytes(), shown + small) << "what was drawn in the last frames and the small one stay";
  cache_.Evict(200, 600, 30);
  EXPECT_EQ(cache_.Bytes(), small) << "once not drawn lately, it goes too";
}

// The raster budget follows the screen: a few screens' pixels, within bounds.
TEST(RasterBudget, FollowsTheScreenWithinBounds) {
  const struct {
    int w, h;
    std::size_t bytes;
  } cases[] = {
      {720, 1280, engine::Graphics::kScreensOfRasters * 720 * 1280 * 4},
      {600, 1000, engine::Graphics::kScreensOfRasters * 600 * 1000 * 4},
      {120, 160, std::size_t{8} << 20},     // a tiny screen keeps a floor
      {1440, 3200, std::size_t{32} << 20},  // a huge one a ceiling
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::Graphics::RasterBudget(c.w, c.h), c.bytes) << c.w << "x" << c.h;
}

TEST(BandedRaster, BandsMadeSideBySideGiveThePixelsOfOnePass) {
  AssetFolder assets;
  // Edges at every angle, a stroke, a gradient, a viewBox that does not start
  // at 0 and a root size that is not the viewBox's.
  const auto* art = assets.Add(
      "bands/art",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"200\" viewBox=\"10 -20 60 100\">"
      "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#ff0000\"/>"
      "<stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient></defs>"
      "<rect x=\"10\" y=\"-20\" width=\"60\" height=\"100\" fill=\"url(#g)\"/>"
      "<circle cx=\"40\" cy=\"30\" r=\"27\" fill=\"#ffee00\" fill-opacity=\"0.6\" stroke=\"#000\" stroke-width=\"3\"/>"
      "<path d=\"M12 78 L68 -18 L40 60 Z\" fill=\"#22aa44\"/></svg>");
  const struct {
    int w, h, bands;
  } cases[] = {{300, 500, 4}, {300, 500, 3}, {257, 901, 4}, {300, 300, 2} /* stretched: own shape first */};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.bands));
    std::string error;
    const Raster one = engine::RasteriseSvg(*art, c.w, c.h, {}, false, &error);
    const Raster banded = engine::RasteriseSvg(*art, c.w, c.h, {}, false, &error, std::size_t{1} << 30, c.bands);
    ASSERT_FALSE(one.Empty()) << error;
    ASSERT_EQ(banded.Width(), one.Width());
    ASSERT_EQ(banded.Height(), one.Height());
    // The rasteriser steps long edges from where it meets them, so an edge
    // may land a fraction of a pixel elsewhere: nearly every pixel is equal,
    // the others lie within their one-pass neighbourhood (an edge moved by
    // less than a pixel) but for a few at the tips of slivers.
    std::size_t differing = 0, outside = 0;
    for (int y = 0; y < one.Height(); ++y)
      for (int x = 0; x < one.Width(); ++x) {
        const std::uint32_t b = banded.Row(y)[x];
        if (b == one.Row(y)[x]) continue;
        ++differing;
        for (int shift = 0; shift < 32; shift += 8) {
          int lo = 255, hi = 0;
          for (int ny = std::max(0, y - 1); ny <= std::min(one.Height() - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(one.Width() - 1, x + 1); ++nx) {
              const int v = static_cast<int>((one.Row(ny)[nx] >> shift) & 0xff);
              lo = std::min(lo, v);
              hi = std::max(hi, v);
            }
          const int v = static_cast<int>((b >> shift) & 0xff);
          if (v < lo - 1 || v > hi + 1) ++outside;
        }
      }
    EXPECT_LT(outside, one.Pixels().size() / 5000);
    EXPECT_LT(differing, one.Pixels().size() / 50);
  }
}

TEST(PictureBudget, FitsAnySizeWithinItKeepingItsShape) {
  const struct {
    int w, h;
    std::size_t budget;
    int wantW, wantH;
  } cases[] = {
      {100, 100, 10000, 100, 100},      // at the budget: untouched
      {200, 200, 10000, 100, 100},      // four times over: halved each way
      {8192, 8192, 921600, 960, 960},   // an SVG claiming a huge square
      {8192, 64, 230400, 5430, 42},     // a long strip keeps its shape
      {3000, 1, 100, 100, 1},           // never below one pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.budget));
    int w = c.w, h = c.h;
    RasterCache::FitBudget(c.budget, w, h);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
    EXPECT_LE(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), c.budget);
  }
}

TEST_F(RasterCacheTest, APictureDrawnLargerThanTheBudgetIsRasterisedWithinItAndToldOnce) {
  engine::log::Capture log;
  cache_.SetPictureBudget(200 * 100);
  const auto found = cache_.Find(*square_, 2000, 1000, false, Color::White(), false, 1);
  ASSERT_NE(found.raster, nullptr);
  EXPECT_EQ(found.raster->Width(), 200);
  EXPECT_EQ(found.raster->Height(), 100);
  EXPECT_EQ(cache_.LargestRaster(), 200u * 100u);
  // Asked again (or a little larger): the same raster, nothing told again.
  EXPECT_EQ(cache_.Find(*square_, 2010, 1005, false, Color::White(), false, 2).raster, found.raster);
  EXPECT_EQ(cache_.SvgRasterCount(), 1u);
  int told = 0;
  for (const auto& line : log.Lines())
    told += line.text.find("drawn at 2000x1000, more than the 20000 pixels one picture may take; rasterised at "
                           "200x100") != std::string::npos;
  EXPECT_EQ(told, 1);
  // Within the budget: its own size, once the new size has held.
  cache_.Find(*square_, 100, 100, false, Color::White(), false, 3);
  EXPECT_EQ(cache_.Find(*square_, 100, 100, false, Color::White(), false, 3 + RasterCache::kSettleFrames)
                .raster->Width(),
            100);
}

TEST_F(RasterCacheTest, AnUnrasterisableSpriteIsReportedOnceAndGivesNothing) {
  const auto* broken = assets_.Add("cache/broken", "<svg width=\"10\" height=\"10\"><path d=\"\"/></svg>");
  // The picture parses but has nothing to draw: an empty, fully clear raster
  // is still a raster; a sprite that is not valid gives none.
  EXPECT_NE(cache_.Find(*broken, 10, 10, false, Color::White(), false, 1).raster, nullptr);
  const auto* missing = engine::Sprite::Get("cache/not_there");
  EXPECT_EQ(cache_.Find(*missing, 10, 10, false, Color::White(), false, 1).raster, nullptr);
}

}  // namespace

namespace {

// The first frame of a scene makes the picture that hides the screen first,
// then gathers the rest by drawing once without pixels and makes them
// together: a picture hidden behind an opaque full-screen one is never
// rasterised.
TEST(FirstFrame, GathersItsPicturesAndKeepsNoneOfTheHiddenOnes) {
  AssetFolder assets;
  const auto* back = assets.Add("gather/back", PathSquareSvg(100, 100, "#ff0000"));
  const auto* wall = assets.Add("gather/wall", PathSquareSvg(400, 400, "#00ff00"));
  const auto* front = assets.Add("gather/front", PathSquareSvg(50, 50, "#0000ff"));
  render_test::Screen screen(200, 200);
  screen.AddCamera(1);  // 100 px per unit
  screen.AddSprite(back, {0, 0}, 0);
  screen.AddSprite(wall, {0, 0}, 1);  // 400 x 400 px: covers the screen
  screen.AddSprite(front, {0, 0}, 2);
  screen.Frame();
  EXPECT_EQ(screen.System().LastHiddenCount(), 1u);
  auto is = [&](int x, int y, int r, int g, int b) {
    const render_test::Rgb p = screen.Pixel(x, y);
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
  };
  EXPECT_TRUE(is(100, 100, 0, 0, 255));
  EXPECT_TRUE(is(10, 10, 0, 255, 0));
  EXPECT_EQ(screen.Graphics().Rasters().SvgRasterCount(), 2u);
  // The wall, twice the screen's size, keeps only the part on screen.
  constexpr std::size_t kept = 200 + 2 * RasterCache::kWindowMargin;
  EXPECT_EQ(screen.Graphics().Rasters().Bytes(), (kept * kept + 50 * 50) * 4 + (kept + 50) * sizeof(engine::RasterRow));
  screen.Frame();
  EXPECT_EQ(screen.Graphics().Rasters().SvgRasterCount(), 2u) << "a steady frame rasterises nothing";
}

// A size asked for mid-run, with and without a disk store whose worker
// makes rasters ahead: with the worker, the nearest raster is drawn until
// the new one is ready and nothing is rasterised on the drawing thread;
// without it, the new size is made there; with no raster of the picture at
// all, the frame waits, and that is counted apart.
TEST_F(RasterCacheTest, ANewSizeIsMadeOnTheWorkerWhileTheNearestIsDrawn) {
  struct Case {
    const char* what;
    bool store;
    bool background;
    bool drawnBefore;  // a raster of the picture exists already
    std::uint64_t drawingThread, waited, deferred;
  };
  const Case cases[] = {
      {"worker", true, true, true, 0, 0, 1},
      {"store without a worker", true, false, true, 1, 0, 0},
      {"no store", false, false, true, 1, 0, 0},
      {"nothing to draw meanwhile", true, true, false, 1, 1, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RasterCache cache;
    testing_support::TempDir folder("ko_raster_defer_");
    std::optional<engine::RasterStore> store;
    if (c.store) store.emplace(folder.Path() / "rasters", std::size_t{8} << 20, c.background);
    if (store) cache.SetStore(&*store);
    const engine::Sprite* picture = assets_.Add("cache/defer_" + std::to_string(n++), SolidSvg(100, 100, "#2060c0"));
    std::uint64_t frame = 1;
    const Raster* first = nullptr;
    if (c.drawnBefore) {
      cache.BeginCollecting();
      cache.Find(*picture, 100, 100, false, Color::White(), false, frame);
      cache.RasteriseCollected();  // the first frame: made on the workers
      first = cache.Find(*picture, 100, 100, false, Color::White(), false, frame++).raster;
      ASSERT_NE(first, nullptr);
    }
    const std::uint64_t before = cache.DrawingThreadSvgCount();
    // Held at a new size up to the first frame past settling: the frame that
    // makes it, or hands it to the worker (which may finish at any moment
    // after, so no later frame is looked at before the flush).
    const Raster* drawn = nullptr;
    for (std::uint64_t i = 0; i <= RasterCache::kSettleFrames; ++i, ++frame)
      drawn = cache.Find(*picture, 60, 60, false, Color::White(), false, frame).raster;
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(cache.DrawingThreadSvgCount() - before, c.drawingThread);
    EXPECT_EQ(cache.WaitedSvgCount(), c.waited);
    EXPECT_EQ(cache.DeferredCount(), c.deferred);
    if (c.deferred) {
      EXPECT_EQ(drawn, first) << "the nearest raster, drawn scaled meanwhile";
      store->Flush();
      // Once the worker is done, a later frame takes the new size.
      for (int i = 0; i < 40 && drawn->Width() != 60; ++i, ++frame)
        drawn = cache.Find(*picture, 60, 60, false, Color::White(), false, frame).raster;
      EXPECT_EQ(drawn->Width(), 60);
      EXPECT_EQ(cache.DrawingThreadSvgCount() - before, 0u);
    } else {
      EXPECT_EQ(drawn->Width(), 60);
    }
  }
}

// A picture kept in part, asked for at a new size: the part it has stands in,
// drawn scaled, while the worker makes the new one, when it holds what the
// screen shows at that size; else there is nothing to draw meanwhile.
TEST_F(RasterCacheTest, APartStandsInForANewSizeOnlyWhereItHoldsTheSeenPart) {
  using engine::PictureWindow;
  const int m = RasterCache::kWindowMargin;
  struct Case {
    const char* what;
    PictureWindow seenAfter;  // at 440 x 440
    bool standsIn;
  };
  const Case cases[] = {
      {"the same part of the screen, scaled", {110, 110, 220, 220}, true},
      {"a part it never kept", {0, 0, 220, 220}, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir folder("ko_raster_part_");
    engine::RasterStore store(folder.Path() / "rasters", std::size_t{8} << 20);
    RasterCache cache;
    cache.SetStore(&store);
    const engine::Sprite* picture = assets_.Add("cache/part_" + std::to_string(n++), PathSquareSvg(100, 100, "#2060c0"));
    const PictureWindow seen{100, 100, 200, 200};
    std::uint64_t frame = 1;
    cache.BeginCollecting();
    cache.Find(*picture, 400, 400, false, Color::White(), false, frame, &seen);
    cache.RasteriseCollected();
    const auto first = cache.Find(*picture, 400, 400, false, Color::White(), false, frame++, &seen);
    ASSERT_NE(first.raster, nullptr);
    EXPECT_EQ(first.raster->Width(), 200 + 2 * m);
    EXPECT_EQ(first.window.x, 100 - m);
    EXPECT_EQ(first.wholeW, 400);
    RasterCache::Found drawn = cache.Find(*picture, 440, 440, false, Color::White(), false, frame++, &c.seenAfter);
    if (c.standsIn) {
      EXPECT_EQ(drawn.raster, first.raster) << "the part it has, drawn scaled while the size settles";
      EXPECT_EQ(drawn.wholeW, 400);
    }
    for (std::uint64_t i = 0; i <= RasterCache::kSettleFrames + 2; ++i, ++frame)
      drawn = cache.Find(*picture, 440, 440, false, Color::White(), false, frame, &c.seenAfter);
    ASSERT_NE(drawn.raster, nullptr);
    EXPECT_EQ(cache.DrawingThreadSvgCount(), c.standsIn ? 0u : 1u);
    EXPECT_EQ(cache.WaitedSvgCount(), c.standsIn ? 0u : 1u);
    if (c.standsIn) {
      // Made on the worker meanwhile; a later frame takes it.
      store.Flush();
      for (int i = 0; i < 40 && drawn.wholeW != 440; ++i, ++frame)
        drawn = cache.Find(*picture, 440, 440, false, Color::White(), false, frame, &c.seenAfter);
      EXPECT_EQ(cache.DrawingThreadSvgCount(), 0u);
    }
    // Either way the new size's own part, of the seen part and its margin.
    EXPECT_EQ(drawn.wholeW, 440);
    EXPECT_EQ(drawn.window.x, std::max(c.seenAfter.x - m, 0));
    EXPECT_EQ(drawn.raster->Width(), std::min(c.seenAfter.x + c.seenAfter.w + m, 440) - drawn.window.x);
  }
}

}  // namespace

namespace {

// Pictures made side by side for a first frame hold their scratch memory at
// the same moment: beside the largest in hand, the batch keeps the others
// within the bound (a picture alone larger than it is still made), and
// makes every one.
TEST(CollectedBatch, KeepsTheScratchMemoryInHandWithinItsBound) {
  AssetFolder assets;
  const auto* square = assets.Add("batch/square", PathSquareSvg(100, 100, "#3366ff"));
  const auto* wide = assets.Add("batch/wide", PathSquareSvg(200, 100, "#ff6633"));
  const struct {
    const engine::Sprite* sprite;
    int w, h;
  } asked[] = {{square, 400, 400}, {square, 300, 300}, {wide, 500, 250}, {square, 250, 250},
               {wide, 360, 180},   {square, 200, 200}, {square, 150, 150}, {wide, 320, 160}};
  struct Case {
    const char* name;
    std::size_t bound;
  };
  RasterCache probe;
  const std::size_t largest = probe.ScratchBytes(*square, 400, 400);
  const Case cases[] = {{"one at a time", 0}, {"a few small ones beside", 1024 * 1024}, {"two of the smaller", 2 * 1024 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RasterCache cache;
    cache.SetConcurrentBytes(c.bound);
    cache.BeginCollecting();
    for (const auto& a : asked) cache.Find(*a.sprite, a.w, a.h, false, Color::White(), false, 1);
    cache.RasteriseCollected();
    EXPECT_LE(cache.LastScratchPeak(), c.bound + largest);
    EXPECT_GE(cache.LastScratchPeak(), largest);
    EXPECT_EQ(cache.SvgRasterCount(), std::size(asked));
    for (const auto& a : asked) {
      const auto found = cache.Find(*a.sprite, a.w, a.h, false, Color::White(), false, 2);
      ASSERT_NE(found.raster, nullptr);
      EXPECT_EQ(found.raster->Width(), a.w);
      EXPECT_EQ(found.raster->Row(a.h / 2)[a.w / 2] >> 24, 0xffu);
    }
  }
}

}  // namespace

namespace next_scene {

// The pictures of the scene before that a new scene's first frame does not
// draw go before that frame's are made: the two sets are never held
// together. What both draw stays, made once.
TEST(NextScene, GatheringDropsTheScenesBeforeThatItDoesNotDrawBeforeMaking) {
  AssetFolder assets;
  const auto* before = assets.Add("next/before", SolidSvg(100, 100, "#c02020"));
  const auto* both = assets.Add("next/both", SolidSvg(100, 100, "#20c020"));
  const auto* after = assets.Add("next/after", SolidSvg(100, 100, "#2020c0"));
  RasterCache cache;
  std::uint64_t frame = 1;
  cache.BeginCollecting();
  cache.Find(*before, 300, 300, false, Color::White(), false, frame);
  cache.Find(*both, 40, 40, false, Color::White(), false, frame);
  cache.RasteriseCollected();
  ASSERT_NE(cache.Find(*before, 300, 300, false, Color::White(), false, frame).raster, nullptr);
  ASSERT_NE(cache.Find(*both, 40, 40, false, Color::White(), false, frame).raster, nullptr);
  const std::size_t held = cache.Bytes();
  ASSERT_EQ(cache.PeakBytes(), held);
  ++frame;
  cache.BeginCollecting();
  cache.Find(*both, 40, 40, false, Color::White(), false, frame);
  cache.Find(*after, 300, 300, false, Color::White(), false, frame);
  cache.RasteriseCollected();
  EXPECT_EQ(cache.SvgRasterCount(), 3u) << "the shared picture is not made again";
  EXPECT_EQ(cache.Bytes(), held) << "the new scene's picture took the old one's place";
  EXPECT_EQ(cache.PeakBytes(), held) << "never both at once";
  EXPECT_NE(cache.Find(*after, 300, 300, false, Color::White(), false, frame).raster, nullptr);
  EXPECT_EQ(cache.SvgRasterCount(), 3u);
}

TEST(NextScene, AForgottenPictureGoesWholeAndIsMadeAgainWhenAskedFor) {
  AssetFolder assets;
  const auto* picture = assets.Add("next/forgotten", SolidSvg(100, 100, "#808020"));
  const auto* other = assets.Add("next/kept", SolidSvg(100, 100, "#208080"));
  RasterCache cache;
  ASSERT_NE(cache.Find(*other, 60, 60, false, Color::White(), false, 1).raster, nullptr);
  const std::size_t otherBytes = cache.Bytes();
  ASSERT_NE(cache.Find(*picture, 80, 80, false, Color::White(), false, 1).raster, nullptr);
  ASSERT_NE(cache.Find(*picture, 80, 80, true, Color::White(), false, 1).raster, nullptr);  // its flash
  ASSERT_GT(cache.Bytes(), otherBytes);
  cache.Forget(*picture);
  EXPECT_EQ(cache.Bytes(), otherBytes) << "both of its rasters went";
  cache.Forget(*picture);
  EXPECT_EQ(cache.Bytes(), otherBytes);
  const std::uint64_t made = cache.SvgRasterCount();
  EXPECT_NE(cache.Find(*other, 60, 60, false, Color::White(), false, 2).raster, nullptr);
  EXPECT_EQ(cache.SvgRasterCount(), made) << "the other picture stays";
  EXPECT_NE(cache.Find(*picture, 80, 80, false, Color::White(), false, 2).raster, nullptr);
  EXPECT_EQ(cache.SvgRasterCount(), made + 1);
}

// A renderer that shows one of several pictures a run picks (the column's
// backdrop): when the next load picks another, the last one's raster goes
// before the new one is made.
TEST(NextScene, AnotherChoiceOfTheSameRendererTakesTheLastOnesPlace) {
  AssetFolder assets;
  const auto* meadow = assets.Add("next/meadow", PathSquareSvg(100, 100, "#30a030"));
  const auto* snow = assets.Add("next/snow", PathSquareSvg(100, 100, "#e0e0f0"));
  render_test::Screen screen(200, 200);
  static const engine::Sprite* shown = nullptr;
  static const engine::Sprite* choices[2] = {};
  shown = meadow;
  choices[0] = meadow;
  choices[1] = snow;
  engine::World::RegisterScene("NextSceneChoices", [](engine::World& world) {
    auto& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().SetOrthographicSize(1);  // 100 px per unit
    auto& back = world.CreateObject("Backdrop");
    back.GetTransform().SetLocalScale({4, 4, 1});  // 400 x 400 px: covers the screen
    auto& renderer = back.AddComponent<engine::SpriteRenderer>(shown);
    for (const engine::Sprite* c : choices) renderer.mayShow.push_back({c});
  });
  ASSERT_TRUE(screen.World().LoadSceneNow("NextSceneChoices"));
  screen.Frame();
  const engine::RasterCache& rasters = screen.Graphics().Rasters();
  const std::size_t one = rasters.Bytes();
  ASSERT_GT(one, 0u);
  EXPECT_EQ(screen.Pixel(100, 100).g, 0xa0);
  shown = snow;
  ASSERT_TRUE(screen.World().LoadSceneNow("NextSceneChoices"));
  screen.Frame();
  EXPECT_EQ(screen.Pixel(100, 100).r, 0xe0);
  EXPECT_EQ(rasters.SvgRasterCount(), 2u);
  EXPECT_EQ(rasters.Bytes(), one);
  EXPECT_EQ(rasters.PeakBytes(), one) << "the two backdrops were held at once";
}

// The next run's backdrop, read from the disk store on the drawing thread in
// the frame the last run's is forgotten, goes into the last one's memory:
// no new pages to map and clear. Memory kept aside and not used goes back
// at the end of that frame, or at the sweep.
TEST(NextScene, ABackdropIsReadIntoTheMemoryOfTheOneItReplaces) {
  AssetFolder assets;
  const auto* meadow = assets.Add("next/spare_meadow", SolidSvg(100, 100, "#30a030"));
  const auto* snow = assets.Add("next/spare_snow", SolidSvg(100, 100, "#e0e0f0"));
  const auto* small = assets.Add("next/spare_small", SolidSvg(100, 100, "#202020"));
  testing_support::TempDir folder("ko_raster_spare_");
  engine::RasterStore store(folder.Path() / "rasters", std::size_t{8} << 20, /*background=*/false);
  RasterCache cache;
  cache.SetStore(&store);
  // Both backdrops stored by an earlier run; this one shows the meadow.
  ASSERT_NE(cache.Find(*snow, 300, 300, false, Color::White(), false, 1).raster, nullptr);
  cache.Forget(*snow);
  cache.DropUnaskedCollected(1);
  ASSERT_EQ(cache.SpareBytes(), 0u);
  const Raster* old = cache.Find(*meadow, 300, 300, false, Color::White(), false, 1).raster;
  ASSERT_NE(old, nullptr);
  ASSERT_NE(cache.Find(*small, 20, 20, false, Color::White(), false, 1).raster, nullptr);
  const std::uint32_t* memory = old->Pixels().data();

  // The next run shows the snow: the small picture's memory is too little
  // to take the meadow's place.
  cache.Forget(*meadow);
  cache.Forget(*small);
  EXPECT_EQ(cache.Bytes(), 0u) << "the forgotten rasters count no more";
  EXPECT_EQ(cache.SpareBytes(), std::size_t{300} * 300 * 4);
  const std::uint64_t made = cache.SvgRasterCount();
  const Raster* shown = cache.Find(*snow, 300, 300, false, Color::White(), false, 2).raster;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(cache.SvgRasterCount(), made) << "read from the store";
  EXPECT_EQ(shown->Pixels().data(), memory) << "into the meadow's memory";
  EXPECT_EQ(shown->Row(150)[150], 0xffe0e0f0u) << "every pixel written anew";
  EXPECT_EQ(shown->Row(0)[0], 0xffe0e0f0u);
  EXPECT_EQ(shown->Row(299)[299], 0xffe0e0f0u);
  EXPECT_EQ(cache.SpareBytes(), 0u);
  EXPECT_EQ(cache.Bytes(), shown->Bytes());

  // Kept aside and not read into: handed back at the end of the first
  // frame, or at the sweep.
  for (const bool atSweep : {false, true}) {
    SCOPED_TRACE(atSweep ? "sweep" : "end of the first frame");
    ASSERT_NE(cache.Find(*small, 20, 20, false, Color::White(), false, 3).raster, nullptr);
    cache.Forget(*small);
    EXPECT_EQ(cache.SpareBytes(), std::size_t{20} * 20 * 4);
    if (atSweep)
      cache.Evict(3, 1000);
    else
      cache.DropUnaskedCollected(3);
    EXPECT_EQ(cache.SpareBytes(), 0u);
  }
}

}  // namespace next_scene
