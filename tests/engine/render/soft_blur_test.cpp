// The software renderer's own blur: it looks like the blur SDL's renderer
// drew, it is worked out again only when what is under it, its strength or
// its tint change (otherwise the last result is copied back, the same
// pixels), and its vector reduction gives the plain loop's pixels. Shown at
// a window's rate, a steady blur leaves what it covers undrawn between the
// frames it is worked out in, with the pixels of a frame drawn whole.
#include "engine/render/soft_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/blit_loops.h"
#include "engine/render/material.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace {

using render_test::AssetFolder;
using render_test::Screen;
using render_test::SolidSvg;

// Coloured blocks and stripes of several widths over a 200 x 200 picture.
std::string Busy() {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
                    "<rect x=\"0\" y=\"0\" width=\"200\" height=\"200\" fill=\"#203040\"/>";
  const char* colours[] = {"#ffffff", "#ff3020", "#30e070", "#2050ff", "#ffd23f"};
  for (int i = 0; i < 14; ++i)
    svg += "<rect x=\"" + std::to_string(i * 14) + "\" y=\"" + std::to_string((i * 37) % 120) + "\" width=\"" +
           std::to_string(3 + i % 5 * 2) + "\" height=\"" + std::to_string(40 + i * 5) + "\" fill=\"" +
           colours[i % 5] + "\"/>";
  return svg + "</svg>";
}

struct Scene {
  AssetFolder& assets;
  Screen screen;
  engine::SpriteRenderer* behind = nullptr;
  engine::SpriteRenderer* panel = nullptr;
  engine::MaterialRef blur;
  Scene(AssetFolder& a, bool direct, float size, engine::Color colour, float panelScale)
      : assets(a), screen(120, 160, direct) {
    screen.AddCamera(1);
    behind = &screen.AddSprite(assets.Add("soft_blur/busy", Busy()), {0, 0}, 0);
    behind->GetTransform().SetLocalScale({1.2f, 1.6f, 1});
    panel = &screen.AddSprite(assets.Add("soft_blur/panel", SolidSvg(100, 100, "#ffffff")), {0.1f, -0.05f}, 1);
    panel->GetTransform().SetLocalScale({panelScale, panelScale * 1.3f, 1});
    blur = engine::Material::Create("soft blur test", engine::Shader::Blur);
    blur->SetFloat("_Size", size);
    blur->SetColor("_Color", colour);
    panel->SetMaterial(blur);
  }
};

struct LookCase {
  const char* name;
  float size;
  engine::Color colour;
  float panelScale;
};

const LookCase kLooks[] = {
    {"strongest, plain, part of the screen", 2.5f, {1, 1, 1, 1}, 0.7f},
    {"strongest, tinted, whole screen", 2.5f, {0.6f, 0.6f, 0.7f, 1}, 2.0f},
    {"medium, half-tinted", 1.0f, {0.2f, 0.5f, 1.0f, 0.5f}, 0.9f},
    {"fading in, tinted", 0.1f, {0.5f, 0.5f, 0.5f, 1}, 0.8f},
};

// Mean and largest channel difference between the two renderers' pictures
// of one scene.
struct Difference {
  double mean = 0;
  int worst = 0;
};
Difference Compare(AssetFolder& assets, const LookCase& k) {
  Scene ours(assets, true, k.size, k.colour, k.panelScale);
  Scene sdl(assets, false, k.size, k.colour, k.panelScale);
  ours.screen.Frame();
  sdl.screen.Frame();
  Difference d;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x) {
      const auto a = ours.screen.Pixel(x, y), b = sdl.screen.Pixel(x, y);
      const int c = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      d.mean += c;
      d.worst = std::max(d.worst, c);
    }
  d.mean /= 120 * 160;
  return d;
}

TEST(SoftBlur, LooksLikeTheBlurSdlsRendererDrew) {
  AssetFolder assets;
  // The sharp picture alone: the two renderers place its edges a little
  // differently, so that much difference is not the blur's.
  const Difference sharp = Compare(assets, {"sharp", 0, {1, 1, 1, 1}, 0.7f});
  for (const LookCase& k : kLooks) {
    const Difference d = Compare(assets, k);
    EXPECT_LT(d.mean, sharp.mean + 0.5) << k.name << " (sharp alone: " << sharp.mean << ")";
    EXPECT_LE(d.worst, std::max(sharp.worst, 24)) << k.name;
  }
  Scene once(assets, true, 2.5f, {1, 1, 1, 1}, 0.7f);
  once.screen.Frame();
  EXPECT_EQ(once.screen.Graphics().BlurComputeCount(), 1u) << "our blur drew the frame";
}

TEST(SoftBlur, WorkedOutAgainOnlyWhenWhatIsUnderItChanges) {
  AssetFolder assets;
  Scene scene(assets, true, 2.5f, {0.6f, 0.6f, 0.7f, 1}, 0.8f);
  engine::Graphics& graphics = scene.screen.Graphics();
  scene.screen.Frame();
  const auto first = scene.screen.Pixel(60, 80);
  for (int i = 0; i < 5; ++i) scene.screen.Frame();
  EXPECT_EQ(graphics.BlurComputeCount(), 1u);
  EXPECT_EQ(graphics.BlurReuseCount(), 5u);
  EXPECT_EQ(scene.screen.Pixel(60, 80).r, first.r);

  struct Change {
    const char* name;
    void (*apply)(Scene&);
  };
  const Change changes[] = {
      {"the picture behind moves", [](Scene& s) { s.behind->GetTransform().SetLocalPosition({0.07f, 0.03f, 0}); }},
      {"the strength changes", [](Scene& s) { s.blur->SetFloat("_Size", 2.0f); }},
      {"the tint changes", [](Scene& s) { s.blur->SetColor("_Color", {1, 0.9f, 0.9f, 1}); }},
  };
  std::uint64_t computed = graphics.BlurComputeCount();
  for (const Change& c : changes) {
    c.apply(scene);
    scene.screen.Frame();
    EXPECT_EQ(graphics.BlurComputeCount(), ++computed) << c.name;
    scene.screen.Frame();
    EXPECT_EQ(graphics.BlurComputeCount(), computed) << c.name << ", then nothing changes";
  }
  // Fading in, the sharp picture shows through: worked out every frame.
  scene.blur->SetFloat("_Size", 0.1f);
  for (int i = 0; i < 3; ++i) scene.screen.Frame();
  EXPECT_EQ(graphics.BlurComputeCount(), computed + 3);
}

// A panel's blur holds buffers as large as the panel while it is up; a
// moment after it goes they are handed back, and when it comes again it
// looks as it did.
TEST(SoftBlur, BuffersAreHandedBackAMomentAfterTheBlurGoes) {
  AssetFolder assets;
  Scene scene(assets, true, 2.5f, {0.6f, 0.6f, 0.7f, 1}, 2.0f);
  engine::Graphics& graphics = scene.screen.Graphics();
  scene.screen.Frame();
  std::vector<decltype(scene.screen.Pixel(0, 0))> shown;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x) shown.push_back(scene.screen.Pixel(x, y));
  EXPECT_GE(graphics.BlurHeldBytes(), std::size_t{120} * 40 * 4) << "the copy stretched along x spans the screen";
  EXPECT_LT(graphics.BlurHeldBytes(), std::size_t{120} * 160 * 4) << "no copy of the whole screen is held";
  // Up for longer than the buffers are kept once unused: they stay.
  const std::uint64_t handedBack = graphics.PagesHandedBackCount();
  for (std::uint64_t i = 0; i < 2 * engine::Graphics::kBlurKeptFrames; ++i) scene.screen.Frame();
  EXPECT_GT(graphics.BlurHeldBytes(), 0u) << "kept while the blur is shown";
  EXPECT_EQ(graphics.BlurComputeCount(), 1u) << "a steady blur kept its last result all along";
  EXPECT_EQ(graphics.PagesHandedBackCount(), handedBack) << "steady sweeps release nothing, so hand nothing back";
  scene.panel->Object().SetActive(false);
  int frames = 0;
  while (graphics.BlurHeldBytes() > 0 && frames < 1000) {
    scene.screen.Frame();
    ++frames;
  }
  EXPECT_GT(frames, static_cast<int>(engine::Graphics::kBlurKeptFrames)) << "kept a moment in case it comes back";
  EXPECT_LE(frames, static_cast<int>(2 * engine::Graphics::kBlurKeptFrames)) << "handed back within two sweeps";
  EXPECT_EQ(graphics.BlurHeldBytes(), 0u);
#if defined(__GLIBC__)
  EXPECT_EQ(graphics.PagesHandedBackCount(), handedBack + 1) << "the sweep that released the buffers hands pages back";
#endif
  const std::uint64_t computed = graphics.BlurComputeCount();
  scene.panel->Object().SetActive(true);
  scene.screen.Frame();
  EXPECT_EQ(graphics.BlurComputeCount(), computed + 1) << "worked out afresh, not copied from what was handed back";
  int differing = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x) {
      const auto a = scene.screen.Pixel(x, y), b = shown[static_cast<std::size_t>(y) * 120 + x];
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differing, 0) << "the blur looks as it did before its buffers went";
}

// The right half of the screen blurred, the busy picture behind and a small
// square drawn over both halves after the blur.
struct HalfScene {
  Screen screen;
  engine::SpriteRenderer* behind = nullptr;
  engine::SpriteRenderer* panel = nullptr;
  engine::SpriteRenderer* over = nullptr;
  engine::MaterialRef blur;
  HalfScene(AssetFolder& assets, std::uint64_t refresh) : screen(120, 160, true) {
    screen.Graphics().SetBlurRefresh(refresh);
    screen.AddCamera(1);
    behind = &screen.AddSprite(assets.Add("soft_blur/busy", Busy()), {0, 0}, 0);
    behind->GetTransform().SetLocalScale({1.2f, 1.6f, 1});
    panel = &screen.AddSprite(assets.Add("soft_blur/panel", SolidSvg(100, 100, "#ffffff")), {0.75f, 0}, 1);
    panel->GetTransform().SetLocalScale({1.0f, 2.2f, 1});
    blur = engine::Material::Create("half blur test", engine::Shader::Blur);
    blur->SetFloat("_Size", 2.5f);
    blur->SetColor("_Color", {0.6f, 0.6f, 0.7f, 1});
    panel->SetMaterial(blur);
    over = &screen.AddSprite(assets.Add("soft_blur/over", SolidSvg(30, 30, "#ff2040")), {0.25f, 0.2f}, 2);
  }
};

// Pixels that differ between the two screens.
int Differing(const Screen& a, const Screen& b) {
  int n = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x) {
      const auto p = a.Pixel(x, y), q = b.Pixel(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return n;
}

TEST(SoftBlur, ASteadyBlurShownAgainLeavesWhatItCoversUndrawn) {
  AssetFolder assets;
  HalfScene every(assets, 1), held(assets, engine::kBlurWorkedOutEvery);
  for (int frame = 1; frame <= 12; ++frame) {
    every.screen.Frame();
    held.screen.Frame();
    ASSERT_EQ(Differing(every.screen, held.screen), 0) << "frame " << frame;
  }
  // Frame 1 rasterises, frame 2 draws the blur a second time (now steady):
  // then three frames of every four show it again without drawing under it.
  // Nothing under it changes: worked out once, the same pixels after.
  EXPECT_EQ(held.screen.Graphics().BlurHiddenFrames(), 8u);
  EXPECT_EQ(held.screen.Graphics().BlurComputeCount(), 1u);
  EXPECT_EQ(held.screen.Graphics().BlurReuseCount(), 11u);
  EXPECT_EQ(every.screen.Graphics().BlurHiddenFrames(), 0u);
}

TEST(SoftBlur, AFrameThatShowsTheBlurAgainAfterAnotherDrawsOnlyWhatChanged) {
  // The held blur shown again is a draw like any other: a frame that shows
  // it again after a frame that did the same draws only what changed, and
  // looks as if it had drawn everything.
  struct Motion {
    const char* name;
    void (*step)(HalfScene&, int frame);
    std::uint64_t mostPixels;  // redrawn in such a frame
  };
  const Motion motions[] = {
      {"nothing moves", [](HalfScene&, int) {}, 0},
      // From the sharp half across into the blurred one.
      {"the square drawn over the blur moves",
       [](HalfScene& s, int frame) { s.over->GetTransform().SetLocalPosition({0.2f + 0.04f * static_cast<float>(frame), 0.2f, 0}); },
       120 * 160 / 4},
  };
  AssetFolder assets;
  for (const Motion& m : motions) {
    HalfScene every(assets, 1), held(assets, engine::kBlurWorkedOutEvery);
    int cheap = 0;
    std::uint64_t hidden = 0;
    for (int frame = 1; frame <= 16; ++frame) {
      m.step(every, frame);
      m.step(held, frame);
      every.screen.Frame();
      held.screen.Frame();
      ASSERT_EQ(Differing(every.screen, held.screen), 0) << m.name << ", frame " << frame;
      const engine::Graphics& g = held.screen.Graphics();
      if (g.BlurHiddenFrames() > hidden && !g.RedrewWhole()) {
        EXPECT_LE(g.RedrawnPixels(), m.mostPixels) << m.name << ", frame " << frame;
        ++cheap;
      }
      hidden = g.BlurHiddenFrames();
    }
    // Of every four frames one works the blur out; the other three draw
    // only what changed (the first frames rasterise and settle).
    EXPECT_GE(cheap, 10) << m.name;
  }
}

TEST(SoftBlur, AChangeInAFrameThatShowsTheBlurAgainIsDrawnAsAWholeFrame) {
  struct Change {
    const char* name;
    void (*apply)(HalfScene&);
    // Whether the held screen shows the change only at the blur's next
    // working out (else at once: the frame is drawn again whole).
    bool late;
    // Whether the blur is steady again afterwards, and shown again.
    bool hiddenAgain;
  };
  const Change changes[] = {
      {"the panel moves", [](HalfScene& s) { s.panel->GetTransform().SetLocalPosition({0.7f, 0.05f, 0}); }, false, true},
      {"the panel goes away", [](HalfScene& s) { s.panel->GetTransform().SetLocalPosition({9, 0, 0}); }, false, false},
      {"the strength changes", [](HalfScene& s) { s.blur->SetFloat("_Size", 2.0f); }, false, true},
      {"the tint changes", [](HalfScene& s) { s.blur->SetColor("_Color", {1, 0.9f, 0.9f, 1}); }, false, true},
      {"the blur fades", [](HalfScene& s) { s.blur->SetFloat("_Size", 0.1f); }, false, false},
      {"the picture behind moves", [](HalfScene& s) { s.behind->GetTransform().SetLocalPosition({0.07f, 0.03f, 0}); },
       true, true},
  };
  AssetFolder assets;
  for (const Change& c : changes) {
    HalfScene every(assets, 1), held(assets, engine::kBlurWorkedOutEvery);
    // Frame 6 works the blur out, frame 7 shows it again: the change comes
    // in a frame that would show it again too.
    for (int frame = 0; frame < 7; ++frame) {
      every.screen.Frame();
      held.screen.Frame();
    }
    const std::uint64_t hidden = held.screen.Graphics().BlurHiddenFrames();
    ASSERT_EQ(hidden, 4u) << c.name;
    c.apply(every);
    c.apply(held);
    int lastDiffering = 0;
    for (int frame = 1; frame <= 8; ++frame) {
      every.screen.Frame();
      held.screen.Frame();
      if (Differing(every.screen, held.screen) != 0) lastDiffering = frame;
    }
    if (c.late) {
      EXPECT_GT(lastDiffering, 0) << c.name;
      EXPECT_LT(lastDiffering, static_cast<int>(engine::kBlurWorkedOutEvery)) << c.name;
    } else {
      EXPECT_EQ(lastDiffering, 0) << c.name;
    }
    if (c.hiddenAgain)
      EXPECT_GT(held.screen.Graphics().BlurHiddenFrames(), hidden) << c.name;
    else
      EXPECT_EQ(held.screen.Graphics().BlurHiddenFrames(), hidden) << c.name;
  }
}

TEST(SoftBlur, TheVectorReductionGivesThePlainLoopsPixels) {
  struct Area {
    int x0, y0, x1, y1;
  };
  const Area areas[] = {{0, 0, 64, 48}, {3, 1, 60, 47}, {1, 2, 6, 9}, {5, 5, 6, 6}, {0, 0, 63, 1}, {2, 3, 46, 14}};
  // Fully blurred, and fading in (the sharp picture shows through, with
  // and without a tint, the alpha of what is there kept).
  const engine::SoftBlur::Look looks[] = {
      {2.3f, 255, 0xe0c0ffu}, {1.7f, 100, 0xd07fffu}, {0.8f, 1, 0xffffffu}, {3.1f, 254, 0x00ff80u}};
  std::mt19937 random(3);
  for (const auto& look : looks)
    for (const Area& a : areas) {
      std::vector<std::uint32_t> before(64 * 48);
      for (auto& p : before) p = (random() & 0xffffffffu) | 0x80000000u;
      std::vector<std::uint32_t> plain = before, vector = before;
      for (auto* pixels : {&plain, &vector}) {
        engine::blit::UseLoops(pixels == &plain ? engine::blit::Loops::Scalar : engine::blit::Loops::Vector);
        // A clip that cuts the area: the fade's vector loop meets an odd
        // number of pixels left over.
        engine::PixelTarget target{pixels->data(), 64, 48, 64, {1, 0, 62, 48}};
        engine::SoftBlur blur;
        blur.Apply(target, {a.x0, a.y0, a.x1, a.y1}, look);
      }
      engine::blit::UseLoops(engine::blit::BestLoops());
      EXPECT_EQ(plain, vector) << "alpha " << look.alpha << ", " << a.x0 << "," << a.y0 << " .. " << a.x1 << ","
                               << a.y1;
      if (a.x1 - a.x0 > 1) {
        EXPECT_NE(vector, before) << "alpha " << look.alpha;
      }
    }
}

TEST(SoftBlur, APartWorkedOutAgainGivesThePixelsOfTheWhole) {
  struct Case {
    float radius;
    int x0, y0, x1, y1;  // the pixels that change between the two frames
  };
  const Case cases[] = {{2.3f, 40, 30, 47, 35}, {0.4f, 0, 0, 3, 2},   {6.7f, 90, 60, 101, 77},
                        {4.4f, 0, 70, 101, 71},  {1.5f, 50, 0, 51, 77}};
  std::mt19937 random(8);
  for (const Case& k : cases) {
    constexpr int w = 101, h = 77;  // odd sizes: partial reduced blocks at the edges
    std::vector<std::uint32_t> screen(w * h);
    for (int i = 0; i < w * h; ++i) screen[static_cast<std::size_t>(i)] = 0xff000000u | (random() & 0xffffffu);
    const engine::SoftBlur::Look look{k.radius, 255, 0xd0e0ffu};
    engine::SoftBlur kept;
    std::vector<std::uint32_t> first = screen;
    engine::PixelTarget a{first.data(), w, h, w, {0, 0, w, h}};
    kept.Apply(a, {0, 0, w, h}, look);
    for (int y = k.y0; y < k.y1; ++y)
      for (int x = k.x0; x < k.x1; ++x) screen[static_cast<std::size_t>(y * w + x)] ^= 0x00ffffffu;
    std::vector<std::uint32_t> part = screen, whole = screen;
    engine::PixelTarget b{part.data(), w, h, w, {0, 0, w, h}};
    kept.Apply(b, {0, 0, w, h}, look);
    engine::SoftBlur fresh;
    engine::PixelTarget c{whole.data(), w, h, w, {0, 0, w, h}};
    fresh.Apply(c, {0, 0, w, h}, look);
    EXPECT_EQ(kept.Computed(), 2u);
    EXPECT_EQ(part, whole) << "radius " << k.radius << ", change at " << k.x0 << "," << k.y0;
    EXPECT_NE(part, first) << "the change shows";
  }
}

}  // namespace

namespace {

// One output pixel of a box pass worked out on its own: the window's whole
// pixels weighted 256, the two outermost by the radius's fraction, pixels
// past an end of the row standing in for the end one.
std::uint32_t BoxPixel(const std::vector<std::uint32_t>& row, int x, float radius) {
  const int length = static_cast<int>(row.size()), r0 = static_cast<int>(radius);
  const std::uint64_t tail = static_cast<std::uint64_t>(std::lround((radius - static_cast<float>(r0)) * 256.0f));
  const std::uint64_t total = 256 * static_cast<std::uint64_t>(2 * r0 + 1) + 2 * tail;
  const std::uint64_t reciprocal = ((std::uint64_t{1} << 32) + total - 1) / total;
  auto at = [&](int i) { return row[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]; };
  std::uint32_t out = 0xff000000u;
  for (int shift : {16, 8, 0}) {
    std::uint64_t sum = 0;
    for (int i = x - r0; i <= x + r0; ++i) sum += (at(i) >> shift) & 0xff;
    const std::uint64_t ends = ((at(x - r0 - 1) >> shift) & 0xff) + ((at(x + r0 + 1) >> shift) & 0xff);
    out |= static_cast<std::uint32_t>(std::min<std::uint64_t>(((sum * 256 + ends * tail) * reciprocal) >> 32, 255))
           << shift;
  }
  return out;
}

}  // namespace

TEST(SoftBlur, ABoxPassGivesEachPixelItsWindowsWeightedMean) {
  struct Case {
    const char* name;
    int length, from, to;
    float radius;
    bool columns;  // along a column of a 5-wide picture rather than a row
  };
  const Case cases[] = {
      {"long row, whole", 64, 0, 64, 2.3f, false},
      {"window wider than the row", 5, 0, 5, 6.7f, false},
      {"one pixel", 1, 0, 1, 1.5f, false},
      {"part in the middle", 64, 20, 31, 3.0f, false},
      {"part at the far end", 40, 33, 40, 4.4f, false},
      {"part at the near end", 40, 0, 6, 4.4f, false},
      {"window just fits", 9, 0, 9, 3.9f, false},
      {"radius below one", 17, 0, 17, 0.4f, false},
      {"down columns", 50, 0, 50, 5.2f, true},
      {"down columns, a part", 50, 10, 45, 2.6f, true},
  };
  std::mt19937 random(11);
  struct Restore {
    ~Restore() { engine::blit::UseLoops(engine::blit::BestLoops()); }
  } restore;
  // Both loops; six rows or five columns, so the vector loop meets lines
  // four at a time and one at a time.
  for (const auto loops : {engine::blit::Loops::Scalar, engine::blit::Loops::Vector})
  for (const Case& k : cases) {
    engine::blit::UseLoops(loops);
    const int rows = k.columns ? 5 : 6, stride = k.columns ? rows : 1, next = k.columns ? 1 : k.length;
    std::vector<std::uint32_t> in(static_cast<std::size_t>(k.length * rows));
    for (auto& p : in) p = 0xff000000u | (random() & 0xffffffu);
    // Bright ends: a clamp that lets the window slip past an end shows.
    in[0] = in[in.size() - 1] = 0xffffffffu;
    std::vector<std::uint32_t> out(in.size(), 0x12345678u);
    engine::BlurBoxPass(in.data(), out.data(), k.length, k.from, k.to, rows, stride, next, k.radius);
    for (int r = 0; r < rows; ++r) {
      std::vector<std::uint32_t> line(static_cast<std::size_t>(k.length));
      for (int i = 0; i < k.length; ++i)
        line[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(r * next + i * stride)];
      for (int x = 0; x < k.length; ++x) {
        const std::uint32_t got = out[static_cast<std::size_t>(r * next + x * stride)];
        const std::uint32_t want = x >= k.from && x < k.to ? BoxPixel(line, x, k.radius) : 0x12345678u;
        ASSERT_EQ(got, want) << k.name << (loops == engine::blit::Loops::Vector ? ", vector" : ", plain") << ": line "
                             << r << ", pixel " << x;
      }
    }
  }
}

TEST(SoftBlur, HelperThreadsGiveThePixelsOfOneThread) {
  // A screen large enough to be shared out in many bands; a clip that cuts
  // the area; fully blurred, fading in, then a small change worked out again.
  constexpr int w = 360, h = 250;
  std::mt19937 random(21);
  std::vector<std::uint32_t> screen(w * h);
  for (auto& p : screen) p = 0xff000000u | (random() & 0xffffffu);
  const engine::PixelRect area{3, 5, 357, 249}, clip{0, 10, 340, 250};
  const engine::SoftBlur::Look looks[] = {{5.3f, 255, 0xc0d0e0u}, {2.2f, 90, 0xffffffu}, {5.3f, 255, 0xc0d0e0u}};
  engine::SoftBlur alone(0), shared(3);
  std::vector<std::uint32_t> before = screen;
  for (const auto& look : looks) {
    std::vector<std::uint32_t> one = before, many = before;
    engine::PixelTarget a{one.data(), w, h, w, clip}, b{many.data(), w, h, w, clip};
    alone.Apply(a, area, look);
    shared.Apply(b, area, look);
    EXPECT_EQ(one, many) << "radius " << look.radius << ", alpha " << look.alpha;
    EXPECT_NE(many, before);
    // What is under the next blur changes a little.
    for (int y = 100; y < 110; ++y)
      for (int x = 200; x < 230; ++x) before[static_cast<std::size_t>(y * w + x)] ^= 0x00ffffffu;
  }
  EXPECT_EQ(shared.Computed(), 3u);
  // Shown again, stretched from the held result by the helpers.
  std::vector<std::uint32_t> one = before, many = before;
  engine::PixelTarget a{one.data(), w, h, w, clip}, b{many.data(), w, h, w, clip};
  ASSERT_TRUE(alone.ShowAgain(a, area, looks[2]));
  ASSERT_TRUE(shared.ShowAgain(b, area, looks[2]));
  EXPECT_EQ(one, many);
}
