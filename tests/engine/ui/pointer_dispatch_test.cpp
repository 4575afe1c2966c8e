// Pointer presses reach the front-most raycast target (tree order, sibling
// index, inactive and non-target elements skipped) and bubble to handlers;
// buttons click on a release over themselves.
#include <gtest/gtest.h>

#include "engine/ui/press_gate.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using ui_test::PressSpy;

// Both boxes hang under the fixture's canvas and carry a spy that records the presses it hears, so
// comparing the two lists shows who got a tap. The recorded presses add up over a test unless they
// are cleared.
class PointerDispatchTest : public ui_test::UiFixture {
 protected:
  PointerDispatchTest() {
    // Two overlapping boxes: back spans x 100..300, front x 200..400.
    back = &Box("Back", {100, 100}, {200, 200});
    // Created second, so it is the later sibling and lies in front of the back box.
    front = &Box("Front", {200, 100}, {200, 200});
    backSpy = &back->AddComponent<PressSpy>();
    frontSpy = &front->AddComponent<PressSpy>();
  }
  // Points are in canvas units with y up; both boxes span y 100..300, so x alone decides which of
  // them are hit.
  static constexpr Vec2 kOverlap{250, 200};
  static constexpr Vec2 kBackOnly{150, 200};
  GameObject* back = nullptr;
  GameObject* front = nullptr;
  PressSpy* backSpy = nullptr;
  PressSpy* frontSpy = nullptr;
};

// The second tap shows that the back box can be hit at all, so its zero before comes from being
// covered.
TEST_F(PointerDispatchTest, ThePressGoesToTheLaterSiblingWhereTheyOverlap) {
  Tap(kOverlap);
  EXPECT_EQ(frontSpy->presses.size(), 1u);
  EXPECT_EQ(backSpy->presses.size(), 0u);
  Tap(kBackOnly);
  EXPECT_EQ(backSpy->presses.size(), 1u);
  EXPECT_EQ(frontSpy->presses.size(), 1u);
  // The handler hears the screen position (y down), not the canvas point.
  EXPECT_EQ(frontSpy->presses[0], (Vec2{250, 1280 - 200}));
}

// Order is changed from both sides: moving the front box to index 0 puts it behind, then moving
// the back box to first place restores the old order.
TEST_F(PointerDispatchTest, SiblingIndexDecidesWhatIsInFront) {
  front->GetTransform().SetSiblingIndex(0);
  Tap(kOverlap);
  EXPECT_EQ(backSpy->presses.size(), 1u);
  EXPECT_EQ(frontSpy->presses.size(), 0u);
  back->GetTransform().SetAsFirstSibling();
  Tap(kOverlap);
  EXPECT_EQ(frontSpy->presses.size(), 1u);
}

TEST_F(PointerDispatchTest, PressesPassThroughWhatCannotCatchThem) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and are handed what they change.
    void (*hide)(GameObject& front, engine::World& world);
  };
  const Case cases[] = {
      {"inactive element", [](GameObject& f, engine::World&) { f.SetActive(false); }},
      {"image not a raycast target",
       [](GameObject& f, engine::World&) { f.GetComponent<engine::ui::Image>()->raycastTarget = false; }},
      {"disabled image", [](GameObject& f, engine::World&) { f.GetComponent<engine::ui::Image>()->SetEnabled(false); }},
      {"scaled to nothing", [](GameObject& f, engine::World&) { f.GetTransform().SetLocalScale({0, 0, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The spies live through the whole loop, so their lists are emptied to keep the counts per
    // case.
    backSpy->presses.clear();
    frontSpy->presses.clear();
    c.hide(*front, world);
    Tap(kOverlap);
    EXPECT_EQ(backSpy->presses.size(), 1u);
    EXPECT_EQ(frontSpy->presses.size(), 0u);
    // Restore for the next case.
    front->SetActive(true);
    front->GetComponent<engine::ui::Image>()->raycastTarget = true;
    front->GetComponent<engine::ui::Image>()->SetEnabled(true);
    front->GetTransform().SetLocalScale({1, 1, 1});
  }
}

// The holder is created after the front box, so its child covers that box. Once the holder is off,
// the child is skipped although its own active flag was not touched, and the second tap reaches
// the front box.
TEST_F(PointerDispatchTest, AChildOfAnInactiveParentIsSkippedToo) {
  GameObject& holder = Box("Holder", {0, 0}, {720, 1280});
  // The holder fills the canvas but catches nothing itself; its child can still be hit.
  holder.GetComponent<engine::ui::Image>()->raycastTarget = false;
  GameObject& cover = Box("Cover", {200, 100}, {200, 200}, &holder);
  auto& coverSpy = cover.AddComponent<PressSpy>();
  Tap(kOverlap);
  EXPECT_EQ(coverSpy.presses.size(), 1u);
  holder.SetActive(false);
  Tap(kOverlap);
  EXPECT_EQ(coverSpy.presses.size(), 1u);
  EXPECT_EQ(frontSpy->presses.size(), 1u);
}

// The icon covers canvas x 210..260 and y 110..160, where the back box lies too. The back spy
// staying empty shows that an unhandled press climbs to the parent and does not fall through to
// what is behind.
TEST_F(PointerDispatchTest, APressOnAChildWithoutHandlerReachesTheParentsHandler) {
  GameObject& icon = Box("Icon", {10, 10}, {50, 50}, front);
  Tap({225, 125});  // on the icon: front + (10..60)
  EXPECT_EQ(frontSpy->presses.size(), 1u);
  EXPECT_EQ(backSpy->presses.size(), 0u);
  // A handler on the child takes the press instead.
  auto& iconSpy = icon.AddComponent<PressSpy>();
  Tap({225, 125});
  EXPECT_EQ(iconSpy.presses.size(), 1u);
  // Still 1: the climb stops at the first handler it finds.
  EXPECT_EQ(frontSpy->presses.size(), 1u);
}

// Three downs are queued before a single frame, and none may replace another: fingers 1 and 3
// press the front box, finger 2 the back box.
TEST_F(PointerDispatchTest, EveryFingerIsOnePress) {
  Down(1, kOverlap);
  Down(2, kBackOnly);
  Down(3, kOverlap);
  Frame();
  EXPECT_EQ(engine::input::PressCount(), 3);
  EXPECT_EQ(frontSpy->presses.size(), 2u);
  EXPECT_EQ(backSpy->presses.size(), 1u);
  Up(1, kOverlap);
  Up(2, kBackOnly);
  Up(3, kOverlap);
  Frame();
  // The count is for the current frame, and releases do not add to it.
  EXPECT_EQ(engine::input::PressCount(), 0);
  EXPECT_EQ(frontSpy->presses.size(), 2u);
}

// The overlay canvas is created after the fixture's, and its box fills the screen, so it takes the
// press before anything on the first canvas.
TEST_F(PointerDispatchTest, ALaterCanvasLiesInFrontOfAnEarlierOne) {
  GameObject& overlay = world.CreateObject("Overlay");
  overlay.AddComponent<engine::ui::Canvas>();
  GameObject& top = Box("Top", {0, 0}, {720, 1280}, &overlay);
  auto& topSpy = top.AddComponent<PressSpy>();
  Tap(kOverlap);
  EXPECT_EQ(topSpy.presses.size(), 1u);
  EXPECT_EQ(frontSpy->presses.size(), 0u);
}

// The button covers x 100..300 and y 100..200, so the taps at (150, 150) land on it. Its one
// listener counts into clicks, which the tests compare with the taps made.
class ButtonTest : public ui_test::UiFixture {
 protected:
  ButtonTest() {
    GameObject& o = Box("Buy", {100, 100}, {200, 100});
    button = &o.AddComponent<engine::ui::Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  engine::ui::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ActionsRemovedAndAddedAgainRunOncePerPress) {
  for (int round = 1; round <= 3; ++round) {
    // Also drops the listener added by the fixture; without this line the first round would
    // already count two clicks.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ++clicks; });
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    Tap({150, 150});
    EXPECT_EQ(clicks, round);
  }
}

TEST_F(ButtonTest, AnActionThatRebindsTheButtonDuringTheClickRunsOncePerPress) {
  // What a shop rebuild does: the click handler clears and re-adds itself.
  button->onClick.RemoveAllListeners();
  // The function captures itself by reference to be able to add itself again, so the variable has
  // to outlive both taps.
  std::function<void()> rebind = [&] {
    ++clicks;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(rebind);
  };
  button->onClick.AddListener(rebind);
  Tap({150, 150});
  // The listener list changes while it is being run. The entry added during the click must wait
  // for the next one, or this would be 2 or more.
  EXPECT_EQ(clicks, 1);
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

// Press and release are put in separate frames so that the held state in between can be seen.
TEST_F(ButtonTest, ClicksOnReleaseOverTheSameButtonOnly) {
  Down(7, {150, 150});
  Frame();
  EXPECT_EQ(clicks, 0);  // down alone is no click
  EXPECT_TRUE(button->IsHeld());
  Up(7, {150, 150});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsHeld());

  Down(8, {150, 150});
  Frame();
  Up(8, {600, 900});  // dragged off
  Frame();
  EXPECT_EQ(clicks, 1);
  // A release elsewhere gives no click but still ends the hold, so the button does not stay stuck
  // down.
  EXPECT_FALSE(button->IsHeld());
}

// The box behind fills the canvas and would hear any press the button let through. Disabling stops
// the click, not the catching.
TEST_F(ButtonTest, ANonInteractableButtonDoesNotClickButStillCatchesThePress) {
  GameObject& behind = Box("Behind", {0, 0}, {720, 1280});
  behind.GetTransform().SetAsFirstSibling();
  auto& behindSpy = behind.AddComponent<PressSpy>();
  button->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(behindSpy.presses.empty());
  // Press clicks from code and returns whether the click was accepted; the same flag governs it.
  EXPECT_FALSE(button->Press());
  button->interactable = true;
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
}

// The state's look goes into a tint separate from the image's own colour. The tint is brought up
// to date in a frame, hence a Frame after each change.
TEST_F(ButtonTest, HeldAndDisabledLooksTintTheImage) {
  auto* image = button->Object().GetComponent<engine::ui::Image>();
  Down(1, {150, 150});
  Frame();
  EXPECT_EQ(image->stateTint, button->pressedTint);
  Up(1, {150, 150});
  Frame();
  EXPECT_EQ(image->stateTint, engine::Color::White());
  button->interactable = false;
  Frame();
  EXPECT_EQ(image->stateTint, button->disabledTint);
  EXPECT_EQ(image->color, engine::Color::White());  // the own colour is left for tweens
}

// The copied listener captures the same fixture, so both buttons count into the same clicks. The
// lists themselves are separate: clearing the copy's leaves one click from the two last taps, 1 +
// 1 = 2.
TEST_F(ButtonTest, ACloneIsAButtonOfItsOwnWithTheSameActions) {
  GameObject& copy = world.Clone(button->Object());
  // Moved clear of the original: the copy covers x 400..600 and y 600..700, so each tap can hit
  // just one of them.
  engine::ui::RectOf(copy).SetAnchoredPosition({400, 600});
  auto* copied = copy.GetComponent<engine::ui::Button>();
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copy.GetComponent<engine::ui::Image>(), nullptr);
  EXPECT_EQ(copied->onClick.ListenerCount(), 1u);
  Tap({450, 650});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine::ui::RectOf(button->Object()).AnchoredPosition(), (Vec2{100, 100}));
  copied->onClick.RemoveAllListeners();
  Tap({450, 650});
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);  // the original kept its action
}

// The release comes at the button's place while it is inactive. Switching it on again before the
// checks shows that neither a late click nor a leftover hold appears.
TEST_F(ButtonTest, AButtonDeactivatedWhileHeldHearsNoRelease) {
  Down(1, {150, 150});
  Frame();
  button->Object().SetActive(false);
  Up(1, {150, 150});
  Frame();
  button->Object().SetActive(true);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsHeld());
}

}  // namespace

namespace {

class PressGateTest : public PointerDispatchTest {};

// The gate shuts its element and the children under it, while the back box, a sibling, still hears
// both taps. The child covers x 200..300 and y 100..200.
TEST_F(PressGateTest, AShutGateSendsPressesOnItsElementToWhatLiesBehind) {
  auto& child = Box("Child", {0, 0}, {100, 100}, front);  // inside the front box
  auto* childSpy = &child.AddComponent<PressSpy>();
  auto& gate = front->AddComponent<engine::ui::PressGate>();
  gate.HoldFor(0.5f);
  Tap(kOverlap);
  Tap({210, 110});  // on the child, over the back box too
  EXPECT_EQ(frontSpy->presses.size(), 0u);
  EXPECT_EQ(childSpy->presses.size(), 0u);
  EXPECT_EQ(backSpy->presses.size(), 2u);
  for (int i = 0; i < 40; ++i) Frame();  // past the half second
  // This point is on the front box alone, beyond the child and the back box.
  Tap({350, 250});
  EXPECT_EQ(frontSpy->presses.size(), 1u);
  Tap({210, 110});
  EXPECT_EQ(childSpy->presses.size(), 1u);
}

TEST_F(PressGateTest, AButtonBehindAShutGateRefusesAClickByCode) {
  auto& button = front->AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&clicks] { ++clicks; });
  back->AddComponent<engine::ui::PressGate>();  // not an ancestor: no effect
  // The canvas is an ancestor of the button, so the gate need not sit on the button or its direct
  // parent to refuse the click.
  auto& gate = canvasObject->AddComponent<engine::ui::PressGate>();
  gate.HoldFor(0.2f);
  EXPECT_FALSE(button.Press());
  for (int i = 0; i < 13; ++i) Frame();
  EXPECT_TRUE(button.Press());
  // One click in all: the refused press did not run the listener, nor was it kept for later.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
