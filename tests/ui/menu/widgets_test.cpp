// The small widgets of the interface: the click sound and pulse, the link
// button, the sliding switch and the width fitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/links.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/menu/button_click.h"
#include "ui/menu/float_text.h"
#include "ui/menu/menu_fixture.h"
#include "ui/menu/toggle_controller.h"
#include "ui/menu/ui_button_url.h"
#include "ui/menu/ui_verticle_scale.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using menu::ButtonClick;
using menu::ToggleController;

// SetUp leaves the world's build open, so a test adds its objects first, then calls EndBuild
// itself, and only then runs frames and presses buttons.
class WidgetTest : public menu_test::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    world->BeginBuild();
    AddManagers();
    canvas = &AddCanvas().Object();
  }
  // A button of `size` at the canvas centre.
  GameObject& ButtonObject(const char* name, engine::Vec2 size = {200, 80}, GameObject* parent = nullptr) {
    // Without a parent the element hangs directly from the canvas.
    GameObject& o = engine::ui::CreateElement(*world, name, &(parent ? *parent : *canvas).GetTransform(), {0.5f, 0.5f},
                                              {0, 0}, size);
    o.AddComponent<engine::ui::Image>();
    o.AddComponent<engine::ui::Button>();
    return o;
  }
  // The assertion ends only this helper when the button refuses the press; the calling test is
  // marked failed but runs on.
  void Press(GameObject& o) { ASSERT_TRUE(o.GetComponent<engine::ui::Button>()->Press()); }
  static float ScaleX(const GameObject& o) { return o.GetTransform().LocalScale().x; }

  GameObject* canvas = nullptr;
};

TEST(FloatTextTest, WholeNumbersPrintEveryDigitAndOthersTheirShortestForm) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0, "0"},          {10, "10"},         {150, "150"},   {100000, "100000"},
               {1234567, "1234567"}, {-5, "-5"},     {2.5f, "2.5"},  {0.1f, "0.1"},
               {12.75f, "12.75"}};
  for (const auto& c : cases) EXPECT_EQ(menu::FloatText(c.value), c.text) << c.value;
}

TEST_F(WidgetTest, AClickPlaysTheChosenSound) {
  GameObject& one = ButtonObject("one");
  one.AddComponent<ButtonClick>().selectSound = ButtonClick::ClickSound::type1;
  GameObject& two = ButtonObject("two");
  two.AddComponent<ButtonClick>().selectSound = ButtonClick::ClickSound::type2;
  world->EndBuild();
  Frames(1);
  Press(one);
  EXPECT_TRUE(Playing("ButtonSound1"));
  // Checked before the second button is pressed, so it shows that the first press did not start
  // the other sound.
  EXPECT_FALSE(Playing("ButtonSound2"));
  Press(two);
  EXPECT_TRUE(Playing("ButtonSound2"));
}

TEST_F(WidgetTest, TheClickStaysWhenTheGameReplacesTheButtonsActions) {
  GameObject& b = ButtonObject("b");
  b.AddComponent<ButtonClick>();
  world->EndBuild();
  // A frame passes before the listeners are cleared, so whatever ButtonClick hooks up by its first
  // frame is already there to be removed.
  Frames(1);
  auto* button = b.GetComponent<engine::ui::Button>();
  button->onClick.RemoveAllListeners();  // as a panel does when it binds its buttons anew
  int actions = 0;
  button->onClick.AddListener([&] { ++actions; });
  Press(b);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(Playing("ButtonSound1"));
}

TEST_F(WidgetTest, AClickPulsesTheButtonAndSettlesAtItsDesignedScale) {
  GameObject& b = ButtonObject("b");
  b.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
  b.AddComponent<ButtonClick>();
  world->EndBuild();
  Frames(1);
  Press(b);
  Frames(9);  // 0.15 s: the peak
  // The pulse adds 0.1 to the rest scale instead of multiplying it: 0.8 peaks at 0.9, where a
  // factor of 1.1 would give 0.88. Nine frames of 1/60 s make the 0.15 s.
  EXPECT_NEAR(ScaleX(b), 0.9f, 1e-3f);
  Frames(9);  // 0.3 s: back
  EXPECT_NEAR(ScaleX(b), 0.8f, 1e-3f);
}

TEST_F(WidgetTest, FastPressesNeverLeaveTheButtonLarger) {
  GameObject& b = ButtonObject("b");
  b.AddComponent<ButtonClick>();
  world->EndBuild();
  Frames(1);
  // Each press lands while the previous pulse is near its peak.
  for (int i = 0; i < 5; ++i) {
    Press(b);
    Frames(8);
    // If a press took the scale of the moment as its rest, each one would build on the last pulse,
    // and five presses would climb towards 1.5. The bound is one pulse above the rest scale of 1.
    EXPECT_LE(ScaleX(b), 1.1f + 1e-3f) << "press " << i;
  }
  // Thirty frames are 0.5 s, more than the 0.3 s a pulse lasts, so the last one has surely ended.
  Frames(30);
  EXPECT_NEAR(ScaleX(b), 1.0f, 1e-4f);
  EXPECT_EQ(b.GetComponent<ButtonClick>()->RestScale().x, 1.0f);
}

TEST_F(WidgetTest, AScaleGivenBetweenPressesIsThePulsesRest) {
  GameObject& b = ButtonObject("b");
  b.AddComponent<ButtonClick>();
  world->EndBuild();
  Frames(1);
  Press(b);
  // A pulse takes 18 frames, so it is over before the new scale is set and cannot overwrite it.
  Frames(20);
  // The game enlarges the button (the menu's tabs when the sheet opens).
  b.GetTransform().SetLocalScale({1.2f, 1.2f, 0});
  // This press has to pick up 1.2 as its rest, not the 1.0 of the first press; hence the peak of
  // 1.3 and the return to 1.2.
  Press(b);
  Frames(9);
  EXPECT_NEAR(ScaleX(b), 1.3f, 1e-3f);
  Frames(12);
  EXPECT_NEAR(ScaleX(b), 1.2f, 1e-4f);
}

TEST_F(WidgetTest, ALinkButtonOpensItsLinkAndOnlyWebLinks) {
  std::vector<std::string> opened;
  // The opener only records what it is given, so no browser starts. It holds `opened` by reference
  // and must be taken out again before the test returns.
  engine::links::SetOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  GameObject& web = ButtonObject("web");
  web.AddComponent<menu::UI_ButtonURL>().URLlink = "https://example.org/knockout";
  GameObject& empty = ButtonObject("empty");
  empty.AddComponent<menu::UI_ButtonURL>();
  GameObject& file = ButtonObject("file");
  file.AddComponent<menu::UI_ButtonURL>().URLlink = "file:///etc/passwd";
  world->EndBuild();
  Frames(1);
  Press(web);
  Press(empty);
  Press(file);
  engine::links::SetOpener(nullptr);
  // Comparing the whole list shows both that the web link was opened exactly once and that the
  // empty and the file link never reached the opener.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/knockout"});
}

TEST_F(WidgetTest, TheWidthFitterScalesEveryChildToThePanelsWidth) {
  GameObject& panel = engine::ui::CreateElement(*world, "panel", &canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {900, 400});
  panel.AddComponent<menu::UIVerticleScale>();
  GameObject& wide = engine::ui::CreateElement(*world, "wide", &panel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {720, 100});
  GameObject& narrow = engine::ui::CreateElement(*world, "narrow", &panel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {300, 50});
  world->EndBuild();
  Frames(1);
  // Each child gets its own factor, panel width over child width: 900 / 720 = 1.25 and 900 / 300 =
  // 3. The same factor goes on y, so the child keeps its proportions.
  EXPECT_FLOAT_EQ(wide.GetTransform().LocalScale().x, 1.25f);
  EXPECT_FLOAT_EQ(wide.GetTransform().LocalScale().y, 1.25f);
  EXPECT_FLOAT_EQ(narrow.GetTransform().LocalScale().x, 3.0f);
  EXPECT_FLOAT_EQ(narrow.GetTransform().LocalScale().y, 3.0f);
}

// A switch as the settings panel lays it out: a track with the knob and two
// icons, its own button calling Switching.
class SwitchTest : public WidgetTest {
 protected:
  // Call this before EndBuild. `command` names both the object and the settings key that holds the
  // state, so two switches in one test need different commands to stay independent.
  ToggleController& Switch(const char* command, float track = 200, float knob = 60, float offset = 5,
                           float speed = 1) {
    GameObject& o = ButtonObject(command, {track, 80});
    auto& sw = o.AddComponent<ToggleController>();
    sw.command = command;
    sw.toggle = &engine::ui::RectOf(o);
    sw.toggleBgImage = o.GetComponent<engine::ui::Image>();
    sw.onColorBg = {0.3f, 0.8f, 0.3f, 1};
    sw.offColorBg = {0.5f, 0.5f, 0.5f, 1};
    sw.handle = &engine::ui::CreateElement(*world, "knob", &o.GetTransform(), {0.5f, 0.5f}, {0, 0}, {knob, knob});
    sw.onIcon = &engine::ui::CreateElement(*world, "on", &o.GetTransform());
    sw.offIcon = &engine::ui::CreateElement(*world, "off", &o.GetTransform());
    sw.handleOffset = offset;
    sw.speed = speed;
    // The listener keeps a reference to the component, so the component must stay at its address
    // as long as the button can be pressed.
    o.GetComponent<engine::ui::Button>()->onClick.AddListener([&sw] { sw.Switching(); });
    return sw;
  }
  // The knob is anchored at the track's centre, so 0 is half way and the two ends have opposite
  // signs.
  static float KnobX(const ToggleController& sw) { return engine::ui::RectOf(*sw.handle).AnchoredPosition().x; }
  // Frames until the switch-over of `sw` ends (at most `limit`).
  int FramesToEnd(ToggleController& sw, int limit = 600) {
    // Gives 0 when nothing is moving and `limit` when the switch-over never ends, so a stuck
    // switch cannot hang the test.
    int n = 0;
    while (sw.switching && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(SwitchTest, TheKnobTravelsBetweenTheTrackEndsInsetByTheOffset) {
  auto& sw = Switch("vibrate");
  world->EndBuild();
  EXPECT_FLOAT_EQ(sw.handleSize, 60);
  // Half the track less half the knob less the offset: 100 - 30 - 5 = 65. No frame has run yet, so
  // the ends must be known as soon as the build closes.
  EXPECT_FLOAT_EQ(sw.onPosX, 65);
  EXPECT_FLOAT_EQ(sw.offPosX, -65);
}

TEST_F(SwitchTest, ItShowsTheStoredStateWhenItStarts) {
  // Stored before the build ends, so the value is in place when the switch starts and reads it.
  engine::SettingsStore::Get().SetInt("vibrate", 1);
  auto& on = Switch("vibrate");
  auto& off = Switch("other");  // a missing key counts as off
  world->EndBuild();
  Frames(1);
  EXPECT_TRUE(on.isOn);
  EXPECT_FLOAT_EQ(KnobX(on), 65);
  EXPECT_EQ(on.toggleBgImage->color, on.onColorBg);
  EXPECT_TRUE(on.onIcon->ActiveSelf());
  EXPECT_FALSE(on.offIcon->ActiveSelf());
  EXPECT_FALSE(off.isOn);
  EXPECT_FLOAT_EQ(KnobX(off), -65);
  EXPECT_EQ(off.toggleBgImage->color, off.offColorBg);
  EXPECT_FALSE(off.onIcon->ActiveSelf());
  EXPECT_TRUE(off.offIcon->ActiveSelf());
}

TEST_F(SwitchTest, ASwitchOverLastsAboutHalfTheInverseSpeedThenStoresTheNewState) {
  engine::SettingsStore::Get().SetInt("vibrate", 1);
  auto& sw = Switch("vibrate", 200, 60, 5, /*speed=*/1);
  world->EndBuild();
  Frames(1);
  Press(sw.Object());
  Frames(15);  // 0.25 s: progress 0.5, the knob half way
  EXPECT_TRUE(sw.switching);
  // Half way between 65 and -65 is 0. Both icons are active during the move, whereas a switch at
  // rest shows just one.
  EXPECT_NEAR(KnobX(sw), 0, 3);
  EXPECT_TRUE(sw.onIcon->ActiveSelf() && sw.offIcon->ActiveSelf());
  EXPECT_EQ(Setting("vibrate"), 1);  // stored only at the end
  // 2 × speed × 1/60 per frame passes 1 in the 31st frame.
  EXPECT_EQ(FramesToEnd(sw), 16);
  EXPECT_FALSE(sw.isOn);
  EXPECT_EQ(Setting("vibrate"), 0);
  // Progress is back at zero, so the next switch-over begins from the start.
  EXPECT_FLOAT_EQ(sw.t, 0);
}

TEST_F(SwitchTest, APressDuringASwitchOverChangesNothing) {
  auto& sw = Switch("vibrate");
  world->EndBuild();
  Frames(1);
  Press(sw.Object());
  Frames(10);
  Press(sw.Object());
  // 31 - 10 = 21 frames remain. Had the second press restarted the move, it would be 31 again.
  EXPECT_EQ(FramesToEnd(sw), 21);
  EXPECT_TRUE(sw.isOn);
  // A press that was queued instead of dropped would start moving the switch back within these
  // frames.
  Frames(5);
  EXPECT_FALSE(sw.switching);
  EXPECT_EQ(Setting("vibrate"), 1);
}

TEST_F(SwitchTest, TheMusicSwitchStopsAndStartsTheTheme) {
  engine::SettingsStore::Get().SetInt("music", 1);
  auto& sw = Switch("music");
  world->EndBuild();
  Frames(1);
  sound->Play("ThemeSound");
  ASSERT_TRUE(Playing("ThemeSound"));
  Press(sw.Object());
  FramesToEnd(sw);
  EXPECT_EQ(Setting("music"), 0);
  EXPECT_FALSE(Playing("ThemeSound"));
  // The first switch-over has to be finished by now, as a press during one is ignored.
  Press(sw.Object());
  FramesToEnd(sw);
  EXPECT_EQ(Setting("music"), 1);
  EXPECT_TRUE(Playing("ThemeSound"));
}

TEST_F(SwitchTest, TwoSwitchesMovingAtOnceEachTakeTheirOwnTime) {
  auto& a = Switch("a");
  auto& b = Switch("b");
  world->EndBuild();
  Frames(1);
  Press(a.Object());
  Frames(10);
  Press(b.Object());
  // Alone a switch-over takes 31 frames; a's 21 remaining and b's 31 are
  // untouched by the other one running beside it.
  EXPECT_EQ(FramesToEnd(a), 21);
  EXPECT_TRUE(b.switching);
  // The 21 frames that a needed moved b as well, which leaves 31 - 21 = 10.
  EXPECT_EQ(FramesToEnd(b), 10);
  EXPECT_TRUE(a.isOn);
  EXPECT_TRUE(b.isOn);
  EXPECT_FLOAT_EQ(KnobX(a), 65);
  EXPECT_FLOAT_EQ(KnobX(b), 65);
}

}  // namespace
