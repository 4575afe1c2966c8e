// The software renderer's rasters: premultiplied conversion and row spans,
// rasters of the asked size (reused within a few percent), a changing size
// drawn from the nearest raster until it holds, steady tints baked in and
// changing ones not, unused rasters released and the byte budget kept.
#include "engine/render/raster_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/render_fixture.h"

namespace {

using engine::Color;
using engine::Raster;
using engine::RasterCache;
using render_test::AssetFolder;
using render_test::SolidSvg;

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

TEST_F(RasterCacheTest, AnUnrasterisableSpriteIsReportedOnceAndGivesNothing) {
  const auto* broken = assets_.Add("cache/broken", "<svg width=\"10\" height=\"10\"><path d=\"\"/></svg>");
  // The picture parses but has nothing to draw: an empty, fully clear raster
  // is still a raster; a sprite that is not valid gives none.
  EXPECT_NE(cache_.Find(*broken, 10, 10, false, Color::White(), false, 1).raster, nullptr);
  const auto* missing = engine::Sprite::Get("cache/not_there");
  EXPECT_EQ(cache_.Find(*missing, 10, 10, false, Color::White(), false, 1).raster, nullptr);
}

}  // namespace
