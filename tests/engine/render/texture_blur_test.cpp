// The blur drawn through an SDL renderer: it tints by its look whether it is
// drawn at full strength (tint folded into the small picture) or fading in
// (tint filled over afterwards), smooths what is behind its rectangle, and
// leaves everything outside the rectangle as it was.
#include "engine/render/texture_blur.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kSize = 64;
const SDL_Rect kArea{16, 8, 32, 48};

// A software renderer drawing into a surface of its own.
struct Canvas {
  Canvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void Fill(Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_RenderClear(renderer);
  }
  // Vertical stripes eight pixels wide, white from x = 0, black from 8 …:
  // wider than the 4 x 4 reduction, so only the blur itself smooths them.
  void Stripes() {
    Fill(0, 0, 0);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    for (int x = 0; x < kSize; x += 16) {
      const SDL_Rect bar{x, 0, 8, kSize};
      SDL_RenderFillRect(renderer, &bar);
    }
  }
  SDL_Color At(int x, int y) const {
    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST(TextureBlur, TintsByItsLookAtFullStrengthAndFadingIn) {
  const struct Case {
    const char* what;
    engine::TextureBlur::Look look;
    SDL_Color inside;  // what a uniform (200, 100, 40) picture becomes inside the area
  } cases[] = {
      {"full strength, no tint", {6, 1, 0xffffffu, false}, {200, 100, 40, 255}},
      {"full strength, halved", {6, 1, 0x808080u, true}, {100, 50, 20, 255}},
      {"full strength, red kept only", {6, 1, 0xff0000u, true}, {200, 0, 0, 255}},
      {"fading in, halved", {6, 0.5f, 0x808080u, true}, {100, 50, 20, 255}},
      {"sharp, halved", {0, 0, 0x808080u, true}, {100, 50, 20, 255}},
      {"sharp, no tint", {0, 0, 0xffffffu, false}, {200, 100, 40, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas;
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    engine::TextureBlur blur(canvas.renderer);
    canvas.Fill(200, 100, 40);
    blur.Draw(kArea, c.look, 1, true, nullptr);
    SDL_RenderPresent(canvas.renderer);
    for (const auto& [x, y] : {std::pair{kArea.x, kArea.y}, std::pair{32, 32}, std::pair{kArea.x + kArea.w - 1, kArea.y + kArea.h - 1}}) {
      const SDL_Color got = canvas.At(x, y);
      EXPECT_NEAR(got.r, c.inside.r, 2) << x << "," << y;
      EXPECT_NEAR(got.g, c.inside.g, 2) << x << "," << y;
      EXPECT_NEAR(got.b, c.inside.b, 2) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{kArea.x - 1, 32}, std::pair{kArea.x + kArea.w, 32}, std::pair{32, kArea.y - 1},
                              std::pair{32, kArea.y + kArea.h}}) {
      const SDL_Color got = canvas.At(x, y);
      EXPECT_EQ(got.r, 200) << "outside at " << x << "," << y;
      EXPECT_EQ(got.g, 100) << "outside at " << x << "," << y;
    }
  }
}

TEST(TextureBlur, SmoothsTheStripesBehindItsRectangleOnly) {
  Canvas canvas;
  ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
  engine::TextureBlur blur(canvas.renderer);
  // Several frames in a row: each works the blur out again from the sharp
  // picture (the software renderer never draws an older result).
  for (std::uint64_t frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    canvas.Stripes();
    blur.Draw(kArea, {6, 1, 0xffffffu, false}, frame, true, nullptr);
    SDL_RenderPresent(canvas.renderer);
    int lowest = 255, highest = 0;
    for (int x = kArea.x + 4; x < kArea.x + kArea.w - 4; ++x) {
      lowest = std::min<int>(lowest, canvas.At(x, 30).r);
      highest = std::max<int>(highest, canvas.At(x, 30).r);
    }
    EXPECT_LT(highest - lowest, 100) << "the stripes are smoothed (sharp: 255)";
    EXPECT_NEAR((highest + lowest) / 2, 128, 30) << "to their mean";
    EXPECT_EQ(canvas.At(kArea.x - 10, 30).r, 255) << "a white stripe outside stays";
    EXPECT_EQ(canvas.At(kArea.x - 2, 30).r, 0) << "a black stripe outside stays";
  }
}

}  // namespace
