// The blitter's vector loops draw exactly the pixels of its plain ones:
// every row kernel and every public blit, over tables of widths (odd ones and
// those shorter than a vector), unaligned starts, alphas from 0 to 255,
// tints, mirroring and both modes.
#include "engine/render/blit_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/blitter.h"

namespace {

using engine::BlitMode;
using engine::BlitPlacement;
using engine::BlitTint;
using engine::PixelRect;
using engine::PixelTarget;
using engine::Raster;
namespace blit = engine::blit;
namespace loops = engine::blit::loops;

// Puts the blitter back on its best loops whatever a test did.
class BlitLoops : public ::testing::Test {
 protected:
  void TearDown() override {
    blit::UseLoops(blit::BestLoops());
    blit::UseWideLoops(true);
  }
};

// A premultiplied pixel: alpha from `alphas` in turn (or random), each
// colour channel at most it; zeros and full opacity come up often.
struct PixelMaker {
  std::mt19937 random;
  explicit PixelMaker(unsigned seed) : random(seed) {}
  std::uint32_t Next() {
    static const int kAlphas[] = {0, 0, 1, 2, 127, 128, 129, 200, 254, 255, 255, 255, -1, -1};
    int a = kAlphas[random() % std::size(kAlphas)];
    if (a < 0) a = static_cast<int>(random() % 256);
    auto channel = [&] { return a == 0 ? 0u : static_cast<std::uint32_t>(random() % static_cast<unsigned>(a + 1)); };
    return (static_cast<std::uint32_t>(a) << 24) | (channel() << 16) | (channel() << 8) | channel();
  }
  // An opaque screen pixel.
  std::uint32_t Screen() { return 0xff000000u | (random() & 0xffffffu); }
  std::vector<std::uint32_t> Row(int n, bool screen) {
    std::vector<std::uint32_t> v(static_cast<std::size_t>(n));
    for (auto& p : v) p = screen ? Screen() : Next();
    return v;
  }
};

constexpr int kWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64, 101};
constexpr int kOffsets[] = {0, 1, 2, 3};

struct Tinting {
  const char* name;
  bool modulated;
  blit::Modulate modulate;
  // Whether a copy with this tint changes the screen at all.
  bool Shows(BlitMode mode) const { return modulate.a > 1 && (mode == BlitMode::Blend || modulate.r + modulate.g + modulate.b > 3); }
};
const Tinting kTints[] = {
    {"plain", false, {}},
    {"faded", true, {128, 128, 128, 128}},
    {"coloured", true, {256, 77, 3, 256}},
    {"nearly gone", true, {1, 1, 1, 1}},
    {"dark opaque", true, {0, 0, 0, 256}},
};

TEST_F(BlitLoops, TheVectorLoopsAreThereOnEveryX86_64) {
#if defined(__x86_64__) || defined(__wasm_simd128__)
  EXPECT_EQ(blit::BestLoops(), blit::Loops::Vector);
  EXPECT_EQ(blit::UseLoops(blit::Loops::Vector), blit::Loops::Vector);
  EXPECT_EQ(blit::CurrentLoops(), blit::Loops::Vector);
#endif
  EXPECT_EQ(blit::UseLoops(blit::Loops::Scalar), blit::Loops::Scalar);
  EXPECT_EQ(blit::CurrentLoops(), blit::Loops::Scalar);
  // The 256-bit loops only where the processor has them.
  EXPECT_FALSE(blit::UseWideLoops(false));
  EXPECT_EQ(blit::UseWideLoops(true), blit::HasWideLoops());
}

// One row kernel run with both loops over the same screen row; the two
// screens must be equal pixel for pixel.
template <typename Kernel>
void ExpectSameRows(const char* what, Kernel kernel) {
  PixelMaker make(17);
  for (int width : kWidths)
    for (int offset : kOffsets) {
      const std::vector<std::uint32_t> screen = make.Row(width + 8, true);
      const std::vector<std::uint32_t> picture = make.Row(width + 8, false);
      std::vector<std::uint32_t> plain = screen, vector = screen;
      blit::UseLoops(blit::Loops::Scalar);
      kernel(plain.data() + offset, width, picture);
      blit::UseLoops(blit::Loops::Vector);
      kernel(vector.data() + offset, width, picture);
      ASSERT_EQ(plain, vector) << what << ", width " << width << ", offset " << offset;
      // The pixels around the row are left alone.
      for (int i = 0; i < offset; ++i) ASSERT_EQ(vector[static_cast<std::size_t>(i)], screen[static_cast<std::size_t>(i)]);
      for (std::size_t i = static_cast<std::size_t>(offset + width); i < screen.size(); ++i)
        ASSERT_EQ(vector[i], screen[i]) << what << ", width " << width << ", past the row";
    }
}

TEST_F(BlitLoops, BlendedAndAddedRowsMatchThePlainLoops) {
  for (const Tinting& tint : kTints)
    for (bool mirror : {false, true})
      for (bool add : {false, true}) {
        SCOPED_TRACE(std::string(tint.name) + (mirror ? ", mirrored" : "") + (add ? ", added" : ", blended"));
        ExpectSameRows("row", [&](std::uint32_t* out, int n, const std::vector<std::uint32_t>& in) {
          const blit::RowSource source{mirror ? in.data() + n - 1 : in.data(), mirror,
                                       tint.modulated ? &tint.modulate : nullptr};
          if (add)
            loops::AddRow(out, n, source);
          else
            loops::BlendRow(out, n, source);
        });
      }
}

TEST_F(BlitLoops, FilledRowsMatchThePlainLoops) {
  const std::uint32_t colours[] = {0xff336699u, 0x80402010u, 0x01010101u, 0xfe7f0000u, 0x00000000u, 0x40404040u};
  for (std::uint32_t colour : colours) {
    SCOPED_TRACE(colour);
    ExpectSameRows("fill", [&](std::uint32_t* out, int n, const std::vector<std::uint32_t>&) {
      loops::FillRow(out, n, colour);
    });
    ExpectSameRows("fill over", [&](std::uint32_t* out, int n, const std::vector<std::uint32_t>&) {
      loops::FillOverRow(out, n, colour);
    });
  }
}

// The two loops on copies of one screen, through the public blits.
struct TwoScreens {
  int w, h;
  std::vector<std::uint32_t> before, plain, vector;
  TwoScreens(int width, int height, PixelMaker& make) : w(width), h(height) {
    before = make.Row(w * h, true);
    plain = vector = before;
  }
  bool Changed() const { return vector != before; }
  template <typename Draw>
  void Both(PixelRect clip, Draw draw) {
    PixelTarget a{plain.data(), w, h, w, clip}, b{vector.data(), w, h, w, clip};
    blit::UseLoops(blit::Loops::Scalar);
    draw(a);
    blit::UseLoops(blit::Loops::Vector);
    draw(b);
  }
  // Index of the first pixel that differs, or -1.
  long FirstDifference() const {
    for (std::size_t i = 0; i < plain.size(); ++i)
      if (plain[i] != vector[i]) return static_cast<long>(i);
    return -1;
  }
};

struct CopyCase {
  int rw, rh;    // raster size
  int x, y;      // where it lands
  PixelRect clip;
};
const CopyCase kCopies[] = {
    {13, 9, 3, 2, {0, 0, 40, 30}},    // odd width, inside
    {13, 9, -5, -3, {0, 0, 40, 30}},  // cut at the top-left
    {21, 11, 30, 25, {0, 0, 40, 30}}, // cut at the bottom-right
    {33, 17, 1, 1, {5, 3, 34, 19}},   // clip with unaligned edges
    {3, 3, 7, 7, {0, 0, 40, 30}},     // narrower than a vector
    {40, 30, 0, 0, {0, 0, 40, 30}},   // the whole screen
};

TEST_F(BlitLoops, UprightCopiesMatchThePlainLoops) {
  PixelMaker make(5);
  for (const CopyCase& k : kCopies)
    for (const Tinting& tint : kTints)
      for (bool mirror : {false, true})
        for (BlitMode mode : {BlitMode::Blend, BlitMode::Add}) {
          const Raster raster(k.rw, k.rh, make.Row(k.rw * k.rh, false));
          const BlitTint t = tint.modulated ? BlitTint{tint.modulate.r, tint.modulate.g, tint.modulate.b, tint.modulate.a}
                                            : BlitTint{};
          TwoScreens screens(40, 30, make);
          screens.Both(k.clip, [&](PixelTarget& target) {
            blit::Copy(target, raster, {1, 0, k.rw, k.rh}, k.x, k.y, mirror, t, mode);
          });
          if (tint.Shows(mode)) {
            ASSERT_TRUE(screens.Changed());
          }
          ASSERT_EQ(screens.FirstDifference(), -1)
              << k.rw << "x" << k.rh << " at " << k.x << "," << k.y << ", " << tint.name << (mirror ? ", mirrored" : "")
              << (mode == BlitMode::Add ? ", added" : "");
        }
}

TEST_F(BlitLoops, OpaqueRasterWithASoftEdgeMatchesThePlainLoops) {
  // Solid runs are moved whole; the soft ends on either side are blended.
  PixelMaker make(9);
  std::vector<std::uint32_t> px;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 27; ++x) px.push_back(x < 5 || x > 20 ? make.Next() : make.Screen());
  const Raster raster(27, 6, px);
  TwoScreens screens(40, 10, make);
  screens.Both({0, 0, 40, 10}, [&](PixelTarget& target) {
    blit::Copy(target, raster, {0, 0, 27, 6}, 3, 2, false, BlitTint{});
  });
  EXPECT_EQ(screens.FirstDifference(), -1);
}

struct PlacedCase {
  const char* name;
  float degrees, scale;
  bool mirror;
  float x, y;
  int rw = 19, rh = 14;  // raster size
  // Blocks of 6 x 6 texels left fully transparent, as a limb's picture has
  // empty corners: whole runs of samples then see nothing.
  bool holes = false;
};
const PlacedCase kPlaced[] = {
    {"upright, scaled up", 0, 1.7f, false, 4.3f, 3.6f},
    {"turned 30", 30, 1.0f, false, 12, 6},
    {"turned 211, mirrored", 211, 0.8f, true, 20, 18},
    {"quarter turn, shrunk", 90, 0.55f, false, 18.5f, 2.25f},
    {"off the edge", 17, 2.2f, false, -9, -7},
    // Long runs of samples well inside a bigger picture, and runs that cross
    // its edges in the middle of four pixels.
    {"big, turned 7", 7, 0.9f, false, 4, 2, 44, 36},
    {"big, turned 163, mirrored, holes", 163, 0.75f, true, 40, 37, 47, 41, true},
    {"big, shrunk hard, turned 100", 100, 0.3f, false, 30, 4, 90, 70},
    {"big, stretched, holes", 0, 2.6f, false, -3.3f, 0.7f, 23, 17, true},
    {"big, turned 300, off the edge, holes", 300, 1.3f, false, -12, 20, 40, 33, true},
};

TEST_F(BlitLoops, TurnedAndScaledCopiesMatchThePlainLoops) {
  // With 256-bit vectors (where the processor has them) and without.
  for (bool wide : {false, true}) {
    if (wide && !blit::HasWideLoops()) continue;
    SCOPED_TRACE(wide ? "256-bit" : "128-bit");
    blit::UseWideLoops(wide);
    PixelMaker make(23);
    for (const PlacedCase& k : kPlaced)
      for (const Tinting& tint : kTints)
        for (BlitMode mode : {BlitMode::Blend, BlitMode::Add}) {
          const int rw = k.rw, rh = k.rh;
          std::vector<std::uint32_t> px = make.Row(rw * rh, false);
          if (k.holes)
            for (int y = 0; y < rh; ++y)
              for (int x = 0; x < rw; ++x)
                if ((x / 6 + y / 6) % 2 == 0) px[static_cast<std::size_t>(y * rw + x)] = 0;
          const Raster raster(rw, rh, std::move(px));
          const float r = k.degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
          BlitPlacement p;
          p.srcX0 = k.mirror ? static_cast<float>(rw) : 0;
          p.srcX1 = k.mirror ? 0 : static_cast<float>(rw);
          p.srcY1 = static_cast<float>(rh);
          p.originX = k.x;
          p.originY = k.y;
          p.edgeXx = rw * k.scale * cs;
          p.edgeXy = -rw * k.scale * sn;
          p.edgeYx = rh * k.scale * sn;
          p.edgeYy = rh * k.scale * cs;
          const BlitTint t = tint.modulated ? BlitTint{tint.modulate.r, tint.modulate.g, tint.modulate.b, tint.modulate.a}
                                            : BlitTint{};
          TwoScreens screens(96, 80, make);
          screens.Both({1, 1, 95, 79}, [&](PixelTarget& target) { blit::CopyPlaced(target, raster, p, t, mode); });
          ASSERT_EQ(screens.FirstDifference(), -1) << k.name << ", " << tint.name << (mode == BlitMode::Add ? ", added" : "");
          if (tint.Shows(mode)) {
            ASSERT_TRUE(screens.Changed()) << k.name << ": nothing was drawn to compare";
          }
        }
  }
}

TEST_F(BlitLoops, ClearsAndFillsMatchThePlainLoops) {
  PixelMaker make(31);
  const PixelRect rects[] = {{0, 0, 40, 30}, {3, 1, 38, 7}, {-4, -4, 5, 50}, {13, 13, 14, 29}};
  for (const PixelRect& rect : rects)
    for (std::uint32_t colour : {0xff102030u, 0x7f3f1f0fu, 0x10101010u}) {
      TwoScreens screens(40, 30, make);
      screens.Both({1, 1, 39, 29}, [&](PixelTarget& target) {
        blit::Fill(target, rect, colour);
        PixelTarget part = target;
        part.clip = {rect.x0 + 1, 2, 20, 9};
        if (!part.clip.Empty()) blit::Clear(part, 0xff445566u);
      });
      ASSERT_EQ(screens.FirstDifference(), -1) << rect.x0 << "," << rect.y0 << " " << colour;
    }
}

}  // namespace
