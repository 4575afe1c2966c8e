// Canvas scaling, rect transform placement and grid layout positions.
#include <gtest/gtest.h>

#include "engine/ui/grid_layout.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Alignment;
using engine::ui::Canvas;
using engine::ui::GridLayout;
using engine::ui::Rect;
using engine::ui::RectOf;
using engine::ui::ScaleMode;

// Calls the scale formula directly on plain numbers, with no canvas object. Dividing the screen by
// the factor gives the canvas size: in the 9:19.5 Expand case 1080 / 720 = 1.5 is smaller than
// 2340 / 1280 = 1.83, so 1.5 wins and the canvas is 2340 / 1.5 = 1560 high.
TEST(CanvasScale, PhoneScreens) {
  struct Case {
    Vec2 screen;
    ScaleMode mode;
    // Used by MatchWidthOrHeight: 0 takes the width ratio, 1 the height ratio. At 0.5 the expected
    // factor is their geometric mean, the root of 1.5 x 1.83, about 1.66, not the plain average.
    float match;
    float scale;
    Vec2 canvas;  // canvas units seen
  };
  const Vec2 ref{720, 1280};
  const Case cases[] = {
      {{720, 1280}, ScaleMode::Expand, 0, 1, {720, 1280}},
      {{1080, 1920}, ScaleMode::Expand, 0, 1.5f, {720, 1280}},
      // 9:19.5: the width decides; the extra height is more canvas.
      {{1080, 2340}, ScaleMode::Expand, 0, 1.5f, {720, 1560}},
      // A wide tablet: the height decides; the sides show more canvas.
      {{1536, 2048}, ScaleMode::Expand, 0, 1.6f, {960, 1280}},
      {{1080, 2340}, ScaleMode::MatchWidthOrHeight, 0, 1.5f, {720, 1560}},
      {{1080, 2340}, ScaleMode::MatchWidthOrHeight, 1, 2340.0f / 1280, {1080 / (2340.0f / 1280), 1280}},
      {{1080, 2340}, ScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.5f * 2340.0f / 1280), {0, 0}},
      {{1080, 2340}, ScaleMode::ConstantPixelSize, 0, 1, {1080, 2340}},
  };
  for (const Case& c : cases) {
    // Names the failing row, since all rows share the same expectations.
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode));
    const float k = Canvas::ScaleFactorFor(c.screen, ref, c.mode, c.match);
    EXPECT_NEAR(k, c.scale, 1e-4f);
    // A zero canvas marks a row that checks the scale alone, as the 0.5 match does.
    if (c.canvas.x > 0) {
      EXPECT_NEAR(c.screen.x / k, c.canvas.x, 0.01f);
      EXPECT_NEAR(c.screen.y / k, c.canvas.y, 0.01f);
    }
  }
}

class LayoutTest : public ui_test::UiFixture {};

// Anchors are fractions of the parent, while offsets and sizes are canvas units that grow with the
// scale. At 1080 x 1920 the scale is 1.5, so the button is 300 wide and starts at 540 - 150 = 390.
TEST_F(LayoutTest, ElementsFollowTheirAnchorsOnEveryScreen) {
  // A top bar stretched over the width, 100 high, at the top; a 200 x 200
  // button centred 100 above the bottom edge.
  GameObject& bar = engine::ui::CreateElement(world, "Bar", &canvasObject->GetTransform());
  auto& barRect = RectOf(bar);
  // The anchors differ in x and agree in y: the bar spans the parent's width but is tied to one
  // height, the top edge.
  barRect.SetAnchors({0, 1}, {1, 1});
  // With the pivot on its top edge the bar hangs down from the anchor; a centred pivot would put
  // half of it off the screen.
  barRect.SetPivot({0.5f, 1});
  // On a stretched axis the delta is added to the anchor span, so 0 means exactly the parent's
  // width; on the other axis it is the height itself.
  barRect.SetSizeDelta({0, 100});
  GameObject& play = engine::ui::CreateElement(world, "Play", &canvasObject->GetTransform());
  // Place also puts the pivot at the anchor point, here the middle of the button's bottom edge. At
  // 720 x 1280 the top is therefore at 1280 - 100 - 200 = 980 in screen pixels, which count down
  // from the top.
  RectOf(play).Place({0.5f, 0}, {0, 100}, {200, 200});

  struct Case {
    int w, h;
    Rect bar, play;  // screen pixels
  };
  const Case cases[] = {
      {720, 1280, {0, 0, 720, 100}, {260, 980, 200, 200}},
      {1080, 1920, {0, 0, 1080, 150}, {390, 1470, 300, 300}},
      {1080, 2340, {0, 0, 1080, 150}, {390, 1890, 300, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    engine::screen::SetSize(c.w, c.h);
    // The layout follows the size change and comes before the rects are read, so that both
    // elements are measured against the new canvas.
    canvas->Layout();
    const Rect b = barRect.ScreenRect(), p = RectOf(play).ScreenRect();
    EXPECT_NEAR(b.x, c.bar.x, 0.01f);
    EXPECT_NEAR(b.y, c.bar.y, 0.01f);
    EXPECT_NEAR(b.width, c.bar.width, 0.01f);
    EXPECT_NEAR(b.height, c.bar.height, 0.01f);
    EXPECT_NEAR(p.x, c.play.x, 0.01f);
    EXPECT_NEAR(p.y, c.play.y, 0.01f);
    EXPECT_NEAR(p.width, c.play.width, 0.01f);
  }
}

// The panel's pivot is its centre, at screen (360, 640). Halving 400 x 200 leaves 200 x 100 around
// that point, so the corner moves to (360 - 100, 640 - 50) = (260, 590).
TEST_F(LayoutTest, ScaleAndTurnApplyAboutThePivot) {
  GameObject& panel = engine::ui::CreateElement(world, "Panel", &canvasObject->GetTransform());
  RectOf(panel).Place({0.5f, 0.5f}, {0, 0}, {400, 200});
  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  Rect r = RectOf(panel).ScreenRect();
  EXPECT_NEAR(r.x, 260, 0.01f);
  EXPECT_NEAR(r.y, 590, 0.01f);
  EXPECT_NEAR(r.width, 200, 0.01f);
  // Back to full size first, so that the quarter turn alone explains the swapped width and height
  // below.
  panel.GetTransform().SetLocalScale({1, 1, 1});
  panel.GetTransform().SetLocalRotation(90);
  r = RectOf(panel).ScreenRect();
  EXPECT_NEAR(r.width, 200, 0.01f);
  EXPECT_NEAR(r.height, 400, 0.01f);
  // The turned panel reaches 200 up and down but 100 to the sides. A point 190 above the centre is
  // therefore inside and one 190 to the right is outside; without the turn both answers would be
  // reversed.
  EXPECT_TRUE(RectOf(panel).ContainsScreenPoint({360, 640 - 190}));
  EXPECT_FALSE(RectOf(panel).ContainsScreenPoint({360 + 190, 640}));
}

// A position written straight to the transform has to be carried back into the anchored position,
// or the next layout would undo the move.
TEST_F(LayoutTest, ADirectLocalMoveBecomesAnAnchoredMove) {
  GameObject& knob = engine::ui::CreateElement(world, "Knob", &canvasObject->GetTransform());
  auto& rect = RectOf(knob);
  rect.Place({0.5f, 0.5f}, {10, 20}, {50, 50});
  const engine::Vec3 before = knob.GetTransform().LocalPosition();
  EXPECT_NEAR(before.x, 370, 1e-4f);  // canvas centre 360 + 10
  // Moving by -40 takes the local x from 370 to 330 and the anchored x from 10 to -30; y stays as
  // it was.
  knob.GetTransform().SetLocalPosition(before + engine::Vec3{-40, 0, 0});
  EXPECT_EQ(rect.AnchoredPosition(), (Vec2{-30, 20}));
  // The parent changes size: the element keeps its anchored place.
  engine::screen::SetSize(1080, 2340);
  canvas->Layout();
  EXPECT_EQ(rect.AnchoredPosition(), (Vec2{-30, 20}));
  // The canvas is now 720 x 1560, so its centre is at 780. The local y follows it from 660 to 800
  // while the anchored offset of 20 stays.
  EXPECT_NEAR(knob.GetTransform().LocalPosition().y, 780 + 20, 1e-3f);
}

TEST_F(LayoutTest, AReparentThatKeepsTheWorldPlaceKeepsTheScreenRect) {
  GameObject& panel = engine::ui::CreateElement(world, "Panel", &canvasObject->GetTransform());
  RectOf(panel).Place({0, 1}, {50, -60}, {300, 300});
  GameObject& blur = engine::ui::CreateElement(world, "Blur", &canvasObject->GetTransform());
  RectOf(blur).Place({0.5f, 0.5f}, {30, -40}, {120, 80});
  const Rect before = RectOf(blur).ScreenRect();
  // The true asks to keep the world place, so the anchored position must be worked out anew
  // against the panel.
  blur.GetTransform().SetParent(&panel.GetTransform(), true);
  // Layout places the element from its anchors again, which would expose a stale offset: the old
  // (30, -40) taken from the panel's centre would land at (230, 1030) instead of (390, 600).
  canvas->Layout();
  const Rect after = RectOf(blur).ScreenRect();
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  EXPECT_NEAR(after.width, before.width, 1e-3f);
  // Measured from the panel's centre now: canvas (390, 600) less (200, 1070).
  EXPECT_NEAR(RectOf(blur).AnchoredPosition().x, 190, 1e-3f);
  EXPECT_NEAR(RectOf(blur).AnchoredPosition().y, -470, 1e-3f);
}

class GridTest : public ui_test::UiFixture {
 protected:
  GridTest() {
    gridObject = &engine::ui::CreateElement(world, "Grid", &canvasObject->GetTransform());
    // A 500 x 400 panel with its top-left corner at canvas (100, 1000).
    RectOf(*gridObject).Place({0, 0}, {100, 600}, {500, 400});
    RectOf(*gridObject).SetPivot({0, 0});
    grid = &gridObject->AddComponent<GridLayout>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    // The order is left, right, top, bottom, as the expected positions and preferred sizes below
    // show.
    grid->padding = {5, 15, 30, 8};
    grid->columnCount = 3;
  }
  // The new child has no grid position yet; it gets one from the next Apply or canvas layout.
  GameObject& Cell(int i) {
    return engine::ui::CreateElement(world, "Cell" + std::to_string(i), &gridObject->GetTransform());
  }
  // Top-left corner of a child in canvas units.
  Vec2 TopLeft(GameObject& child) {
    const Rect r = RectOf(child).CanvasRect();
    // Canvas y grows upwards and r.y is the bottom edge, so the top is the bottom plus the height.
    return {r.x, r.y + r.height};
  }
  GameObject* gridObject = nullptr;
  GridLayout* grid = nullptr;
};

TEST_F(GridTest, PlacesActiveChildrenRowByRowInsideTheMargins) {
  std::vector<GameObject*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(&Cell(i));
  cells[1]->SetActive(false);  // skipped: the next one takes its place
  GameObject& leaving = Cell(99);
  // Placed first on purpose: if it still took a cell, all the others would shift by one.
  leaving.GetTransform().SetAsFirstSibling();
  world.Destroy(leaving);  // gone at the end of the frame; takes no cell now
  grid->Apply();
  EXPECT_EQ(grid->PlacedChildCount(), 6);
  // Columns at x 100 + 5 + k * 110; rows at y 1000 - 30 - k * 70.
  const Vec2 expect[] = {{105, 970}, {0, 0}, {215, 970}, {325, 970}, {105, 900}, {215, 900}, {325, 900}};
  for (int i = 0; i < 7; ++i) {
    // The inactive cell's entry in the table is a filler that keeps the indices aligned.
    if (i == 1) continue;
    SCOPED_TRACE(i);
    const Vec2 p = TopLeft(*cells[i]);
    EXPECT_NEAR(p.x, expect[i].x, 1e-3f);
    EXPECT_NEAR(p.y, expect[i].y, 1e-3f);
    EXPECT_EQ(RectOf(*cells[i]).Size(), grid->cellSize);
  }
  // Rows round up: 6 cells fill two rows of three, and a seventh opens a third.
  EXPECT_EQ(grid->Rows(6), 2);
  EXPECT_EQ(grid->Rows(7), 3);
  EXPECT_EQ(grid->Rows(0), 0);
  // 3 x 100 + 2 x 10 + 5 + 15 wide; 2 x 50 + 20 + 30 + 8 high.
  EXPECT_EQ(grid->PreferredSize(6), (Vec2{340, 158}));
  // With no cells the padding alone remains, 5 + 15 by 30 + 8, with no spacing subtracted.
  EXPECT_EQ(grid->PreferredSize(0), (Vec2{20, 38}));
}

// Alignment shares out the room left over: 480 - 210 = 270 across and 362 - 50 = 312 down.
// Centring uses half of it, 135 and 156. The block is as wide as the two cells present, not the
// three columns allowed.
TEST_F(GridTest, ChildAlignmentPlacesTheBlockOfCells) {
  GameObject& a = Cell(0);
  GameObject& b = Cell(1);
  // Inner space: 480 x 362 from (105, 970) down; the block is 210 x 50.
  struct Case {
    Alignment alignment;
    Vec2 first;
  };
  const Case cases[] = {
      {Alignment::UpperLeft, {105, 970}},
      {Alignment::UpperCenter, {105 + 135, 970}},
      {Alignment::MiddleCenter, {105 + 135, 970 - 156}},
      {Alignment::LowerRight, {105 + 270, 970 - 312}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    grid->childAlignment = c.alignment;
    grid->Apply();
    EXPECT_NEAR(TopLeft(a).x, c.first.x, 1e-3f);
    EXPECT_NEAR(TopLeft(a).y, c.first.y, 1e-3f);
    // The second cell keeps its distance of one cell plus one gap, 100 + 10, so the block moves as
    // a whole.
    EXPECT_NEAR(TopLeft(b).x, c.first.x + 110, 1e-3f);
  }
}

// No Apply here: the canvas layout runs the grid itself. The cell's centre is at 105 + 50 = 155
// and stays there when scaled; growth from the left edge would move it to 165.
TEST_F(GridTest, CanvasLayoutPlacesGridChildrenAndAScaledChildGrowsAboutItsPivot) {
  GameObject& a = Cell(0);
  canvas->Layout();
  EXPECT_NEAR(TopLeft(a).x, 105, 1e-3f);
  a.GetTransform().SetLocalScale({1.2f, 1.2f, 1});
  const Rect r = RectOf(a).CanvasRect();
  EXPECT_NEAR(r.Center().x, 155, 1e-3f);
  EXPECT_NEAR(r.width, 120, 1e-3f);
}

}  // namespace
