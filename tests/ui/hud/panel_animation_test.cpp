// Panels pop open and shrink closed over the shared blur backdrop, which
// follows the newest open panel and comes back when it closes; BlurPanel's
// own stepped blur.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/scene/world.h"
#include "scenes/panel_animation.h"
#include "blur_step_table.h"
#include "support/alloc_counter.h"
#include "ui/common/blur_panel.h"
#include "ui/common/gm_animation.h"

namespace {

using engine::GameObject;
using hud::GM_Animation;

constexpr float kDt = 0.1f;

// Both panels are children of the canvas, created after the animator, and start hidden. The tests
// follow the one shared blur object through its parent, its place among its siblings and its
// material, and count frames to look at a tween part way.
class PanelAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::screen::SetSize(720, 1280);
    // Input state is global, so it is cleared before and after each test to keep a tap from
    // leaking into the next.
    engine::input::Reset();
    engine::ui::AddInterfaceSystems(world);
    world.AddSystem<engine::TweenSystem>();
    world.BeginBuild();
    canvasObject = &world.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::ui::Canvas>();
    animation = &scenes::BuildPanelAnimation(world, canvasObject->GetTransform());
    main = &Panel("Main");
    sub = &Panel("Sub");
    world.EndBuild();
    Step(1);
  }
  void TearDown() override { engine::input::Reset(); }

  // The holder is what OpenPanel scales and shows, and it fills the canvas. Its 400 by 300 body
  // sits in the middle, where TapCentre aims, and both panels' buttons add to the same `clicks`.
  GameObject& Panel(const char* name) {
    GameObject& holder = engine::ui::CreateElement(world, name, &canvasObject->GetTransform());
    engine::ui::RectOf(holder).Stretch();
    GameObject& body = engine::ui::CreateElement(world, "body", &holder.GetTransform(), {0.5f, 0.5f}, {0, 0}, {400, 300});
    body.AddComponent<engine::ui::Image>();
    auto& button = body.AddComponent<engine::ui::Button>();
    button.onClick.AddListener([this] { ++clicks; });
    holder.SetActive(false);
    return holder;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kDt);
  }
  float Scale(const GameObject& o) const { return o.GetTransform().LocalScale().x; }
  GameObject& Blur() const { return *animation->blur; }
  engine::MaterialRef Material() const { return Blur().GetComponent<engine::ui::Image>()->material; }
  std::size_t Index(const GameObject& o) const { return o.GetTransform().SiblingIndex(); }
  void TapCentre() {
    // The tap is only queued here; the frame after it delivers it. Each call therefore also moves
    // the tweens on by 0.1 s, which the timings of the press test include.
    engine::input::InjectTap(canvas->CanvasToScreen({360, 640}));
    Step(1);
  }

  engine::World world;
  GameObject* canvasObject = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  GM_Animation* animation = nullptr;
  GameObject* main = nullptr;
  GameObject* sub = nullptr;
  int clicks = 0;
};

void ExpectColor(engine::Color a, engine::Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

TEST_F(PanelAnimationTest, AMainPanelPopsPastFullSizeAndSettlesWhileTheBlurComesIn) {
  animation->OpenPanel(main, true, 0.4f, true);
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_TRUE(Blur().ActiveSelf());
  // The scale is zero inside the call, so the panel is never drawn at full size before its pop
  // begins.
  EXPECT_EQ(Scale(*main), 0);
  Step(4);  // 0.4 s
  EXPECT_NEAR(Scale(*main), 1.2f, 1e-4f);
  EXPECT_NEAR(Material()->GetFloat("_Size"), 2.5f, 1e-4f);
  ExpectColor(Material()->GetColor("_Color"), animation->colorDark);
  // At 0.6 s the panel is on its way back from 1.2 to 1 and must still be larger than full size.
  Step(2);
  EXPECT_GT(Scale(*main), 1.0f);
  Step(1);  // 0.7 s
  EXPECT_NEAR(Scale(*main), 1.0f, 1e-4f);
  // The blur lies directly behind the panel, in the panel's parent.
  EXPECT_EQ(Blur().GetTransform().Parent(), main->GetTransform().Parent());
  EXPECT_EQ(Index(Blur()) + 1, Index(*main));
  // currentIndex is the blur's own place and not the panel's, which is one higher.
  EXPECT_EQ(animation->currentIndex, static_cast<int>(Index(Blur())));
}

TEST_F(PanelAnimationTest, ClosingShrinksThenHidesPanelAndBlurAndIgnoresOpensMeanwhile) {
  animation->OpenPanel(main, true, 0.4f, true);
  Step(8);
  animation->OpenPanel(main, false, 0.4f, true);
  // isOpen is true while the close runs and false once it has ended; in between, a request to open
  // is dropped.
  EXPECT_TRUE(animation->isOpen);
  Step(2);  // 0.2 s in: an open request is dropped
  animation->OpenPanel(sub, true, 0.4f, true);
  EXPECT_FALSE(sub->ActiveSelf());
  Step(2);  // 0.4 s
  EXPECT_NEAR(Scale(*main), 0, 1e-4f);
  EXPECT_FALSE(main->ActiveSelf());
  EXPECT_FALSE(Blur().ActiveSelf());
  EXPECT_FALSE(animation->isOpen);
  EXPECT_NEAR(Material()->GetFloat("_Size"), 0, 1e-4f);
  // Back at the base: index 0 of the animator's own object, one entry.
  EXPECT_EQ(Blur().GetTransform().Parent(), &animation->GetTransform());
  EXPECT_EQ(Index(Blur()), 0u);
  // The base entry is never taken off, so one entry, and not none, means that no panel holds the
  // blur.
  EXPECT_EQ(animation->oldIndex.size(), 1u);
  EXPECT_EQ(animation->oldTrans.size(), 1u);
  // Once the close is over, panels open again.
  animation->OpenPanel(sub, true, 0.4f, true);
  EXPECT_TRUE(sub->ActiveSelf());
}

TEST_F(PanelAnimationTest, ASubPanelPullsTheBlurBehindItselfAndGivesItBack) {
  animation->OpenPanel(main, true, 0.5f, true);
  Step(16);
  animation->OpenPanel(sub, true, 0.3f, false);
  // One entry for the base, one for the main panel and one for the sub panel. Closing the sub
  // panel takes off its own entry only and leaves two.
  EXPECT_EQ(animation->oldIndex.size(), 3u);
  EXPECT_EQ(Index(Blur()) + 1, Index(*sub));
  EXPECT_LT(Index(*main), Index(Blur()));  // the main panel now lies behind the blur
  Step(12);
  // The last argument is false here as it was on opening. With it the close hides neither the
  // panel nor the blur but moves the blur back behind the main panel.
  animation->OpenPanel(sub, false, 0.3f, false);
  Step(12);
  EXPECT_TRUE(sub->ActiveSelf());  // a sub panel stays, shrunk to nothing
  EXPECT_NEAR(Scale(*sub), 0, 1e-4f);
  EXPECT_EQ(Index(Blur()) + 1, Index(*main));
  EXPECT_TRUE(Blur().ActiveSelf());
  EXPECT_NEAR(Material()->GetFloat("_Size"), 2.5f, 1e-4f);  // still blurred
  EXPECT_EQ(animation->oldIndex.size(), 2u);
}

// A resume closes the pause panel while its countdown is up as a sub panel
// that never closes through the animator: each close of a main panel starts
// the stacks over, so they never grow from one pause to the next.
TEST_F(PanelAnimationTest, AMainPanelsCloseStartsTheStacksOverThoughASubPanelIsStillUp) {
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    animation->OpenPanel(main, true, 0.2f, true);
    Step(4);
    animation->OpenPanel(sub, true, 0.2f, false);
    // Exactly three in each round: a single entry left over from the round before would make it
    // four.
    ASSERT_EQ(animation->oldIndex.size(), 3u);
    Step(4);
    animation->OpenPanel(main, false, 0.2f, true);
    // Checked before any frame runs, so the stacks start over when the close is asked for and not
    // when its tween ends.
    EXPECT_EQ(animation->oldIndex.size(), 1u);
    EXPECT_EQ(animation->oldTrans.size(), 1u);
    EXPECT_EQ(animation->oldTrans.back(), &animation->GetTransform());
    EXPECT_EQ(animation->currentIndex, 0);
    Step(4);
    // Hidden by hand, since the animator is never asked to close it.
    sub->SetActive(false);
  }
}

TEST_F(PanelAnimationTest, TheBlurKeepsItsRectangleOnScreenWhenItMoves) {
  // Taken while the blur still sits under the animator's own object. Opening moves it to the
  // panel's parent, and its offsets must be worked out anew there or it would jump or change size.
  const engine::ui::Rect before = engine::ui::RectOf(Blur()).CanvasRect();
  animation->OpenPanel(main, true, 0.4f, true);
  Step(1);
  const engine::ui::Rect after = engine::ui::RectOf(Blur()).CanvasRect();
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  EXPECT_NEAR(after.width, before.width, 1e-3f);
  EXPECT_NEAR(after.height, before.height, 1e-3f);
}

TEST_F(PanelAnimationTest, APanelsButtonsTakePressesOnlyOnceItsPopHasSettled) {
  animation->OpenPanel(main, true, 0.4f, true);
  // Counting the frame inside each TapCentre, the taps are handled at 0.2 s, 0.5 s and 0.9 s, and
  // the panel settles at 0.7 s.
  Step(1);
  TapCentre();  // mid-pop: the blur behind takes it
  Step(2);
  TapCentre();  // 0.5 s in, still settling
  EXPECT_EQ(clicks, 0);
  Step(3);  // past 0.7 s
  TapCentre();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PanelAnimationTest, WholeScreenBlurFadesInAndOutAndBlocksPanelsForASecond) {
  animation->Blur(true);
  EXPECT_TRUE(Blur().ActiveSelf());
  Step(10);
  EXPECT_NEAR(Material()->GetFloat("_Size"), 2.5f, 1e-4f);
  animation->Blur(false);
  Step(5);
  // Half of the fade-out's second has passed. The request is dropped, so the panel must still be
  // hidden right after the call.
  animation->OpenPanel(main, true, 0.4f, true);
  EXPECT_FALSE(main->ActiveSelf());
  Step(5);
  EXPECT_FALSE(Blur().ActiveSelf());
  EXPECT_NEAR(Material()->GetFloat("_Size"), 0, 1e-4f);
}

// A sheet closed and reopened within the second of the fade-out: the new
// blur-in cancels the pending hide, so the blur stays up and panels open again.
TEST_F(PanelAnimationTest, WholeScreenBlurReopenedWithinTheSecondStaysUp) {
  // One frame after the fade-out starts, half way through it, and one frame before its second is
  // over.
  const struct {
    int framesBeforeReopen;  // 0.1 s frames between Blur(false) and Blur(true)
  } cases[] = {{1}, {5}, {9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.framesBeforeReopen);
    animation->Blur(true);
    Step(10);
    animation->Blur(false);
    Step(c.framesBeforeReopen);
    animation->Blur(true);
    Step(15);  // well past the second the old hide waited
    EXPECT_TRUE(Blur().ActiveSelf());
    EXPECT_NEAR(Material()->GetFloat("_Size"), 2.5f, 1e-4f);
    // The cancelled hide must also release its hold on panels. A blur that merely stayed visible
    // would leave them blocked.
    EXPECT_FALSE(animation->isOpen);
    animation->Blur(false);
    Step(12);
    EXPECT_FALSE(Blur().ActiveSelf());
  }
  animation->OpenPanel(main, true, 0.4f, true);  // nothing left blocking panels
  EXPECT_TRUE(main->ActiveSelf());
}

TEST_F(PanelAnimationTest, OpeningAndClosingAPanelAllocatesNothingAfterTheFirstTime) {
  // Each wait outlasts the tween before it: 0.8 s for a pop that settles at 0.7 s, 0.5 s for a
  // close of 0.4 s. Should a round end while the close still ran, the next open would be dropped
  // and the count would prove little.
  auto round = [this] {
    animation->OpenPanel(main, true, 0.4f, true);
    Step(8);
    animation->OpenPanel(sub, true, 0.3f, false);
    Step(6);
    animation->OpenPanel(sub, false, 0.3f, false);
    Step(4);
    animation->OpenPanel(main, false, 0.4f, true);
    Step(5);
  };
  round();  // the first time: press gates, tween slots, sequence frames
  testing_support::AllocationScope scope;
  for (int i = 0; i < 3; ++i) round();
  EXPECT_EQ(scope.Count(), 0u);
  // Confirms that the last round really ran to its end.
  EXPECT_FALSE(main->ActiveSelf());
}

// ----------------------------------------------------------------- BlurPanel

class BlurPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.BeginBuild();
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    panel = &engine::ui::CreateElement(world, "Panel", &canvas.GetTransform());
    panel->AddComponent<engine::ui::Image>().material = engine::Material::Create("Own", engine::Shader::Blur);
    // The component sits on the canvas and not on the panel it shows and hides, so it stays active
    // and can go on stepping while the panel is hidden.
    blur = &canvas.AddComponent<hud::BlurPanel>();
    blur->panel = panel;
    world.EndBuild();
    // Shorter than the 0.03 s a step waits.
    world.RunFrame(0.01f);
  }
  float Size() const { return panel->GetComponent<engine::ui::Image>()->material->GetFloat("_Size"); }
  engine::Color Tint() const { return panel->GetComponent<engine::ui::Image>()->material->GetColor("_Color"); }
  // Runs frames of exactly the step's wait and records "_Size" after each.
  std::vector<float> Steps(int frames) {
    // The size before any frame comes first, so n frames give n + 1 samples and sizes[0] is what
    // the call itself wrote.
    std::vector<float> sizes{Size()};
    for (int i = 0; i < frames; ++i) {
      world.RunFrame(0.03f);
      sizes.push_back(Size());
    }
    return sizes;
  }

  engine::World world;
  GameObject* panel = nullptr;
  hud::BlurPanel* blur = nullptr;
};

TEST_F(BlurPanelTest, BlurInStepsSizeByAQuarterElevenTimesAndLeavesThePanelShown) {
  panel->SetActive(false);
  blur->Active();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(blur->bluring);
  const std::vector<float> sizes = Steps(11);
  // Eleven values from 0 to 10 * 0.25 = 2.5. The eleventh frame changes no size checked here; it
  // ends the run and clears `bluring`.
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(sizes[static_cast<std::size_t>(i)], 0.25f * i, 1e-5f) << i;
  EXPECT_FALSE(blur->bluring);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_NEAR(Tint().r, 0.5471698f, 1e-5f);
}

TEST_F(BlurPanelTest, BlurOutEndsWithThePanelHidden) {
  blur->DeActive();
  const std::vector<float> sizes = Steps(11);
  // The way out starts at full size inside the call, reaches 0 after ten frames, and the eleventh
  // has the panel hidden.
  EXPECT_NEAR(sizes.front(), 2.5f, 1e-5f);
  EXPECT_NEAR(sizes[10], 0, 1e-5f);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_NEAR(Tint().r, 1, 1e-5f);
}

TEST_F(BlurPanelTest, EachStepWritesItsSizeAndTint) {
  struct Case {
    bool fadeIn;
    const std::array<hud_testing::BlurStep, 11>& steps;
  };
  for (const Case c : {Case{true, hud_testing::kBlurIn}, Case{false, hud_testing::kBlurOut}}) {
    if (c.fadeIn) blur->Active();
    else blur->DeActive();
    // Each row is compared before its frame is run, so row 0 is what Active or DeActive writes at
    // once.
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << (c.fadeIn ? "in" : "out") << " step " << i);
      EXPECT_NEAR(Size(), c.steps[i].size, 1e-5f);
      ExpectColor(Tint(), {c.steps[i].grey, c.steps[i].grey, c.steps[i].grey, 1});
      world.RunFrame(0.03f);
    }
    // The run in must be over before the run out is asked for in the next turn.
    EXPECT_FALSE(blur->bluring);
  }
}

TEST_F(BlurPanelTest, ASecondToggleWhileSteppingIsIgnored) {
  blur->ToggleBlur();
  EXPECT_TRUE(blur->toggleBlur);
  world.RunFrame(0.03f);
  // One step into the run the flag must stay true: flipping it without starting a blur would leave
  // it at odds with what is on screen. After eleven more frames the toggle works again and turns
  // it off.
  blur->ToggleBlur();
  EXPECT_TRUE(blur->toggleBlur);
  Steps(11);
  blur->ToggleBlur();
  EXPECT_FALSE(blur->toggleBlur);
}

}  // namespace
