#include "engine/render/canvas_pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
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


// A frame of `width` x `height` opaque pixels, each different, and the same
// frame as the canvas takes it.
struct Frames {
  int width, height;
  std::vector<std::uint32_t> argb;
  std::vector<std::uint8_t> rgba;
  Frames(int w, int h) : width(w), height(h), argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xff000000u | static_cast<std::uint32_t>(0x010305u * (i + 1));
    rgba.resize(argb.size() * 4);
    ToCanvasOrder(argb.data(), static_cast<std::size_t>(w), w, h, rgba.data());
  }
  std::uint32_t& At(int x, int y) { return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
  CanvasChanges Show() { return ToCanvasOrderChanges(argb.data(), static_cast<std::size_t>(width), width, height, rgba.data()); }
};

std::string Describe(const CanvasChanges& changes) {
  std::string text;
  for (int i = 0; i < changes.count; ++i) {
    const PixelRect& b = changes.bands[i];
    text += "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + " " + std::to_string(b.x1) + "," +
            std::to_string(b.y1) + ")";
  }
  return text;
}

TEST(CanvasPixels, AFrameLikeTheLastChangesNothing) {
  Frames frames(13, 5);
  const std::vector<std::uint8_t> before = frames.rgba;
  const CanvasChanges changes = frames.Show();
  EXPECT_TRUE(changes.Empty()) << Describe(changes);
  EXPECT_EQ(frames.rgba, before);
}

TEST(CanvasPixels, ChangedPixelsComeBackAsBands) {
  // 14 x 50: the four-at-a-time part and a remainder of two in every row.
  struct ChangeCase {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
    std::string bands;
  };
  const ChangeCase cases[] = {
      // Columns are found four at a time in the vector part, one at a time
      // in the remainder.
      {"one pixel", {{5, 7}}, "[4,7 8,8)"},
      {"one pixel of the remainder", {{13, 0}}, "[13,0 14,1)"},
      {"the first and the last pixel of a row", {{0, 3}, {13, 3}}, "[0,3 14,4)"},
      {"rows close together share a band", {{1, 2}, {9, 10}}, "[0,2 12,11)"},
      {"rows far apart are bands of their own", {{1, 2}, {9, 30}}, "[0,2 4,3)[8,30 12,31)"},
      // A row within eight of a band's last row joins it.
      {"a row just close enough", {{0, 10}, {0, 19}}, "[0,10 4,20)"},
      {"a row just too far", {{0, 10}, {0, 20}}, "[0,10 4,11)[0,20 4,21)"},
      // Five changes far apart: the two nearest (rows 12 and 22) are joined.
      {"more changes than bands", {{0, 0}, {0, 12}, {0, 22}, {0, 34}, {12, 46}},
       "[0,0 4,1)[0,12 4,23)[0,34 4,35)[12,46 13,47)"},
      {"the new change nearest the last band joins it", {{0, 0}, {0, 12}, {0, 24}, {0, 36}, {4, 47}},
       "[0,0 4,1)[0,12 4,13)[0,24 4,25)[0,36 8,48)"},
  };
  for (const ChangeCase& c : cases) {
    Frames frames(14, 50);
    for (const auto& [x, y] : c.pixels) frames.At(x, y) ^= 0x00204080u;
    const CanvasChanges changes = frames.Show();
    EXPECT_EQ(Describe(changes), c.bands) << c.name;
    // What is written is the new frame, whole.
    std::vector<std::uint8_t> want(frames.rgba.size());
    ToCanvasOrder(frames.argb.data(), 14, 14, 50, want.data());
    EXPECT_EQ(frames.rgba, want) << c.name;
    EXPECT_TRUE(frames.Show().Empty()) << c.name << ": shown again unchanged";
  }
}

TEST(CanvasPixels, EveryChangeOfAFrameIsInsideABand) {
  // Changes scattered over a frame, more of them than bands: each pixel
  // that differs lies in one of the bands, and the bands are in order and
  // apart from each other.
  Frames frames(37, 400);
  std::uint32_t seed = 12345;
  std::vector<std::pair<int, int>> changed;
  for (int i = 0; i < 60; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>((seed >> 8) % 37), y = static_cast<int>((seed >> 16) % 400);
    frames.At(x, y) ^= 0x00010101u;
    changed.emplace_back(x, y);
  }
  const CanvasChanges changes = frames.Show();
  ASSERT_EQ(changes.count, CanvasChanges::kMaxBands);
  for (int i = 0; i + 1 < changes.count; ++i) EXPECT_LT(changes.bands[i].y1, changes.bands[i + 1].y0) << Describe(changes);
  for (const auto& [x, y] : changed) {
    bool inside = false;
    for (int i = 0; i < changes.count; ++i) {
      const PixelRect& b = changes.bands[i];
      inside = inside || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
    }
    EXPECT_TRUE(inside) << x << "," << y << " outside " << Describe(changes);
  }
}

TEST(CanvasPixels, AFreshCanvasBufferChangesWhole) {
  // A buffer just made (all zero) holds no frame: every opaque pixel differs.
  Frames frames(9, 6);
  std::fill(frames.rgba.begin(), frames.rgba.end(), 0);
  EXPECT_EQ(Describe(frames.Show()), "[0,0 9,6)");
}

}  // namespace
}  // namespace engine
