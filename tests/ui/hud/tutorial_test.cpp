// The first-run tutorial: its markup, its sizes on a given screen, its steps
// halting and resuming play, and the mark that it never shows again.
#include <gtest/gtest.h>

#include <string>

#include "core/gmcore.h"
#include "engine/scene/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/world.h"
#include "scenes/main_tutorial.h"
#include "blur_step_table.h"
#include "support/temp_data_dir.h"
#include "ui/hud/gm_tutorial.h"

namespace {

using core::GMCORE;
using hud::GMTutorial;

TEST(TutorialMarkupTest, EachMarkedLetterIsBoldInItsColourAndNoHashShows) {
  EXPECT_EQ(GMTutorial::Markup("a #FF0000#OK# b"),
            "a <b><color=#FF0000>O</color></b><b><color=#FF0000>K</color></b> b");
  const std::string full = GMTutorial::Markup(GMTutorial::kText);
  // Compares the first hash of the whole text with the first one that opens a black colour tag.
  // The stripped text below covers the rest, since a stray hash would remain in it.
  EXPECT_EQ(full.find('#', 0), full.find("#000000>"));  // only inside colour tags
  std::string plain;
  for (std::size_t i = 0; i < full.size(); ++i) {
    // Jumps to the tag's closing bracket, and the loop's own increment then steps past it, so only
    // characters outside tags are kept.
    if (full[i] == '<') i = full.find('>', i);
    else plain += full[i];
  }
  EXPECT_EQ(plain,
            "Hey you, take a look in finger. When the star change color from BLACK to WHITE it mean you can attack. "
            "Now tap here.");
  for (const char* letter : {"B", "L", "A", "C", "K"})
    EXPECT_NE(full.find(std::string("<b><color=#000000>") + letter + "</color></b>"), std::string::npos) << letter;
  for (const char* letter : {"W", "H", "I", "T", "E"})
    EXPECT_NE(full.find(std::string("<b><color=#FFFFFF>") + letter + "</color></b>"), std::string::npos) << letter;
}

// Load can be called again within a test to act as a later start of the game: the world is new,
// but the data folder and the stored settings stay.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.reset();  // the old folder goes before the new one of the same name is made
    dir_ = std::make_unique<testing_support::TempDataDir>("ko_tutorial_");
    // The sizes below follow from this screen: a tenth of 1080 is 108 and half of it is 540.
    engine::screen::SetSize(1080, 1920);
    Load();
  }
  void TearDown() override {
    // The world goes while its screen size and data folder are still in place. The screen size is
    // global, so the usual one is restored for other tests.
    world_.reset();
    engine::screen::SetSize(720, 1280);
    dir_.reset();
  }
  // A fresh scene, as a scene load makes it.
  void Load() {
    // The old world is destroyed before the new one is made, so the two never exist side by side.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    world_->BeginBuild();
    core = &world_->CreateObject("GameCore").AddComponent<GMCORE>();
    auto& cam = world_->CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>();
    tutorial = &scenes::BuildTutorial(*world_);
    world_->EndBuild();
    world_->RunFrame(0.01f);
  }
  engine::Vec2 Size(engine::GameObject* o) const { return engine::ui::RectOf(*o).SizeDelta(); }

  std::unique_ptr<engine::World> world_;
  GMCORE* core = nullptr;
  GMTutorial* tutorial = nullptr;
  std::unique_ptr<testing_support::TempDataDir> dir_;
};

TEST_F(TutorialTest, OnATallScreenTheHintIsATenthOfTheWidthAndTheBlurHalfTheScreen) {
  struct Case {
    int step;
    float blurX;
  };
  // The blur is 540 wide and placed by its centre, so half that width, 270, to either side of the
  // middle puts its left edge at 540 + 270 - 270 = 540 for step 1 and at 540 - 270 - 270 = 0 for
  // step 2.
  for (const Case c : {Case{1, 270}, Case{2, -270}}) {
    tutorial->CheckStep(c.step, {0, 0});
    EXPECT_EQ(Size(tutorial->TouchImage), (engine::Vec2{108, 108})) << c.step;
    EXPECT_EQ(Size(tutorial->BlurImage), (engine::Vec2{540, 1920})) << c.step;
    EXPECT_EQ(tutorial->BlurImage->GetTransform().LocalPosition().x, c.blurX) << c.step;
    // The blur lies over the right half for step 1 and the left for step 2.
    const engine::ui::Rect blur = engine::ui::RectOf(*tutorial->BlurImage).CanvasRect();
    EXPECT_NEAR(blur.x, c.step == 1 ? 540 : 0, 0.5f) << c.step;
    EXPECT_EQ(tutorial->realStep, c.step);
    tutorial->StepDone(c.step);
  }
}

TEST_F(TutorialTest, TheHintPointsFourUnitsBelowTheGivenPoint) {
  const engine::Camera* camera = engine::Camera::Main();
  tutorial->CheckStep(1, {1, 5});
  // Four below {1, 5} is {1, 1}. The camera's y and the anchored y run in opposite directions, so
  // the expected value is taken from the screen's height of 1920.
  const engine::Vec3 s = camera->WorldToScreenPoint({1, 1, 0});
  const engine::Vec2 at = engine::ui::RectOf(*tutorial->TouchObject).AnchoredPosition();
  EXPECT_NEAR(at.x, s.x, 0.01f);
  EXPECT_NEAR(at.y, 1920 - s.y, 0.01f);
}

TEST_F(TutorialTest, AStepHaltsPlayAndItsEndLetsItGoOn) {
  EXPECT_TRUE(tutorial->isTutorial);
  tutorial->CheckStep(1, {0, 0});
  EXPECT_EQ(core->currentStatus, GMCORE::GameStatus::Paused);
  EXPECT_TRUE(tutorial->BlurImage->ActiveSelf());
  EXPECT_TRUE(tutorial->TouchObject->ActiveSelf());
  EXPECT_FALSE(tutorial->Ready());  // the text is still being typed
  // The text has 116 visible characters at one a frame, so 200 frames are enough to finish it.
  for (int i = 0; i < 200; ++i) world_->RunFrame(0.01f);
  EXPECT_TRUE(tutorial->Ready());
  tutorial->StepDone(1);
  EXPECT_EQ(tutorial->realStep, 2);
  EXPECT_EQ(core->currentStatus, GMCORE::GameStatus::GameInProgress);
  EXPECT_FALSE(tutorial->BlurImage->ActiveSelf());
  EXPECT_FALSE(tutorial->TouchObject->ActiveSelf());
  EXPECT_TRUE(tutorial->isTutorial);
  // Only the end of the last step is stored. A player who leaves after step 1 gets the tutorial
  // again.
  EXPECT_FALSE(engine::SettingsStore::Get().HasKey("Tutorial"));
}

TEST_F(TutorialTest, TheLastStepIsRememberedAtOnceAndAtEveryLaterLoad) {
  tutorial->StepDone(2);  // even a step never started ends cleanly
  EXPECT_FALSE(tutorial->isTutorial);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("Tutorial", 0), 1);
  EXPECT_EQ(core->currentStatus, GMCORE::GameStatus::GameInProgress);
  // Drops the settings held in memory, so the load below can know of the finished tutorial only if
  // it had already been written to disk.
  engine::SettingsStore::Reset();  // read back from the data folder
  Load();
  EXPECT_FALSE(tutorial->isTutorial);
}

TEST_F(TutorialTest, TheTextIsTypedAVisibleCharacterAtATimeWithTheMarkupHidden) {
  tutorial->CheckStep(2, {0, 0});
  EXPECT_EQ(tutorial->textTutorial->Text(), "H");
  world_->RunFrame(0.01f);
  EXPECT_EQ(tutorial->textTutorial->Text(), "He");
  for (int i = 0; i < 200; ++i) world_->RunFrame(0.01f);
  EXPECT_EQ(tutorial->textTutorial->Text(), GMTutorial::Markup(GMTutorial::kText));
  // A new step during the typing starts the text over, never mixing two.
  tutorial->CheckStep(1, {0, 0});
  // The call puts up "H" and this frame adds one character. A typing left over from step 2 would
  // add more or write the full text.
  world_->RunFrame(0.01f);
  EXPECT_EQ(tutorial->textTutorial->Text(), "He");
}

TEST_F(TutorialTest, AStepBlursTheOtherHalfInElevenSteps) {
  const engine::MaterialRef blur = tutorial->BlurImage->GetComponent<engine::ui::Image>()->material;
  ASSERT_TRUE(blur);
  tutorial->CheckStep(1, {0, 0});
  // Row 0 is checked before any frame, so CheckStep itself writes the first step. One step is
  // taken a frame here, even though a frame lasts only 0.01 s.
  for (std::size_t i = 0; i < hud_testing::kBlurIn.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    EXPECT_NEAR(blur->GetFloat("_Size"), hud_testing::kBlurIn[i].size, 1e-5f);
    EXPECT_NEAR(blur->GetColor("_Color").g, hud_testing::kBlurIn[i].grey, 1e-4f);
    world_->RunFrame(0.01f);
  }
  EXPECT_NEAR(blur->GetFloat("_Size"), engine::kFullBlur, 1e-5f);
}

TEST_F(TutorialTest, ANewStepStopsTheEarlierTypingSoTheStarTurnsWhiteOnlyAtItsOwnEnd) {
  // One visible character is typed a frame (0.01 s).
  const std::string full = GMTutorial::Markup(GMTutorial::kText);
  int visible = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] == '<') i = full.find('>', i);
    else ++visible;
  }
  ASSERT_TRUE(tutorial->star);
  // With 116 visible characters, a first typing left running would end 76 frames into the second
  // step. After 90 frames it would have whitened the star, while the second typing has only 91
  // characters up. The two asserts below keep this window open should the text change length.
  const int first = 40, later = 90;  // the first typing would end after visible - first more frames
  ASSERT_LT(visible - first, later);
  ASSERT_LT(later, visible);
  tutorial->CheckStep(1, {0, 0});
  for (int i = 0; i < first; ++i) world_->RunFrame(0.01f);
  tutorial->StepDone(1);
  tutorial->CheckStep(2, {0, 0});
  for (int i = 0; i < later; ++i) world_->RunFrame(0.01f);
  EXPECT_FALSE(tutorial->Ready());
  EXPECT_EQ(tutorial->star->color.r, 0) << "the first step's typing ended and whitened the star";
  // The limit of 400 frames makes a typing that never ends fail the next check and not hang the
  // test.
  for (int i = 0; i < 400 && !tutorial->Ready(); ++i) world_->RunFrame(0.01f);
  EXPECT_TRUE(tutorial->Ready());
  EXPECT_EQ(tutorial->star->color.r, 1);
}

}  // namespace
