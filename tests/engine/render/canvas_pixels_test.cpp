#include "engine/render/canvas_pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

struct Case {
  const char* name;
  std::uint32_t argb;
  std::array<std::uint8_t, 4> rgba;
};

TEST(CanvasPixels, EachChannelLandsInTheCanvasByteOrder) {
  const Case cases[] = {
      {"red", 0xffff0000u, {255, 0, 0, 255}},
      {"green", 0xff00ff00u, {0, 255, 0, 255}},
      {"blue", 0xff0000ffu, {0, 0, 255, 255}},
      {"mixed", 0xff123456u, {0x12, 0x34, 0x56, 255}},
      // The frame is shown opaque whatever alpha the drawing left behind.
      {"transparent", 0x00a0b0c0u, {0xa0, 0xb0, 0xc0, 255}},
      {"half alpha", 0x80010203u, {1, 2, 3, 255}},
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 4> out{};
    ToCanvasOrder(&c.argb, 1, 1, 1, out.data());
    EXPECT_EQ(out, c.rgba) << c.name;
  }
}

TEST(CanvasPixels, RowsArePackedAndThePitchsSlackIsSkipped) {
  // 3 x 2 pixels in rows 5 words apart; the slack holds a marker that must
  // not show up in the output.
  constexpr std::uint32_t kSlack = 0xffeeeeeeu;
  const std::vector<std::uint32_t> argb = {
      0xff000001u, 0xff000002u, 0xff000003u, kSlack, kSlack,
      0xff000004u, 0xff000005u, 0xff000006u, kSlack, kSlack,
  };
  std::vector<std::uint8_t> out(3 * 2 * 4 + 4, 0x77);  // one pixel more: nothing is written past the end
  ToCanvasOrder(argb.data(), 5, 3, 2, out.data());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out[static_cast<std::size_t>(i) * 4 + 2], i + 1) << "pixel " << i << "'s blue";
    EXPECT_EQ(out[static_cast<std::size_t>(i) * 4 + 0], 0) << "pixel " << i << "'s red";
    EXPECT_EQ(out[static_cast<std::size_t>(i) * 4 + 3], 255) << "pixel " << i << "'s alpha";
  }
  for (std::size_t i = 24; i < out.size(); ++i) EXPECT_EQ(out[i], 0x77) << "byte " << i << " past the frame";
}

TEST(CanvasPixels, WideRowsMatchPixelByPixel) {
  // Rows long enough for the four-at-a-time path and a remainder after it,
  // each pixel different, checked against the one-pixel conversion.
  for (int width : {4, 7, 8, 13}) {
    const int height = 3;
    const std::size_t pitch = static_cast<std::size_t>(width) + 2;
    std::vector<std::uint32_t> argb(pitch * height);
    for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = static_cast<std::uint32_t>(0x01020304u * (i + 1) + 0x3f00u * i);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    ToCanvasOrder(argb.data(), pitch, width, height, out.data());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = argb[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
        const std::uint8_t* q = out.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        const std::array<std::uint8_t, 4> got{q[0], q[1], q[2], q[3]};
        const std::array<std::uint8_t, 4> want{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                               static_cast<std::uint8_t>(p), 255};
        EXPECT_EQ(got, want) << "width " << width << ", pixel " << x << "," << y;
      }
  }
}

TEST(CanvasPixels, AnEmptyFrameWritesNothing) {
  const std::uint32_t pixel = 0xff102030u;
  std::array<std::uint8_t, 4> out{9, 9, 9, 9};
  ToCanvasOrder(&pixel, 1, 0, 1, out.data());
  ToCanvasOrder(&pixel, 1, 1, 0, out.data());
  ToCanvasOrder(&pixel, 1, -1, 1, out.data());
  EXPECT_EQ(out, (std::array<std::uint8_t, 4>{9, 9, 9, 9}));
}

}  // namespace
}  // namespace engine
