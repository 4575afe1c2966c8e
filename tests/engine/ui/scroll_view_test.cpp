// The scroll area: its clip (drawing and presses), dragging with a tap that
// turns into a drag pressing nothing, coasting, the mouse wheel, and no
// allocation while it scrolls.
#include "support/alloc_counter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_script.h"
#include "engine/render/graphics.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectOf;
using engine::ui::ScrollView;

// A viewport of 400 x 500 at canvas (100, 300) with a 400 x 1500 content of
// ten 150-high buttons, "Row 0" at the top.
class ScrollTest : public ui_test::UiFixture {
 protected:
  ScrollTest() {
    world.BeginBuild();
    behind = &Box("Behind", {0, 0}, {720, 1280});
    behind->AddComponent<Button>().onClick.AddListener([this] { ++behindClicks; });
    viewport = &Box("Viewport", {100, 300}, {400, 500});
    viewport->GetComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    GameObject& content = engine::ui::CreateElement(world, "Content", &viewport->GetTransform());
    RectOf(content).SetSize({400, 1500});
    scroll = &viewport->AddComponent<ScrollView>();
    scroll->content = &RectOf(content);
    for (int i = 0; i < 10; ++i) {
      GameObject& row = Box("Row " + std::to_string(i), {0, 1500.0f - 150 * (i + 1)}, {400, 150}, &content);
      row.GetComponent<Image>()->color = Color::White();
      row.AddComponent<Button>().onClick.AddListener([this, i] { ++clicks[i]; });
    }
    world.EndBuild();
    scroll->SetPosition(0);
    Frame();
  }

  // Canvas point of the middle of row `i` with the content at the top.
  static Vec2 RowCentre(int i) { return {300, 800 - 75.0f - 150 * i}; }
  void Move(std::int64_t finger, Vec2 p) {
    engine::input::InjectPointer(engine::input::PointerPhase::Move, finger, canvas->CanvasToScreen(p));
  }
  // A drag from `from` by `dy` canvas units (up positive) in `steps` frames.
  void Drag(Vec2 from, float dy, int steps) {
    Down(7, from);
    Frame();
    for (int s = 1; s <= steps; ++s) {
      Move(7, {from.x, from.y + dy * static_cast<float>(s) / static_cast<float>(steps)});
      Frame();
    }
    Up(7, {from.x, from.y + dy});
    Frame();
  }
  void Settle() {
    for (int i = 0; i < 600 && scroll->Velocity() != 0; ++i) Frame();
  }

  GameObject* behind = nullptr;
  GameObject* viewport = nullptr;
  ScrollView* scroll = nullptr;
  int clicks[10] = {};
  int behindClicks = 0;
};

TEST_F(ScrollTest, RangeIsTheContentBeyondTheViewport) {
  EXPECT_FLOAT_EQ(scroll->Range(), 1000);
  scroll->SetPosition(5000);
  EXPECT_FLOAT_EQ(scroll->Position(), 1000);
  scroll->SetPosition(-40);
  EXPECT_FLOAT_EQ(scroll->Position(), 0);
}

// A row scrolled out of the viewport is not pressed where it would lie;
// what lies behind the viewport is.
TEST_F(ScrollTest, PressesOutsideTheViewportMissItsContent) {
  Tap(RowCentre(4));  // row 4 lies below the viewport's bottom edge (y 300)
  EXPECT_EQ(clicks[4], 0);
  EXPECT_EQ(behindClicks, 1);
  Tap(RowCentre(1));
  EXPECT_EQ(clicks[1], 1);
  scroll->SetPosition(600);  // row 4 is now in view
  Frame();
  Tap(RowCentre(4) + Vec2{0, 600});
  EXPECT_EQ(clicks[4], 1);
}

TEST_F(ScrollTest, ATapThatTurnsIntoADragPressesNothing) {
  Drag(RowCentre(1), 200, 5);
  for (int n : clicks) EXPECT_EQ(n, 0);
  EXPECT_EQ(behindClicks, 0);
  EXPECT_GE(scroll->Position(), 200);
  // The row was released when the drag began: it no longer looks held.
  EXPECT_FALSE(world.Find("Row 1")->GetComponent<Button>()->IsHeld());
}

TEST_F(ScrollTest, AWobbleUnderTheThresholdIsStillATap) {
  Down(3, RowCentre(2));
  Frame();
  Move(3, RowCentre(2) + Vec2{0, engine::ui::kDragThreshold * 0.5f});
  Frame();
  Up(3, RowCentre(2) + Vec2{0, engine::ui::kDragThreshold * 0.5f});
  Frame();
  EXPECT_EQ(clicks[2], 1);
  EXPECT_FLOAT_EQ(scroll->Position(), 0);
}

TEST_F(ScrollTest, AFastDragCoastsOnThenStopsInsideTheRange) {
  Drag(RowCentre(1), 150, 3);
  const float released = scroll->Position();
  ASSERT_GT(scroll->Velocity(), 0);
  Frame();
  EXPECT_GT(scroll->Position(), released);
  Settle();
  EXPECT_EQ(scroll->Velocity(), 0);
  EXPECT_GT(scroll->Position(), released + 50);
  EXPECT_LE(scroll->Position(), scroll->Range());
  // A slow drag (the finger resting at the end) leaves with little speed.
  scroll->SetPosition(0);
  Down(8, RowCentre(1));
  Frame();
  Move(8, RowCentre(1) + Vec2{0, 100});
  Frame();
  for (int i = 0; i < 30; ++i) Frame();  // held still
  Up(8, RowCentre(1) + Vec2{0, 100});
  Frame();
  Settle();
  EXPECT_NEAR(scroll->Position(), 100, 2);
}

TEST_F(ScrollTest, DraggingPastAnEndStopsAtIt) {
  Drag(RowCentre(1), -300, 4);
  EXPECT_FLOAT_EQ(scroll->Position(), 0);
  Settle();
  EXPECT_FLOAT_EQ(scroll->Position(), 0);
  scroll->SetPosition(950);
  Drag(RowCentre(1), 400, 4);
  Settle();
  EXPECT_FLOAT_EQ(scroll->Position(), 1000);
}

TEST_F(ScrollTest, EachWheelNotchMovesTheContentOneStepInAll) {
  const Vec2 over = canvas->CanvasToScreen(RowCentre(1));
  engine::input::InjectWheel(over, -1);  // towards the user: down the list
  Frame();
  Settle();
  EXPECT_NEAR(scroll->Position(), scroll->wheelStep, 3);
  engine::input::InjectWheel(over, -2);
  Frame();
  Settle();
  EXPECT_NEAR(scroll->Position(), 3 * scroll->wheelStep, 4);
  engine::input::InjectWheel(over, 10);  // far past the top
  Frame();
  Settle();
  EXPECT_FLOAT_EQ(scroll->Position(), 0);
  // A turn over something else does not move it.
  engine::input::InjectWheel(canvas->CanvasToScreen({650, 1200}), -1);
  Frame();
  Settle();
  EXPECT_FLOAT_EQ(scroll->Position(), 0);
}

TEST_F(ScrollTest, ScrollingAllocatesNothing) {
  // Warm up: one drag and one wheel turn grow every buffer once.
  Drag(RowCentre(1), 120, 4);
  engine::input::InjectWheel(canvas->CanvasToScreen(RowCentre(1)), 1);
  Frame();
  Settle();
  testing_support::AllocationScope scope;
  Drag(RowCentre(1), 120, 4);
  Settle();
  engine::input::InjectWheel(canvas->CanvasToScreen(RowCentre(1)), 1);
  Frame();
  Settle();
  EXPECT_EQ(scope.Count(), 0u);
}

TEST(ScrollScript, DragAndWheelLinesBecomePointerAndWheelEntries) {
  std::string error;
  const auto entries = engine::input::ParseScript("5 drag 10 20 10 120 4\n6 wheel 300 400 -2.5\n", "t", &error);
  ASSERT_TRUE(entries.has_value()) << error;
  using Kind = engine::input::ScriptEntry::Kind;
  using Phase = engine::input::PointerPhase;
  // Down at 5, moves at 6, 7, 8, 9 and the up at 9, with the wheel at 6.
  std::vector<std::pair<std::int64_t, Phase>> pointer;
  for (const auto& e : *entries)
    if (e.kind == Kind::Pointer) pointer.push_back({e.frame, e.phase});
  const std::vector<std::pair<std::int64_t, Phase>> expected = {
      {5, Phase::Down}, {6, Phase::Move}, {7, Phase::Move}, {8, Phase::Move}, {9, Phase::Move}, {9, Phase::Up}};
  EXPECT_EQ(pointer, expected);
  EXPECT_EQ(entries->back().kind, Kind::Pointer);
  EXPECT_EQ(entries->back().position, (Vec2{10, 120}));
  const auto wheel = std::find_if(entries->begin(), entries->end(), [&](const auto& e) { return e.kind == Kind::Wheel; });
  ASSERT_NE(wheel, entries->end());
  EXPECT_EQ(wheel->frame, 6);
  EXPECT_FLOAT_EQ(wheel->amount, -2.5f);

  for (const char* bad : {"1 drag 1 2 3 4\n", "1 drag 1 2 3 4 0\n", "1 drag 1 2 3 4 601\n", "1 wheel 3 4\n",
                          "1 wheel a b c\n"}) {
    error.clear();
    EXPECT_FALSE(engine::input::ParseScript(bad, "bad.txt", &error).has_value()) << bad;
    EXPECT_NE(error.find("bad.txt line 1"), std::string::npos) << error;
  }
}

// What is drawn: the content only inside the viewport, whether the pictures
// go through the renderer or are written straight into the screen's pixels.
class ScrollDrawTest : public ScrollTest, public ::testing::WithParamInterface<bool> {
 protected:
  ScrollDrawTest() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    graphics = GetParam() ? std::make_unique<engine::Graphics>(renderer, surface)
                          : std::make_unique<engine::Graphics>(renderer, 720, 1280);
    behind->GetComponent<Image>()->color = Color::Black();
  }
  ~ScrollDrawTest() override {
    graphics.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    graphics->BeginFrame(Color::Black());
    canvas->DrawScreen(*graphics);
    SDL_RenderFlush(renderer);
  }
  std::uint32_t Pixel(Vec2 canvasPoint) const {
    const Vec2 p = canvas->CanvasToScreen(canvasPoint);
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<int>(p.y) * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(p.x)] & 0xFFFFFF;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::Graphics> graphics;
};

TEST_P(ScrollDrawTest, ContentShowsOnlyInsideTheViewport) {
  Draw();
  EXPECT_EQ(Pixel(RowCentre(1)), 0xFFFFFFu);       // a row in view
  EXPECT_EQ(Pixel({300, 310}), 0xFFFFFFu);         // just inside the bottom edge
  EXPECT_EQ(Pixel({300, 290}), 0x000000u);         // just below it: row 3 is clipped
  EXPECT_EQ(Pixel({300, 120}), 0x000000u);         // row 4
  EXPECT_EQ(Pixel({300, 900}), 0x000000u);         // above the viewport nothing shows
  // Everything after the viewport is drawn unclipped again.
  GameObject& after = Box("After", {600, 100}, {100, 100});
  after.GetComponent<Image>()->color = Color::White();
  Draw();
  EXPECT_EQ(Pixel({650, 150}), 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(DrawPaths, ScrollDrawTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Direct" : "Renderer"; });

}  // namespace

namespace {

TEST(ScrollInput, HeldMouseMovesAndWheelTurnsReachTheFrame) {
  engine::input::Reset();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 30;
  move.motion.y = 40;
  EXPECT_FALSE(engine::input::HandleEvent(move));  // no button held: a hover
  move.motion.state = SDL_BUTTON_LMASK;
  EXPECT_TRUE(engine::input::HandleEvent(move));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.mouseX = 5;
  wheel.wheel.mouseY = 6;
  EXPECT_TRUE(engine::input::HandleEvent(wheel));
  engine::input::BeginFrame(0);
  ASSERT_EQ(engine::input::PointerEvents().size(), 1u);
  EXPECT_EQ(engine::input::PointerEvents()[0].phase, engine::input::PointerPhase::Move);
  EXPECT_EQ(engine::input::PointerEvents()[0].position, (engine::Vec2{30, 40}));
  EXPECT_EQ(engine::input::PressCount(), 0);
  ASSERT_EQ(engine::input::WheelEvents().size(), 1u);
  EXPECT_FLOAT_EQ(engine::input::WheelEvents()[0].amount, -1.5f);
  EXPECT_EQ(engine::input::WheelEvents()[0].position, (engine::Vec2{5, 6}));
  engine::input::BeginFrame(1);
  EXPECT_TRUE(engine::input::WheelEvents().empty());
}

}  // namespace
