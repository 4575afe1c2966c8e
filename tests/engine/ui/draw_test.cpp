// What the canvas draws onto a software renderer: fills, labels and their
// caches; no allocation per frame for an interface that does not change.
#include "support/alloc_counter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "engine/platform/log.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Alignment;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectOf;

class DrawTest : public ui_test::UiFixture {
 protected:
  DrawTest() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    graphics = std::make_unique<engine::Graphics>(renderer, surface);
  }
  ~DrawTest() override {
    graphics.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    graphics->BeginFrame(Color::Black());
    canvas->DrawScreen(*graphics);
    SDL_RenderFlush(renderer);
  }
  // The pixel at screen (x, y) as 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // Pixels in a screen rectangle that are not black.
  int Lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y) != 0;
    return n;
  }
  Label& AddLabelBox(const char* name, Vec2 corner, Vec2 size, std::string_view text) {
    GameObject& o = engine::ui::CreateElement(world, name, &canvasObject->GetTransform());
    RectOf(o).Place({0, 0}, corner, size);
    auto& label = o.AddComponent<Label>(text);
    label.SetFontSize(40);
    label.SetAlignment(Alignment::UpperLeft);
    return label;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::Graphics> graphics;
};

TEST_F(DrawTest, FilledImagesShowTheirShareFromEitherSide) {
  // Two plain red bars, 400 wide, at screen rows 100 and 200.
  Image& left = *Box("Left", {100, 1280 - 120}, {400, 40}).GetComponent<Image>();
  Image& right = *Box("Right", {100, 1280 - 220}, {400, 40}).GetComponent<Image>();
  for (Image* image : {&left, &right}) {
    image->color = {1, 0, 0, 1};
    image->type = engine::ui::ImageType::Filled;
    image->fillAmount = 0.25f;
  }
  right.fillOrigin = engine::ui::FillOrigin::Right;
  Draw();
  EXPECT_EQ(Pixel(110, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(190, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(210, 100), 0u);
  EXPECT_EQ(Pixel(490, 100), 0u);
  EXPECT_EQ(Pixel(110, 200), 0u);
  EXPECT_EQ(Pixel(410, 200), 0xFF0000u);
  EXPECT_EQ(Pixel(490, 200), 0xFF0000u);
  // Out of range amounts are clamped.
  left.fillAmount = 1.5f;
  right.fillAmount = -1;
  Draw();
  EXPECT_EQ(Pixel(490, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(490, 200), 0u);
}

TEST_F(DrawTest, AFilledBarAtItsOwnSizeIsCopiedStraightToWholePixels) {
  // The attack bar's fill, 540 x 40 at its own size, twice: its left edge at
  // x = 100 (rows 80 .. 120) and at x = 100.4 (rows 180 .. 220). Whatever
  // the share, both are copied straight onto whole pixels, so they look the
  // same, not the second sampled between pixels with faded ends.
  Image* bars[2] = {Box("Bar", {100, 1280 - 120}, {540, 40}).GetComponent<Image>(),
                    Box("Shifted", {100.4f, 1280 - 220}, {540, 40}).GetComponent<Image>()};
  for (float share : {1.0f, 0.4f, 0.5037f, 0.981f, 0.2513f, 0.7777f}) {
    for (Image* bar : bars) {
      bar->sprite = engine::Sprite::Get("ui/bar_fill");
      bar->type = engine::ui::ImageType::Filled;
      bar->fillAmount = share;
    }
    Draw();
    ASSERT_NE(Pixel(120, 100), 0u) << "share " << share;
    int differ = 0;
    for (int x = 95; x < 650; ++x) differ += Pixel(x, 100) != Pixel(x, 200);
    EXPECT_EQ(differ, 0) << "share " << share;
  }
}

TEST_F(DrawTest, LaterSiblingsAreDrawnOverEarlierOnesAndInactiveOnesNotAtAll) {
  Image& back = *Box("Back", {100, 100}, {200, 200}).GetComponent<Image>();
  Image& front = *Box("Front", {200, 100}, {200, 200}).GetComponent<Image>();
  back.color = {1, 0, 0, 1};
  front.color = {0, 0, 1, 1};
  Draw();
  EXPECT_EQ(Pixel(250, 1280 - 200), 0x0000FFu);
  front.GetTransform().SetAsFirstSibling();
  Draw();
  EXPECT_EQ(Pixel(250, 1280 - 200), 0xFF0000u);
  back.Object().SetActive(false);
  Draw();
  EXPECT_EQ(Pixel(250, 1280 - 200), 0x0000FFu);
}

TEST_F(DrawTest, AnImageWithTheBlurMaterialBlursWhatIsDrawnBehindIt) {
  // Vertical stripes, 4 px red and 4 px blue, under the left half of a blur
  // image; the right half of the stripes stays sharp.
  for (int i = 0; i < 50; ++i) {
    Image& stripe = *Box("Stripe", {100.0f + 8 * i, 600}, {4, 200}).GetComponent<Image>();
    stripe.color = {1, 0, 0, 1};
    stripe.raycastTarget = false;
  }
  Image& blur = *Box("Blur", {100, 600}, {200, 200}).GetComponent<Image>();
  blur.material = engine::Material::Create("test blur", engine::Shader::Blur);
  blur.material->SetFloat("_Size", 2.5f);
  Draw();
  const int y = 1280 - 700;
  // Sharp: red on the stripe, black beside it.
  EXPECT_EQ(Pixel(405, y), 0xFF0000u);
  EXPECT_EQ(Pixel(401, y), 0u);
  // Blurred: stripe and gap look alike, neither full red nor black.
  for (int x : {201, 205}) {
    const std::uint32_t red = Pixel(x, y) >> 16;
    EXPECT_GT(red, 0x30u) << x;
    EXPECT_LT(red, 0xD0u) << x;
  }
}

TEST_F(DrawTest, ALabelDrawsInsideItsBoxInItsColours) {
  Label& label = AddLabelBox("Label", {100, 1000}, {500, 200}, "<color=#00FF00>Green</color>\n<b>Bold</b>");
  Draw();
  // Screen box: x 100..600, y 80..280.
  EXPECT_GT(Lit(100, 80, 600, 280), 200);
  EXPECT_EQ(Lit(0, 0, 720, 78), 0);
  EXPECT_EQ(Lit(0, 300, 720, 1280), 0);
  // The first line is green: some pixel of its row is pure-ish green.
  bool green = false;
  for (int y = 80; y < 130 && !green; ++y)
    for (int x = 100; x < 300 && !green; ++x) {
      const std::uint32_t p = Pixel(x, y);
      green = (p & 0xFF00) > 0xC000 && (p >> 16) < 0x40 && (p & 0xFF) < 0x40;
    }
  EXPECT_TRUE(green);
  EXPECT_EQ(label.LineCount(), 2);
}

TEST_F(DrawTest, LabelsMeasureTagsAsDrawnAndUnknownTagsAsText) {
  Label& label = AddLabelBox("Measure", {0, 0}, {2000, 600}, "abc");
  label.SetSpriteSet(std::vector<std::string>{"ui/icons/coin", "ui/digits/digit_4"});
  const float plain = label.PreferredWidth();
  const float lineHeight = label.PreferredHeight();
  ASSERT_GT(plain, 0);
  ASSERT_GT(lineHeight, 0);
  label.SetText("<color=#FF0000>abc</color>");
  EXPECT_FLOAT_EQ(label.PreferredWidth(), plain);
  label.SetText("<b>abc</b>");
  EXPECT_GE(label.PreferredWidth(), plain);
  label.SetText("abc\nabc\nabc");
  EXPECT_FLOAT_EQ(label.PreferredWidth(), plain);
  EXPECT_FLOAT_EQ(label.PreferredHeight(), 3 * lineHeight);
  label.SetText("<sprite=1>");  // digit art is 80 x 110, drawn one line high
  EXPECT_NEAR(label.PreferredWidth(), lineHeight * 80 / 110, 1.0f);
  label.SetText("<i>abc</i>");
  EXPECT_GT(label.PreferredWidth(), plain * 2);
  {
    engine::log::Capture log;
    label.SetText("<sprite=5>abc");  // not in the set: left out, and said so
    EXPECT_NEAR(label.PreferredWidth(), plain, 0.01f);
    EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "<sprite=5> is not in its sprite set of 2"));
  }
  // Wrapping in a narrow box makes more lines.
  label.SetText("one two three four five six seven eight");
  RectOf(label.Object()).SetSizeDelta({200, 600});
  EXPECT_GT(label.LineCount(), 2);
}

TEST_F(DrawTest, AStaticInterfaceLaysOutOnceAndAllocatesNothingPerFrame) {
  Label& a = AddLabelBox("A", {20, 1100}, {680, 120}, "<b>Score</b> <color=#FFD54F>1234</color>");
  Label& b = AddLabelBox("B", {20, 900}, {680, 160}, "Coins <sprite=0> and a long line that wraps over two lines here");
  b.SetSpriteSet(std::vector<std::string>{"ui/icons/coin"});
  AddLabelBox("C", {20, 700}, {680, 120}, "plain\nlines");
  Image& bar = *Box("Bar", {20, 600}, {680, 40}).GetComponent<Image>();
  bar.sprite = engine::Sprite::Get("ui/bar_fill");
  bar.type = engine::ui::ImageType::Filled;
  bar.fillAmount = 0.4f;
  Draw();
  Draw();
  const std::uint64_t layouts = a.LayoutCount();
  testing_support::AllocationScope scope;
  for (int i = 0; i < 10; ++i) Draw();
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(a.LayoutCount(), layouts);
  // Setting the same text is no change; a new text is laid out once.
  a.SetText("<b>Score</b> <color=#FFD54F>1234</color>");
  Draw();
  EXPECT_EQ(a.LayoutCount(), layouts);
  a.SetText("<b>Score</b> 1235");
  Draw();
  Draw();
  EXPECT_EQ(a.LayoutCount(), layouts + 1);
}

}  // namespace
