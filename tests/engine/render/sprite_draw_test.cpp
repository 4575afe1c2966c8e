// Sprites on a software screen: drawing order, mirroring and rotation,
// materials, missing files, raster size and caching, and the allocation-free
// steady frame. Pixels are read back from the surface.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/fonts.h"
#include "engine/render/render_fixture.h"
#include "engine/render/svg_rasteriser.h"
#include "engine/render/raster_cache.h"

namespace {

using render_test::AssetFolder;
using render_test::Rgb;
using render_test::Screen;
using render_test::SolidSvg;
using render_test::PathSquareSvg;

bool Near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// --- sorting ---

struct SortCase {
  const char* name;
  int orderA;
  float zA;
  int orderB;
  float zB;
  bool bUnderEarlierParent;  // B is the child of a root made before A
  bool aInFront;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortingOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortingOrder, DecidesWhichSpriteIsInFront) {
  const SortCase c = GetParam();
  AssetFolder assets;
  const auto* red = assets.Add("sort/red", SolidSvg(100, 100, "#ff0000"));
  const auto* blue = assets.Add("sort/blue", SolidSvg(100, 100, "#0000ff"));
  Screen screen(100, 100);
  screen.AddCamera(1);
  engine::Transform* parent = nullptr;
  if (c.bUnderEarlierParent) parent = &screen.World().CreateObject("parent").GetTransform();
  screen.AddSprite(red, {0, 0, c.zA}, c.orderA);                   // A
  screen.AddSprite(blue, {0, 0, c.zB}, c.orderB, parent);          // B, made after A
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), c.aInFront ? kRed : kBlue)) << c.name;
  ASSERT_EQ(screen.System().LastDrawList().size(), 2u);
  EXPECT_EQ(screen.System().LastDrawList().back().sprite->sprite, c.aInFront ? red : blue) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortingOrder,
    ::testing::Values(SortCase{"higher order in front though made first", 1, 0, 0, 0, false, true},
                      SortCase{"lower order behind though made last", 0, 0, 1, 0, false, false},
                      SortCase{"negative orders count", -1, 0, -5, 0, false, true},
                      SortCase{"same order: smaller z is nearer", 0, -1, 0, 0, false, true},
                      SortCase{"same order: larger z is farther even if later", 0, 0, 0, 2, false, true},
                      SortCase{"order beats z", 0, -5, 1, 5, false, false},
                      SortCase{"full tie: later in the tree in front", 0, 0, 0, 0, false, false},
                      SortCase{"full tie: tree order, not creation order", 0, 0, 0, 0, true, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- mirroring and rotation ---

// Left half red, right half blue.
const char* kHalves =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
    "<rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"#0000ff\"/></svg>";

struct FlipCase {
  const char* name;
  float scaleX;
  bool flipX;
  float parentScaleX;
  float rotation;
  // Expected pixels 15 px left of, right of, above and below the centre; a
  // probe on the seam between the halves is skipped (r < 0).
  Rgb left, right, above, below;
};
constexpr Rgb kSeam{-1, -1, -1};

void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class Mirroring : public ::testing::TestWithParam<FlipCase> {};

TEST_P(Mirroring, FollowsNegativeScaleFlipAndRotation) {
  const FlipCase c = GetParam();
  AssetFolder assets;
  const auto* halves = assets.Add("flip/halves", kHalves);
  Screen screen(100, 100);
  screen.AddCamera(1);  // 50 px per unit: the sprite covers 25 … 75
  auto& parent = screen.World().CreateObject("parent");
  parent.GetTransform().SetLocalScale({c.parentScaleX, 1, 1});
  auto& sprite = screen.AddSprite(halves, {0, 0}, 0, &parent.GetTransform());
  sprite.GetTransform().SetLocalScale({c.scaleX, 1, 1});
  sprite.GetTransform().SetLocalRotation(c.rotation);
  sprite.flipX = c.flipX;
  screen.Frame();
  const struct {
    int x, y;
    Rgb expected;
  } probes[] = {{35, 50, c.left}, {65, 50, c.right}, {50, 35, c.above}, {50, 65, c.below}};
  for (const auto& p : probes) {
    if (p.expected.r < 0) continue;
    EXPECT_TRUE(Near(screen.Pixel(p.x, p.y), p.expected)) << c.name << " at " << p.x << "," << p.y;
  }
  EXPECT_EQ(sprite.DrawnMirrored(), (c.scaleX * c.parentScaleX < 0) != c.flipX) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mirroring,
    ::testing::Values(FlipCase{"upright", 1, false, 1, 0, kRed, kBlue, kSeam, kSeam},
                      FlipCase{"negative x scale mirrors", -1, false, 1, 0, kBlue, kRed, kSeam, kSeam},
                      FlipCase{"flipX mirrors", 1, true, 1, 0, kBlue, kRed, kSeam, kSeam},
                      FlipCase{"flipX and negative scale cancel", -1, true, 1, 0, kRed, kBlue, kSeam, kSeam},
                      FlipCase{"a mirrored parent mirrors", 1, false, -1, 0, kBlue, kRed, kSeam, kSeam},
                      // Counter-clockwise: the left (red) half turns to the bottom.
                      FlipCase{"quarter turn counter-clockwise", 1, false, 1, 90, kSeam, kSeam, kBlue, kRed},
                      FlipCase{"quarter turn clockwise", 1, false, 1, -90, kSeam, kSeam, kRed, kBlue},
                      FlipCase{"mirrored quarter turn", -1, false, 1, 90, kSeam, kSeam, kRed, kBlue},
                      FlipCase{"half turn", 1, false, 1, 180, kBlue, kRed, kSeam, kSeam}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Mirroring, QuarterTurnOfAWideSpriteStandsItUpright) {
  AssetFolder assets;
  const auto* wide = assets.Add("flip/wide",
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                                "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
                                "<rect x=\"50\" y=\"0\" width=\"50\" height=\"50\" fill=\"#0000ff\"/></svg>");
  Screen screen(100, 100);
  screen.AddCamera(1);
  auto& sprite = screen.AddSprite(wide, {0, 0});
  sprite.GetTransform().SetLocalRotation(90);
  screen.Frame();
  // 50 x 25 px turned: 25 px wide and 50 px high about the centre.
  EXPECT_TRUE(Near(screen.Pixel(50, 62), kRed));
  EXPECT_TRUE(Near(screen.Pixel(50, 38), kBlue));
  EXPECT_TRUE(Near(screen.Pixel(30, 50), kBlack));
  EXPECT_TRUE(Near(screen.Pixel(50, 20), kBlack));
}

TEST(Bounds, FollowScaleRotationPivotAndFlip) {
  AssetFolder assets;
  const auto* wide = assets.Add("bounds/wide", SolidSvg(200, 100, "#ffffff"));  // 2 x 1 units
  engine::World world;
  auto& object = world.CreateObject("o");
  object.GetTransform().SetLocalPosition({1, 2, 3});
  auto& r = object.AddComponent<engine::SpriteRenderer>(wide);
  auto box = r.Bounds();
  EXPECT_NEAR(box.center.x, 1, 1e-5);
  EXPECT_NEAR(box.center.y, 2, 1e-5);
  EXPECT_NEAR(box.center.z, 3, 1e-5);
  EXPECT_NEAR(box.extents.x, 1, 1e-5);
  EXPECT_NEAR(box.extents.y, 0.5, 1e-5);

  object.GetTransform().SetLocalRotation(90);
  object.GetTransform().SetLocalScale({-2, 1, 1});
  box = r.Bounds();
  EXPECT_NEAR(box.extents.x, 0.5, 1e-5);
  EXPECT_NEAR(box.extents.y, 2, 1e-5);

  // A bottom-left pivot puts the picture up and to the right of the object;
  // a flip mirrors it to the left.
  object.GetTransform().SetLocalRotation(0);
  object.GetTransform().SetLocalScale({1, 1, 1});
  r.pivot = engine::Vec2{0, 0};
  box = r.Bounds();
  EXPECT_NEAR(box.center.x, 2, 1e-5);
  EXPECT_NEAR(box.center.y, 2.5, 1e-5);
  r.flipX = true;
  box = r.Bounds();
  EXPECT_NEAR(box.center.x, 0, 1e-5);
}

TEST(Cloning, CopiesEveryDrawingFieldAndSharesTheMaterial) {
  AssetFolder assets;
  const auto* wide = assets.Add("clone/wide", SolidSvg(200, 100, "#ffffff"));
  engine::World world;
  auto& layer = world.CreateObject("layer");
  auto& tile = world.CreateObject("tile", &layer.GetTransform());
  tile.GetTransform().SetLocalScale({-1, 1, 1});
  auto& r = tile.AddComponent<engine::SpriteRenderer>(wide);
  r.color = {0.5f, 0.25f, 1, 0.75f};
  r.sortingOrder = -3;
  r.flipY = true;
  r.pivot = engine::Vec2{0.25f, 0};
  r.SetMaterial(engine::Material::Shared("blink"));
  // The parallax tiling: a copy placed one width further, under the same layer.
  const auto box = r.Bounds();
  auto& copy = world.Clone(tile);
  copy.GetTransform().SetLocalPosition({box.center.x + box.extents.x * -1, box.center.y, 0});
  auto* c = copy.GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sprite, wide);
  EXPECT_EQ(c->color, r.color);
  EXPECT_EQ(c->sortingOrder, -3);
  EXPECT_TRUE(c->flipY);
  EXPECT_EQ(c->pivot, r.pivot);
  EXPECT_EQ(c->GetMaterial(), r.GetMaterial());
  EXPECT_TRUE(c->DrawnMirrored());
  EXPECT_EQ(copy.GetTransform().Parent(), &layer.GetTransform());
}

// --- materials ---

TEST(Materials, BlinkDrawsAWhiteSilhouetteFadedByTheTintAlpha) {
  AssetFolder assets;
  const auto* red = assets.Add("blink/red", SolidSvg(100, 100, "#ff0000"));
  Screen screen(100, 100);
  screen.AddCamera(1);
  auto& sprite = screen.AddSprite(red, {0, 0});
  sprite.color = {0.2f, 0.9f, 0.2f, 1};
  sprite.SetMaterial(engine::Material::Shared("blink"));
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), kWhite));
  EXPECT_TRUE(Near(screen.Pixel(10, 10), kBlack));  // only the silhouette flashes
  sprite.color.a = 0.5f;
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), {128, 128, 128}, 6));
  sprite.SetMaterial(engine::Material::Shared("default"));
  sprite.color = engine::Color::White();
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), kRed));
}

TEST(Materials, TintMultipliesColourAndAlphaAtEverySize) {
  // Small pictures are modulated when drawn; large ones on the software
  // renderer use a copy with the tint multiplied in. Both must agree.
  AssetFolder assets;
  const auto* grey = assets.Add("tint/grey", SolidSvg(100, 100, "#808080"));
  Screen screen(256, 256);
  auto& camera = screen.AddCamera(1, 0, 0, {0, 0, 1, 1});  // blue behind
  auto& sprite = screen.AddSprite(grey, {0, 0});
  sprite.color = {1, 0.5f, 0, 0.5f};
  for (float size : {0.2f, 1.0f, 1.8f}) {  // the picture 640, 128 and 71 px wide
    camera.SetOrthographicSize(size);
    screen.Frame();
    // grey (128) x (1, 0.5, 0) at half alpha over blue (0, 0, 255).
    EXPECT_TRUE(Near(screen.Pixel(128, 128), {64, 32, 128}, 4)) << "camera size " << size;
  }
  sprite.color = {0.25f, 1, 1, 1};
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(128, 128), {32, 128, 128}, 4));
}

TEST(Materials, SharedByNameWithBlurDefaultsAndUnknownNamesWarn) {
  EXPECT_EQ(engine::Material::Shared("blink"), engine::Material::Shared("blink"));
  EXPECT_EQ(engine::Material::Shared("blink")->GetShader(), engine::Shader::Blink);
  auto blur = engine::Material::Shared("blur");
  EXPECT_EQ(blur->GetShader(), engine::Shader::Blur);
  EXPECT_TRUE(blur->HasProperty("_Size"));
  EXPECT_TRUE(blur->HasProperty("_Color"));
  auto own = engine::Material::Create("panel blur", engine::Shader::Blur);
  EXPECT_NE(own, blur);
  EXPECT_FLOAT_EQ(own->GetFloat("_Size"), 0);
  own->SetFloat("_Size", 1.75f);
  own->SetColor("_Color", {0.5f, 0.25f, 1, 1});
  EXPECT_FLOAT_EQ(own->GetFloat("_Size"), 1.75f);
  EXPECT_FLOAT_EQ(own->BlurSize(), 1.75f);
  EXPECT_EQ(own->GetColor("_Color"), (engine::Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(own->Tint(), (engine::Color{0.5f, 0.25f, 1, 1}));
  engine::log::Capture log;
  auto odd = engine::Material::Shared("sparkly");
  EXPECT_EQ(odd->GetShader(), engine::Shader::Default);
  EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "sparkly"));
}

// Vertical black and white stripes 5 px wide over the whole 100 x 100 screen.
std::string Stripes() {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
                    "<rect x=\"0\" y=\"0\" width=\"200\" height=\"200\" fill=\"#000000\"/>";
  for (int x = 0; x < 200; x += 20)
    svg += "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"10\" height=\"200\" fill=\"#ffffff\"/>";
  return svg + "</svg>";
}

// Mean and spread of the red channel along row `y`, columns x0 … x1.
std::pair<double, double> RowStats(const Screen& screen, int y, int x0, int x1) {
  double sum = 0, sq = 0;
  for (int x = x0; x < x1; ++x) {
    const double v = screen.Pixel(x, y).r;
    sum += v;
    sq += v * v;
  }
  const double n = x1 - x0, mean = sum / n;
  return {mean, std::sqrt(std::max(0.0, sq / n - mean * mean))};
}

TEST(Materials, BlurSmoothsWhatIsBehindItsRectangleOnlyAndTints) {
  AssetFolder assets;
  const auto* stripes = assets.Add("blur/stripes", Stripes());
  const auto* panelArt = assets.Add("blur/panel", SolidSvg(100, 100, "#ffffff"));
  Screen screen(100, 100);
  screen.AddCamera(1);
  screen.AddSprite(stripes, {0, 0}, 0);
  // The panel covers the right half of the screen.
  auto& panel = screen.AddSprite(panelArt, {0.5f, 0}, 1);
  panel.GetTransform().SetLocalScale({1, 2, 1});
  auto blur = engine::Material::Create("test blur", engine::Shader::Blur);
  panel.SetMaterial(blur);

  // "_Size" 0 is sharp: the stripes show through unchanged.
  screen.Frame();
  const auto sharp = RowStats(screen, 50, 55, 95);
  EXPECT_GT(sharp.second, 100);

  blur->SetFloat("_Size", 2.5f);
  screen.Frame();
  const auto blurred = RowStats(screen, 50, 55, 95);
  EXPECT_LT(blurred.second, 15) << "stripes still visible under the strongest blur";
  EXPECT_NEAR(blurred.first, sharp.first, 20);      // same brightness, spread out
  EXPECT_GT(RowStats(screen, 50, 5, 45).second, 100);  // left half untouched

  blur->SetFloat("_Size", 1.0f);
  screen.Frame();
  const auto medium = RowStats(screen, 50, 55, 95);
  EXPECT_LT(medium.second, sharp.second);
  EXPECT_GT(medium.second, blurred.second);

  blur->SetFloat("_Size", 2.5f);
  blur->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  screen.Frame();
  EXPECT_NEAR(RowStats(screen, 50, 55, 95).first, blurred.first * 0.5, 10);
}

// --- assets ---

TEST(Assets, MissingSpriteIsAnErrorNamingTheFileAndDrawsAMagentaBox) {
  engine::log::Capture log;
  const engine::Sprite* missing = engine::Sprite::Get("nowhere/not_drawn_yet");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->Valid());
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "art/nowhere/not_drawn_yet.svg"));
  EXPECT_EQ(engine::Sprite::Get("nowhere/not_drawn_yet"), missing);  // reported once
  EXPECT_EQ(log.Count(engine::log::Level::Error, "not_drawn_yet"), 1);

  Screen screen(100, 100);
  screen.AddCamera(1);
  screen.AddSprite(missing, {0, 0});
  screen.Frame();
  const Rgb p = screen.Pixel(50, 50);
  EXPECT_GT(p.r, 180);
  EXPECT_LT(p.g, 40);
  EXPECT_GT(p.b, 180);
  EXPECT_TRUE(Near(screen.Pixel(5, 5), kBlack));  // one world unit, not the screen
}

TEST(Assets, UnreadableSvgFilesAreErrorsNamingThePath) {
  AssetFolder assets;
  struct Bad {
    const char* id;
    const char* text;
    const char* why;
  };
  for (const Bad& bad : {Bad{"bad/no_root", "this is not a picture", "no <svg>"},
                         Bad{"bad/no_size", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>", "no usable"},
                         Bad{"bad/zero", "<svg width=\"0\" height=\"10\"></svg>", "no usable"}}) {
    engine::log::Capture log;
    const engine::Sprite* s = assets.Add(bad.id, bad.text);
    EXPECT_FALSE(s->Valid()) << bad.id;
    const std::string file = std::string(bad.id).substr(4) + ".svg";
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, file)) << bad.id;
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, bad.why)) << bad.id;
  }
  // A viewBox alone gives the size.
  const engine::Sprite* boxed = assets.Add("bad/viewbox_only",
                                           "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 250 50\"/>");
  EXPECT_TRUE(boxed->Valid());
  EXPECT_EQ(boxed->WorldSize(), (engine::Vec2{2.5f, 0.5f}));
}

// --- raster size and caching ---

struct RasterCase {
  int width, height;
  float scale;
  int expectedPx;  // drawn size of a 100-unit sprite through a camera of size 5
};

void PrintTo(const RasterCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " scale " << c.scale;
}

class RasterSize : public ::testing::TestWithParam<RasterCase> {};

TEST_P(RasterSize, FollowsTheDrawnSizeOnScreenAndIsCached) {
  const RasterCase c = GetParam();
  AssetFolder assets;
  const auto* square = assets.Add("raster/square", SolidSvg(100, 100, "#00ff00"));
  Screen screen(c.width, c.height, /*direct=*/false);
  screen.AddCamera(5);
  screen.AddSprite(square, {0, 0}).GetTransform().SetLocalScale({c.scale, c.scale, 1});
  screen.Frame();
  ASSERT_EQ(screen.Graphics().RasterCount(), 1u);
  // The texture the frame made is the one of the drawn size: asking for that
  // size finds it without rasterising again.
  SDL_Texture* texture = screen.Graphics().SpriteTexture(*square, c.expectedPx, c.expectedPx);
  EXPECT_EQ(screen.Graphics().RasterCount(), 1u);
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, engine::Graphics::QuantiseSize(c.expectedPx));
  EXPECT_EQ(h, engine::Graphics::QuantiseSize(c.expectedPx));
  for (int i = 0; i < 5; ++i) screen.Frame();
  EXPECT_EQ(screen.Graphics().RasterCount(), 1u);
}

TEST_P(RasterSize, DrawnDirectlyFromARasterOfExactlyTheDrawnSize) {
  const RasterCase c = GetParam();
  AssetFolder assets;
  const auto* square = assets.Add("raster/direct_square", PathSquareSvg(100, 100, "#00ff00"));
  Screen screen(c.width, c.height);
  screen.AddCamera(5);
  screen.AddSprite(square, {0, 0}).GetTransform().SetLocalScale({c.scale, c.scale, 1});
  screen.Frame();
  ASSERT_EQ(screen.Graphics().RasterCount(), 1u);
  const auto found = screen.Graphics().Rasters().Find(*square, c.expectedPx, c.expectedPx, false, engine::Color::White(),
                                                      false, screen.Graphics().FrameCount());
  ASSERT_NE(found.raster, nullptr);
  EXPECT_EQ(found.raster->Width(), c.expectedPx);
  EXPECT_EQ(found.raster->Height(), c.expectedPx);
  EXPECT_TRUE(found.raster->Opaque());
  for (int i = 0; i < 5; ++i) screen.Frame();
  EXPECT_EQ(screen.Graphics().RasterCount(), 1u);
  // The square fills exactly its pixels, unscaled: green inside, black just outside.
  const int left = (c.width - c.expectedPx) / 2, top = (c.height - c.expectedPx) / 2;
  EXPECT_TRUE(Near(screen.Pixel(left, top), {0, 255, 0}, 2));
  EXPECT_TRUE(Near(screen.Pixel(left + c.expectedPx - 1, top + c.expectedPx - 1), {0, 255, 0}, 2));
  EXPECT_TRUE(Near(screen.Pixel(left - 1, top), {0, 0, 0}, 2));
  EXPECT_TRUE(Near(screen.Pixel(left + c.expectedPx, top), {0, 0, 0}, 2));
}

INSTANTIATE_TEST_SUITE_P(Screens, RasterSize,
                         ::testing::Values(RasterCase{360, 640, 1, 64}, RasterCase{720, 1280, 1, 128},
                                           RasterCase{1440, 2560, 1, 256}, RasterCase{720, 1280, 2.5f, 320}));

TEST(RasterSize, QuantisingNeverShrinksAndStaysClose) {
  int previous = 0;
  for (int px = 1; px <= 4096; ++px) {
    const int q = engine::Graphics::QuantiseSize(px);
    ASSERT_GE(q, px);
    ASSERT_LE(q, std::max(px + 3, static_cast<int>(std::ceil(px * 1.07))));
    ASSERT_GE(q, previous);
    previous = q;
  }
}

TEST(RasterSize, BlinkUsesItsOwnSilhouetteTexture) {
  AssetFolder assets;
  const auto* square = assets.Add("raster/blink_square", PathSquareSvg(100, 100, "#00ff00"));
  Screen screen(100, 100);
  screen.AddCamera(1);
  auto& sprite = screen.AddSprite(square, {0, 0});
  screen.Frame();
  sprite.SetMaterial(engine::Material::Shared("blink"));
  screen.Frame();
  sprite.SetMaterial(engine::Material::Shared("default"));
  screen.Frame();
  EXPECT_EQ(screen.Graphics().RasterCount(), 2u);  // normal and silhouette, each once
}

// --- flat pictures ---

struct FlatCase {
  const char* name;
  const char* svg;
  bool flat;
  std::uint32_t rgb;
};

void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class FlatSvg : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatSvg, IsOnlyOneOpaqueRectangleFillingTheBox) {
  const FlatCase c = GetParam();
  std::uint32_t rgb = 0x123456;
  EXPECT_EQ(engine::FlatSvgColour(c.svg, 8, 8, rgb), c.flat);
  EXPECT_EQ(rgb, c.flat ? c.rgb : 0x123456u) << "the colour is only written for a flat picture";
}

#define KO_SVG(inner) "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">" inner "</svg>"
#define KO_BOX_SVG(box, inner) "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" viewBox=\"" box "\">" inner "</svg>"
INSTANTIATE_TEST_SUITE_P(
    Cases, FlatSvg,
    ::testing::Values(
        FlatCase{"plain square", KO_SVG("<rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#12aB34\"/>"), true, 0x12ab34},
        FlatCase{"corner left out, in a viewBox", KO_BOX_SVG("0 0 100 100", "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>"), true, 0xffffff},
        FlatCase{"larger than the box",  KO_SVG("<rect x=\"0\" y=\"0\" width=\"9\" height=\"20\" fill=\"#000000\"/>"), true, 0},
        FlatCase{"declaration and line breaks",
                 "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">\n  "
                 "<rect x=\"0\" y=\"0\"\n width=\"8\" height=\"8\" fill='#00ff00' />\n</svg>\n",
                 true, 0x00ff00},
        FlatCase{"narrower than the box", KO_SVG("<rect x=\"0\" y=\"0\" width=\"7\" height=\"8\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"moved off the corner", KO_SVG("<rect x=\"1\" y=\"0\" width=\"8\" height=\"8\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"a viewBox not at 0", KO_BOX_SVG("1 0 8 8", "<rect width=\"8\" height=\"8\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"a viewBox larger than the rectangle", KO_BOX_SVG("0 0 16 16", "<rect width=\"8\" height=\"8\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"see-through", KO_SVG("<rect width=\"8\" height=\"8\" fill=\"#ffffff\" fill-opacity=\"0.5\"/>"), false, 0},
        FlatCase{"outlined", KO_SVG("<rect width=\"8\" height=\"8\" fill=\"#ffffff\" stroke=\"#000000\"/>"), false, 0},
        FlatCase{"rounded corners", KO_SVG("<rect width=\"8\" height=\"8\" rx=\"2\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"turned", KO_SVG("<rect width=\"8\" height=\"8\" transform=\"rotate(10)\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"a named colour", KO_SVG("<rect width=\"8\" height=\"8\" fill=\"red\"/>"), false, 0},
        FlatCase{"a gradient", KO_SVG("<rect width=\"8\" height=\"8\" fill=\"url(#g)\"/>"), false, 0},
        FlatCase{"no fill given", KO_SVG("<rect width=\"8\" height=\"8\"/>"), false, 0},
        FlatCase{"a second shape", KO_SVG("<rect width=\"8\" height=\"8\" fill=\"#ffffff\"/><circle r=\"2\"/>"), false, 0},
        FlatCase{"a comment", KO_SVG("<!-- x --><rect width=\"8\" height=\"8\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"a path", KO_SVG("<path d=\"M0 0H8V8H0Z\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"a faded root",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" opacity=\"0.5\">"
                 "<rect width=\"8\" height=\"8\" fill=\"#ffffff\"/></svg>",
                 false, 0},
        FlatCase{"something after the root", KO_SVG("<rect width=\"8\" height=\"8\" fill=\"#ffffff\"/>") "<g/>", false, 0},
        FlatCase{"a broken attribute", KO_SVG("<rect width=8 height=\"8\" fill=\"#ffffff\"/>"), false, 0},
        FlatCase{"an unclosed root", "<svg width=\"8\" height=\"8\"", false, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
#undef KO_SVG
#undef KO_BOX_SVG

// A flat picture is filled instead of rasterised, with exactly the pixels its
// raster would give: compared with the same square drawn as a path, at
// fractional places and sizes, tinted (baked into a large raster, applied to
// a small one), faded over the background and flashing.
struct FlatDrawCase {
  const char* name;
  float x, y, scaleX, scaleY;
  engine::Color tint;
  bool blink;
};

void PrintTo(const FlatDrawCase& c, std::ostream* os) { *os << c.name; }

class FlatDraw : public ::testing::TestWithParam<FlatDrawCase> {};

TEST_P(FlatDraw, FillsThePixelsItsRasterWouldAndKeepsNoRaster) {
  const FlatDrawCase c = GetParam();
  AssetFolder assets;
  const auto* flat = assets.Add("flat/rect", SolidSvg(100, 100, "#e0a040"));
  const auto* path = assets.Add("flat/path", PathSquareSvg(100, 100, "#e0a040"));
  ASSERT_TRUE(flat->Flat());
  ASSERT_FALSE(path->Flat());
  std::vector<Rgb> pixels[2];
  for (int which = 0; which < 2; ++which) {
    Screen screen(160, 200);
    screen.AddCamera(1, 0, 0, {0.1f, 0.3f, 0.5f, 1});  // 100 px per unit
    auto& sprite = screen.AddSprite(which == 0 ? flat : path, {c.x, c.y, 0});
    sprite.GetTransform().SetLocalScale({c.scaleX, c.scaleY, 1});
    sprite.color = c.tint;
    if (c.blink) sprite.SetMaterial(engine::Material::Shared("blink"));
    // Long enough for a steady tint to be baked into the raster.
    for (int i = 0; i < 40; ++i) screen.Frame();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 160; ++x) pixels[which].push_back(screen.Pixel(x, y));
    if (which == 0) {
      EXPECT_EQ(screen.Graphics().RasterCount(), 0u) << c.name;
      EXPECT_EQ(screen.Graphics().Rasters().Bytes(), 0u) << c.name;
    } else {
      EXPECT_GE(screen.Graphics().RasterCount(), 1u) << c.name;
    }
  }
  int differing = 0;
  for (std::size_t i = 0; i < pixels[0].size(); ++i)
    if (pixels[0][i].r != pixels[1][i].r || pixels[0][i].g != pixels[1][i].g || pixels[0][i].b != pixels[1][i].b)
      ++differing;
  EXPECT_EQ(differing, 0) << c.name;
  // And the picture is there at all: its centre is not the background.
  Screen empty(160, 200);
  empty.AddCamera(1, 0, 0, {0.1f, 0.3f, 0.5f, 1});
  empty.Frame();
  const Rgb background = empty.Pixel(0, 0);
  const Rgb centre = pixels[0][static_cast<std::size_t>((100 - static_cast<int>(c.y * 100)) * 160 + 80 +
                                                        static_cast<int>(c.x * 100))];
  EXPECT_FALSE(Near(centre, background, 2)) << c.name << ": the picture is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlatDraw,
    ::testing::Values(FlatDrawCase{"whole pixels", 0, 0, 1, 1, engine::Color::White(), false},
                      FlatDrawCase{"fractional edges", 0.033f, -0.071f, 0.777f, 1.234f, engine::Color::White(), false},
                      FlatDrawCase{"larger than the screen", 0.1f, 0, 4, 5, engine::Color::White(), false},
                      FlatDrawCase{"large, tint baked", 0, 0, 1.5f, 1.5f, {0.9f, 0.8f, 0.55f, 1}, false},
                      FlatDrawCase{"small, tint applied", 0, 0, 0.5f, 0.5f, {0.9f, 0.8f, 0.55f, 1}, false},
                      FlatDrawCase{"large, faded", 0, 0, 1.5f, 1.5f, {0.9f, 0.4f, 1, 0.45f}, false},
                      FlatDrawCase{"small, faded", 0.2f, 0.1f, 0.6f, 0.4f, {1, 1, 1, 0.6f}, false},
                      FlatDrawCase{"flashing", 0, 0, 1, 1, {0.2f, 0.2f, 0.2f, 0.7f}, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- pictures larger than the screen ---

// Opaque stripes and a slanted edge: every part of it looks different.
std::string StripesSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
         "<path d=\"M0 0H100V100H0Z\" fill=\"#204060\"/>"
         "<path d=\"M0 0H30V100H0Z\" fill=\"#e04010\"/>"
         "<path d=\"M30 0H55V100H30Z\" fill=\"#10c050\"/>"
         "<path d=\"M0 40H100V47H0Z\" fill=\"#f0e0a0\"/>"
         "<path d=\"M0 100L100 0V30L30 100Z\" fill=\"#8020c0\"/></svg>";
}

struct LargeCase {
  const char* name;
  float x, y, scaleX, scaleY;
  bool keptInPart;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargePicture : public ::testing::TestWithParam<LargeCase> {};

// The pixels of `sprite` drawn at `scaleX` x `scaleY` units about (x, y) on
// the 160 x 200 test screen at 100 px per unit, compared with those of the
// whole picture rasterised at its drawn size; the count that differ.
int DifferingFromWhole(Screen& screen, const engine::Sprite& sprite, float x, float y, float scaleX, float scaleY) {
  const float dx = 80 + 100 * (x - scaleX / 2), dy = 100 - 100 * (y + scaleY / 2);
  const long left = std::lround(dx), top = std::lround(dy);
  const int w = static_cast<int>(std::lround(dx + 100 * scaleX) - left);
  const int h = static_cast<int>(std::lround(dy + 100 * scaleY) - top);
  std::string error;
  const engine::Raster whole = engine::RasteriseSvg(sprite, w, h, {}, false, &error);
  EXPECT_FALSE(whole.Empty()) << error;
  if (whole.Empty()) return -1;
  int differing = 0, compared = 0;
  for (int sy = 0; sy < 200; ++sy)
    for (int sx = 0; sx < 160; ++sx) {
      const long px = sx - left, py = sy - top;
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      const std::uint32_t p = whole.Row(static_cast<int>(py))[px];
      const Rgb want{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
      const Rgb got = screen.Pixel(sx, sy);
      ++compared;
      if (got.r != want.r || got.g != want.g || got.b != want.b) ++differing;
    }
  EXPECT_GT(compared, 0);
  return differing;
}

TEST_P(LargePicture, KeepsOnlyTheSeenPartAndDrawsTheSamePixels) {
  const LargeCase c = GetParam();
  AssetFolder assets;
  const auto* stripes = assets.Add("large/stripes", StripesSvg());
  Screen screen(160, 200);
  screen.AddCamera(1);  // 100 px per unit
  auto& sprite = screen.AddSprite(stripes, {c.x, c.y, 0});
  sprite.GetTransform().SetLocalScale({c.scaleX, c.scaleY, 1});
  for (int i = 0; i < 3; ++i) screen.Frame();
  const std::size_t whole = static_cast<std::size_t>(std::lround(100 * std::fabs(c.scaleX))) *
                            static_cast<std::size_t>(std::lround(100 * c.scaleY));
  const std::size_t largest = screen.Graphics().Rasters().LargestRaster();
  if (c.keptInPart) {
    // The screen and a margin (and a pixel a fractional edge touches), not
    // the whole picture.
    constexpr int m = 2 * engine::RasterCache::kWindowMargin + 1;
    EXPECT_LE(largest, std::size_t{(160 + m) * (200 + m)});
    EXPECT_EQ(DifferingFromWhole(screen, *stripes, c.x, c.y, c.scaleX, c.scaleY), 0);
  } else {
    EXPECT_GE(largest + 1000, whole);
  }
  EXPECT_EQ(screen.Graphics().Rasters().SvgRasterCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargePicture,
    ::testing::Values(LargeCase{"over the whole screen", 0, 0, 3, 4, true},
                      LargeCase{"fractional place and size", 0.033f, -0.071f, 3.07f, 4.03f, true},
                      LargeCase{"reaching past one edge only", 0.7f, 0.7f, 3, 4, true},
                      LargeCase{"one corner on screen", 1.9f, -2.3f, 3, 4, true},
                      LargeCase{"mirrored: kept whole", 0, 0, -3, 4, false},
                      LargeCase{"smaller than the screen: kept whole", 0, 0, 1.2f, 1.5f, false},
                      LargeCase{"mostly on screen: kept whole", 0, 0, 1.7f, 2.1f, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LargePicture, OneWhoseSeenPartMovesOutIsKeptWholeAndStillRight) {
  AssetFolder assets;
  const auto* stripes = assets.Add("large/moving", StripesSvg());
  Screen screen(160, 200);
  screen.AddCamera(1);
  auto& sprite = screen.AddSprite(stripes, {0, 0, 0});
  sprite.GetTransform().SetLocalScale({3, 4, 1});
  screen.Frame();
  ASSERT_LT(screen.Graphics().Rasters().LargestRaster(), std::size_t{300} * 400 / 2);
  // Within the margin: the kept part still holds what is seen.
  sprite.GetTransform().SetLocalPosition({0.05f, 0, 0});
  screen.Frame();
  EXPECT_EQ(screen.Graphics().Rasters().SvgRasterCount(), 1u);
  EXPECT_EQ(DifferingFromWhole(screen, *stripes, 0.05f, 0, 3, 4), 0);
  // Past it: drawn right at once, from then on from the whole picture.
  sprite.GetTransform().SetLocalPosition({0.9f, -0.4f, 0});
  screen.Frame();
  EXPECT_EQ(DifferingFromWhole(screen, *stripes, 0.9f, -0.4f, 3, 4), 0);
  EXPECT_EQ(screen.Graphics().Rasters().LargestRaster(), std::size_t{300} * 400);
  const auto made = screen.Graphics().Rasters().SvgRasterCount();
  sprite.GetTransform().SetLocalPosition({-0.6f, 0.3f, 0});
  screen.Frame();
  EXPECT_EQ(DifferingFromWhole(screen, *stripes, -0.6f, 0.3f, 3, 4), 0);
  EXPECT_EQ(screen.Graphics().Rasters().SvgRasterCount(), made);
}

TEST(LargePicture, SeenFromACameraRangeKeepsOnePartForAllOfIt) {
  // A backdrop standing still while the camera jumps between the ends of
  // its range (as it follows the boxer from side to side): the part kept
  // holds what every place in the range shows, so nothing is rasterised
  // again, and it is still smaller than the whole picture.
  AssetFolder assets;
  const auto* stripes = assets.Add("large/ranged", StripesSvg());
  Screen screen(160, 200);
  engine::Camera& camera = screen.AddCamera(1, -0.6f, 0);
  auto& sprite = screen.AddSprite(stripes, {0, 0, 0});
  sprite.GetTransform().SetLocalScale({3, 4, 1});
  sprite.seenFrom = engine::SpriteRenderer::CameraRange{{-0.6f, -0.2f}, {0.6f, 0.2f}};
  screen.Frame();
  const engine::RasterCache& rasters = screen.Graphics().Rasters();
  // The screen widened by the range (120 x 40 px) and the margins.
  constexpr int m = 2 * engine::RasterCache::kWindowMargin + 1;
  EXPECT_LE(rasters.LargestRaster(), std::size_t{(160 + 120 + m) * (200 + 40 + m)});
  EXPECT_GE(rasters.LargestRaster(), std::size_t{(160 + 120) * (200 + 40)});
  const struct {
    float x, y;
  } places[] = {{0.6f, 0.2f}, {-0.6f, -0.2f}, {0.6f, -0.2f}, {0, 0}, {-0.6f, 0.2f}};
  for (const auto& at : places) {
    camera.GetTransform().SetLocalPosition({at.x, at.y, -10});
    screen.Frame();
    // The camera at (x, y) shows the picture as if it stood at (-x, -y).
    EXPECT_EQ(DifferingFromWhole(screen, *stripes, -at.x, -at.y, 3, 4), 0) << at.x << ", " << at.y;
  }
  EXPECT_EQ(rasters.SvgRasterCount(), 1u);
  EXPECT_EQ(rasters.DrawingThreadSvgCount(), 1u);
  EXPECT_LT(rasters.LargestRaster(), std::size_t{300} * 400);
}

// A parallax strip: wider than the screen though smaller than it in area,
// following the camera by a fraction, and a frame late (the camera moves,
// then the strip follows in the next frame; at the start the camera is
// placed before the strip first follows). Told where the camera goes, it
// keeps only the part seen from there, made once, with the pixels of the
// whole; not told, it is kept whole.
TEST(LargePicture, AParallaxStripKeepsThePartSeenFromTheCameraRange) {
  const struct {
    const char* name;
    float follows;
    bool told;
  } cases[] = {{"following by half", 0.5f, true}, {"moving against the camera", -0.3f, true},
               {"standing still", 0.0f, true}, {"not told where the camera goes", 0.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetFolder assets;
    const auto* stripes = assets.Add("large/strip", StripesSvg());
    Screen screen(160, 200);
    engine::Camera& camera = screen.AddCamera(1, -0.6f, 0);
    auto& strip = screen.AddSprite(stripes, {0, 0.3f, 0});
    strip.GetTransform().SetLocalScale({12, 0.2f, 1});  // 1200 x 20 px: three quarters of the screen's area
    if (c.told) strip.seenFrom = engine::SpriteRenderer::CameraRange{{-0.6f, -100}, {0.6f, 100}, c.follows};
    float followed = 0;  // where the camera was when the strip last followed it
    auto frame = [&](float cameraX) {
      camera.GetTransform().SetLocalPosition({cameraX, 0, -10});
      strip.GetTransform().SetLocalPosition({c.follows * followed, 0.3f, 0});
      screen.Frame();
      EXPECT_EQ(DifferingFromWhole(screen, *stripes, c.follows * followed - cameraX, 0.3f, 12, 0.2f), 0) << cameraX;
      followed = cameraX;
    };
    // The start, then the camera from end to end of its range and back.
    const float places[] = {-0.6f, -0.6f, 0.6f, 0.6f, -0.6f, -0.6f, 0.2f, 0.2f, 0.6f, -0.6f, -0.6f};
    for (float x : places) frame(x);
    const engine::RasterCache& rasters = screen.Graphics().Rasters();
    EXPECT_EQ(rasters.SvgRasterCount(), 1u) << "nothing made again across the range";
    if (c.told) {
      EXPECT_LT(rasters.LargestRaster(), std::size_t{1200} * 20 * 3 / 4) << "kept in part";
    } else {
      EXPECT_EQ(rasters.LargestRaster(), std::size_t{1200} * 20) << "kept whole";
    }
  }
}

// --- screen layers and screen quads ---

// Fills the screen with one colour; the UI's canvases draw the same way.
class FillLayer : public engine::ScreenLayer {
 public:
  explicit FillLayer(engine::Color c) : color(c) {}
  void DrawScreen(engine::Graphics& graphics) override {
    engine::Quad quad;
    quad.dst = {0, 0, static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())};
    quad.tint = color;
    graphics.FillRect(quad);
  }
  engine::Color color;
};

TEST(ScreenLayers, DrawAfterTheWorldInTreeOrderAndSkipInactiveOnes) {
  AssetFolder assets;
  const auto* red = assets.Add("layers/red", SolidSvg(400, 400, "#ff0000"));
  Screen screen(100, 100);
  screen.AddCamera(1);
  auto& green = screen.World().CreateObject("green").AddComponent<FillLayer>(engine::Color{0, 1, 0, 1});
  auto& blue = screen.World().CreateObject("blue").AddComponent<FillLayer>(engine::Color{0, 0, 1, 1});
  screen.AddSprite(red, {0, 0}, 1000);  // made last, with a high order: still behind the layers
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), kBlue));
  green.Object().GetTransform().SetAsLastSibling();
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), {0, 255, 0}));
  green.Object().SetActive(false);
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), kBlue));
  blue.SetEnabled(false);
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 50), kRed));
  EXPECT_EQ(screen.System().LastScreenLayerCount(), 0u);
}

class QuadLayer : public engine::ScreenLayer {
 public:
  void DrawScreen(engine::Graphics& graphics) override {
    if (sprite) graphics.DrawSprite(*sprite, quad);
  }
  const engine::Sprite* sprite = nullptr;
  engine::Quad quad;
};

TEST(ScreenQuads, SourceRectangleRotationAndTintInScreenPixels) {
  AssetFolder assets;
  const auto* halves = assets.Add("quads/halves", kHalves);
  Screen screen(100, 100);
  auto& layer = screen.World().CreateObject("ui").AddComponent<QuadLayer>();
  layer.sprite = halves;
  // A fill of 0.5 from the left: the left (red) half of the picture only,
  // in the left half of the rectangle.
  layer.quad.dst = {20, 20, 30, 60};
  layer.quad.uv = {0, 0, 0.5f, 1};
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(22, 50), kRed));
  EXPECT_TRUE(Near(screen.Pixel(47, 50), kRed));
  EXPECT_TRUE(Near(screen.Pixel(53, 50), kBlack));
  // Turned a quarter counter-clockwise about its centre; tinted half.
  layer.quad.dst = {20, 20, 60, 60};
  layer.quad.uv = {};
  layer.quad.rotation = 90;
  layer.quad.tint = {0.5f, 0.5f, 0.5f, 1};
  screen.Frame();
  EXPECT_TRUE(Near(screen.Pixel(50, 70), {128, 0, 0}));  // red half below
  EXPECT_TRUE(Near(screen.Pixel(50, 30), {0, 0, 128}));  // blue half above
  EXPECT_EQ(screen.System().LastDrawList().size(), 0u);  // no camera: no world, layers still drawn
}

// --- steady frame ---

class TextLayer : public engine::ScreenLayer {
 public:
  void DrawScreen(engine::Graphics& graphics) override {
    TTF_Font* font = engine::Fonts::Get(20, engine::FontStyle::Bold);
    graphics.DrawText(graphics.Text(font, "Score 120"), 10, 10, engine::Color::White());
    ++draws;
  }
  int draws = 0;
};

TEST(ScreenClear, SkippedOnlyUnderAnOpaquePictureThatCoversTheScreen) {
  // Camera of half-height 1 on a 100 x 100 screen: a 2 x 2 unit sprite at
  // the centre covers it exactly.
  struct Case {
    const char* name;
    float x;      // the sprite's centre
    float alpha;  // its tint's alpha
    bool cleared;
  };
  const Case cases[] = {
      {"covering, opaque", 0, 1, false},
      {"a strip uncovered on the left", 0.2f, 1, true},
      {"most of a pixel short of the left edge", 0.016f, 1, true},
      {"covering, see-through", 0, 0.5f, true},
  };
  AssetFolder assets;
  // A flat picture (filled) and the same drawn as a path (rasterised).
  const engine::Sprite* pictures[] = {assets.Add("clear/red", SolidSvg(100, 100, "#ff0000")),
                                      assets.Add("clear/red_path", PathSquareSvg(100, 100, "#ff0000"))};
  for (const engine::Sprite* red : pictures) {
    for (const Case& c : cases) {
      SCOPED_TRACE(red->Id());
      Screen screen(100, 100);
      screen.AddCamera(1, 0, 0, {0, 0, 1, 1});
      auto& sprite = screen.AddSprite(red, {0, 0, 0});
      sprite.GetTransform().SetLocalScale({2, 2, 1});
      // A frame fully covered first: what this frame shows must not depend on it.
      screen.Frame();
      EXPECT_FALSE(screen.System().LastFrameCleared());
      sprite.GetTransform().SetLocalPosition({c.x, 0, 0});
      sprite.color.a = c.alpha;
      screen.Frame();
      EXPECT_EQ(screen.System().LastFrameCleared(), c.cleared) << c.name;
      if (c.x > 0) {
        EXPECT_TRUE(Near(screen.Pixel(0, 50), kBlue)) << c.name << ": the uncovered strip shows the background";
      }
      EXPECT_TRUE(Near(screen.Pixel(60, 50), c.alpha < 1 ? Rgb{128, 0, 127} : kRed, 12)) << c.name;
    }
  }
}

TEST(SteadyFrame, DrawingSpritesBurstsBlurAndTextAllocatesNothing) {
  AssetFolder assets;
  const auto* square = assets.Add("steady/square", SolidSvg(40, 40, "#ffcc00"));
  Screen screen(360, 640);
  screen.AddCamera(5);
  for (int i = 0; i < 60; ++i) {
    auto& s = screen.AddSprite(square, {static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 4.5f,
                                        static_cast<float>(i % 3)},
                               i % 4);
    s.GetTransform().SetLocalRotation(static_cast<float>(i * 7));
  }
  auto& burstObject = screen.World().CreateObject("burst");
  auto& burst = burstObject.AddComponent<engine::ParticleRenderer>();
  burst.sprites = {square};
  burst.lifetime = 100;  // alive through the measured frames
  auto& panel = screen.AddSprite(square, {0, 0}, 9);
  panel.GetTransform().SetLocalScale({5, 5, 1});
  auto blur = engine::Material::Create("steady blur", engine::Shader::Blur);
  blur->SetFloat("_Size", 2);
  panel.SetMaterial(blur);
  auto& layer = screen.World().CreateObject("ui").AddComponent<TextLayer>();

  for (int i = 0; i < 5; ++i) screen.Frame();
  ASSERT_TRUE(burst.IsPlaying());
  testing_support::AllocationScope scope;
  for (int i = 0; i < 20; ++i) screen.Frame();
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(layer.draws, 25 + 1);  // once a frame, and once to gather the first frame's pictures
  EXPECT_EQ(screen.System().LastScreenLayerCount(), 1u);
  EXPECT_EQ(screen.System().LastDrawList().size(), 62u);
}

}  // namespace
