// What the local ads look like: the full-screen ad card and the bottom banner
// drawn by the software renderer at the 720x1280 reference. The pictures are
// written to the build folder (ad_screen.png, ad_banner.png) for a look.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "ads/local_ad_screen.h"
#include "ads/local_banner.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace ads_test {
namespace {

struct Rgb {
  int r, g, b;
};

// Draws into a plain memory surface through the software renderer, so a test can read pixels back
// without a window. Each test gets its own surface and world.
class AdScreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    graphics_ = std::make_unique<engine::Graphics>(renderer_, surface_);
    world_ = std::make_unique<engine::World>();
    world_->AddSystem<engine::RenderSystem>(*graphics_);
  }
  // The order matters: the world's render system was given the graphics object, which was built on
  // the renderer, which draws into the surface. Each goes before what it depends on.
  void TearDown() override {
    world_.reset();
    graphics_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Rgb Pixel(int x, int y) const {
    // The pitch counts bytes and may exceed four times the width, so the row is found on a byte
    // pointer before the cast to 32-bit pixels.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xff0f0d17 gives 15, 13, 23.
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  }
  void Save(const char* name) const {
    const auto path = std::filesystem::path(KO_BINARY_DIR) / name;
    EXPECT_EQ(IMG_SavePNG(surface_, path.c_str()), 0) << IMG_GetError();
  }
  // Each channel may differ by 6, so a wanted 237 accepts 231 to 243. The label tells which spot
  // failed.
  static void ExpectNear(Rgb got, Rgb want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 6) << where;
    EXPECT_NEAR(got.g, want.g, 6) << where;
    EXPECT_NEAR(got.b, want.b, 6) << where;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::Graphics> graphics_;
  std::unique_ptr<engine::World> world_;
};

TEST_F(AdScreenRender, TheAdCardCoversTheScreenWithItsCountdownAndCloseControl) {
  ads::LocalAdScreen::Options options;
  options.caption = "Rewarded video";
  options.hint = "Watch to the end for your reward";
  options.countdown = 5;
  auto& screen = ads::LocalAdScreen::Open(options);
  // The surface holds no card until a frame has been drawn, so this comes before the picture and
  // the samples.
  world_->RunFrame(1.0f / 60);
  Save("ad_screen.png");

  ExpectNear(Pixel(10, 10), {15, 13, 23}, "backdrop");   // dark, nearly opaque
  ExpectNear(Pixel(100, 700), {255, 209, 92}, "card");   // warm card
  ExpectNear(Pixel(100, 300), {237, 92, 61}, "band");    // title band
  ExpectNear(Pixel(360, 760), {255, 247, 230}, "dial");  // countdown face, off the digit
  const auto* rect = screen.CloseButton()->Object().GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // The control's place is taken from its laid-out rectangle, and the sample is 6 pixels inside
  // its corner, so small layout moves do not break the colour check.
  const engine::ui::Rect close = rect->ScreenRect();
  EXPECT_GT(close.x, 360);   // at the card's top right
  EXPECT_LT(close.y, 400);
  ExpectNear(Pixel(static_cast<int>(close.x) + 6, static_cast<int>(close.y) + 6), {33, 23, 26}, "close control");
}

TEST_F(AdScreenRender, TheBannerIsAStripAcrossTheBottom) {
  ads::LocalBanner::Open();
  world_->RunFrame(1.0f / 60);
  Save("ad_banner.png");
  // The samples climb from the strip's face through its edge to the screen above, which shows that
  // the banner covers only the bottom.
  ExpectNear(Pixel(600, 1240), {255, 247, 230}, "banner face");
  ExpectNear(Pixel(600, 1172), {33, 23, 26}, "banner edge");
  ExpectNear(Pixel(600, 900), {0, 0, 0}, "above the banner");  // the cleared screen, untouched
}

}  // namespace
}  // namespace ads_test
