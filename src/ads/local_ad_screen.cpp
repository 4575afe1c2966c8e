/*
 * Draws a full-screen ad on its own root object and times it from opening to closing. Open makes
 * the object and records it, Wake builds the picture, Tick counts down and reports the end, and
 * Close removes the object and tells whether the countdown had ended. The flags watched_ and
 * closed_ gate these steps, so each callback runs at most once. Showing looks at the recorded
 * screen, which is the latest one opened.
 */
#include "ads/local_ad_screen.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ads {

namespace {

engine::Ref<LocalAdScreen>& Current() {
  static engine::Ref<LocalAdScreen> current;
  return current;
}

// The game's palette: warm card, thick dark outline, dark text.
constexpr engine::Color kBackdrop{0.06f, 0.05f, 0.09f, 0.94f};
constexpr engine::Color kOutline{0.13f, 0.09f, 0.10f, 1};
constexpr engine::Color kCard{1.0f, 0.82f, 0.36f, 1};
constexpr engine::Color kBand{0.93f, 0.36f, 0.24f, 1};
constexpr engine::Color kInk{0.13f, 0.09f, 0.10f, 1};
constexpr engine::Color kPaper{1, 0.97f, 0.90f, 1};
constexpr float kDigitSize = 110;  // the countdown digit
constexpr float kWordSize = 64;    // "Done", which must fit the same dial

engine::GameObject& Box(engine::World& world, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, engine::Color color) {
  engine::GameObject& o = engine::ui::CreateElement(world, name, parent);
  engine::ui::RectOf(o).Place(anchor, position, size);
  o.AddComponent<engine::ui::Image>().color = color;
  return o;
}

engine::ui::Label& Text(engine::World& world, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, std::string_view text, float fontSize,
                        engine::Color color, bool bold) {
  engine::GameObject& o = engine::ui::CreateElement(world, name, parent);
  engine::ui::RectOf(o).Place(anchor, position, size);
  auto& label = o.AddComponent<engine::ui::Label>(text);
  label.SetFontSize(fontSize);
  label.SetBold(bold);
  label.color = color;
  label.raycastTarget = false;  // presses go to the card and the close control
  return label;
}

}  // namespace

// remaining_ reads the member options_, not the moved-from parameter, so options_ must stay
// declared before remaining_ in the class.
LocalAdScreen::LocalAdScreen(Options options) : options_(std::move(options)), remaining_(options_.countdown) {}

LocalAdScreen& LocalAdScreen::Open(Options options) {
  engine::World* world = engine::World::Current();
  assert(world && "an ad screen opens in a World");
  engine::GameObject& object = world->CreateObject("Advertisement");
  world->KeepAcrossLoads(object);  // a scene switch under the ad does not end it
  object.GetTransform().SetAsLastSibling();
  auto& screen = object.AddComponent<LocalAdScreen>(std::move(options));
  Current() = &screen;
  return screen;
}

// A closed screen does not count even while its object still exists, so an onClosed handler that
// asks here gets null unless another screen has been opened.
LocalAdScreen* LocalAdScreen::Showing() {
  LocalAdScreen* screen = Current().Get();
  return screen && !screen->closed_ ? screen : nullptr;
}

void LocalAdScreen::Wake() {
  // The text comes first: with no label yet, this only sets countdownText_, which Build then hands
  // to the new label.
  UpdateCountdownText();
  Build();
}

void LocalAdScreen::Build() {
  engine::World& world = GetWorld();
  engine::GameObject& root = Object();
  engine::ui::RectOf(root);
  root.AddComponent<engine::ui::Canvas>();
  engine::Transform* top = &root.GetTransform();

  // The backdrop covers the whole screen and takes every press that misses
  // the close control, so nothing of the game below can be pressed.
  engine::GameObject& backdrop = engine::ui::CreateElement(world, "Backdrop", top);
  engine::ui::RectOf(backdrop).Stretch();
  backdrop.AddComponent<engine::ui::Image>().color = kBackdrop;

  // The border is the part of the outline that the card leaves bare: (588 - 560) / 2 = 14 units on
  // each side. The dial and its face repeat it with (260 - 232) / 2 = 14.
  engine::Transform* card =
      &Box(world, "Outline", &backdrop.GetTransform(), {0.5f, 0.5f}, {0, 0}, {588, 788}, kOutline).GetTransform();
  card = &Box(world, "Card", card, {0.5f, 0.5f}, {0, 0}, {560, 760}, kCard).GetTransform();
  engine::Transform* band = &Box(world, "Band", card, {0.5f, 1}, {0, 0}, {560, 150}, kBand).GetTransform();
  Text(world, "Title", band, {0.5f, 0.5f}, {-48, 0}, {420, 90}, options_.title, 50, kPaper, true);
  Text(world, "Caption", card, {0.5f, 1}, {0, -180}, {500, 60}, options_.caption, 36, kInk, false);

  Box(world, "Dial", card, {0.5f, 0.5f}, {0, -40}, {260, 260}, kOutline);
  engine::Transform* dial = &Box(world, "Face", card, {0.5f, 0.5f}, {0, -40}, {232, 232}, kPaper).GetTransform();
  countdownLabel_ = &Text(world, "Countdown", dial, {0.5f, 0.5f}, {0, 0}, {232, 160}, countdownText_, kDigitSize, kInk, true);
  Text(world, "Hint", card, {0.5f, 0}, {0, 60}, {520, 90}, options_.hint, 30, kInk, false);

  engine::GameObject& close = Box(world, "Close", band, {1, 1}, {-18, -18}, {96, 96}, kOutline);
  Text(world, "Cross", &close.GetTransform(), {0.5f, 0.5f}, {0, 0}, {96, 96}, "X", 56, kPaper, true);
  auto& button = close.AddComponent<engine::ui::Button>();
  // The listener holds a Ref, not a bare this, and calls Close only if the screen can still be
  // reached.
  engine::Ref<LocalAdScreen> self(this);
  button.onClick.AddListener([self] {
    if (LocalAdScreen* screen = self.Get()) screen->Close();
  });
  closeButton_ = &button;
}

void LocalAdScreen::Tick() {
  if (closed_ || watched_) return;
  remaining_ -= engine::time::UnscaledDelta();
  if (remaining_ <= 0) {
    // Cut to 0 so that Remaining() does not go negative, say after 0.01 less a frame of 0.016.
    // watched_ is set before the callback, so a handler that calls Close at once makes onClosed
    // receive true.
    remaining_ = 0;
    watched_ = true;
    UpdateCountdownText();
    if (options_.onWatched) options_.onWatched();
    return;
  }
  UpdateCountdownText();
}

void LocalAdScreen::LateTick() {
  // In front of whatever the scene added since the ad opened.
  engine::Transform& t = Object().GetTransform();
  // With 4 roots the last index is 3, and 3 + 1 = 4 means no move; the order is touched only when
  // another root comes after this one.
  if (t.SiblingIndex() + 1 != GetWorld().Roots().size()) t.SetAsLastSibling();
}

void LocalAdScreen::Close() {
  if (closed_) return;
  // Set before the callback runs, so that a handler calling Close again returns at once and
  // Showing no longer reports this screen.
  closed_ = true;
  auto onClosed = std::move(options_.onClosed);
  GetWorld().Destroy(Object());
  if (onClosed) onClosed(watched_);
}

void LocalAdScreen::UpdateCountdownText() {
  // Rounding up keeps a started second on show: 5.0 and 4.2 both give 5, and 0.3 gives 1, so a
  // running countdown does not show 0.
  const int seconds = watched_ ? 0 : static_cast<int>(std::ceil(remaining_));
  if (seconds == shownSeconds_) return;  // the text changes once a second, not every frame
  shownSeconds_ = seconds;
  countdownText_ = watched_ ? "Done" : std::to_string(seconds);
  if (auto* label = countdownLabel_.Get()) {
    label->SetText(countdownText_);
    // A word needs a smaller size than a digit to stay inside the dial.
    label->SetFontSize(watched_ ? kWordSize : kDigitSize);
  }
}

}  // namespace ads
