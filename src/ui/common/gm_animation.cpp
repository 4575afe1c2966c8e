/*
 * Opens and closes panels by moving one blur object through the scene tree and tweening scales,
 * with its former places kept on two parallel stacks. An open pushes the blur's place and a close
 * returns it to the top entry; a main close also starts a sequence that hides things later and
 * holds isOpen meanwhile. FirstFrame must have laid the base entry before OpenPanel is used,
 * because a close reads the last entries without testing for empty stacks.
 */
#include "ui/common/gm_animation.h"

#include <cstdio>
#include <iterator>

#include "engine/platform/frame_probe.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/press_gate.h"
#include "engine/ui/rect_transform.h"

namespace hud {
namespace {

void LogIndex(const char* what, std::size_t index) {
  char line[64];
  std::snprintf(line, sizeof line, "%s sibling index %zu", what, index);
  engine::log::Info(line);
}

}  // namespace

void GM_Animation::Wake() {
  RegisterInstance(engine::DuplicatePolicy::KeepFirst);
  // Room for any nesting the interface has, so pushes never allocate.
  oldIndex.reserve(8);
  oldTrans.reserve(8);
  panels_.reserve(8);
}

void GM_Animation::FirstFrame() {
  if (engine::MaterialRef m = BlurMaterial()) {
    m->SetColor("_Color", engine::Color::White());
    m->SetFloat("_Size", 0);
  }
  ResetStacks();
}

// Puts the index and both stacks back to the base together. With one entry left PanelOpen is
// false, and a further close still finds a place for the blur.
void GM_Animation::ResetStacks() {
  currentIndex = 0;
  oldIndex.clear();
  oldTrans.clear();
  oldIndex.push_back(0);
  oldTrans.push_back(&GetTransform());
  panels_.clear();
}

// Searches from the newest and passes over panels destroyed or hidden by other means; their
// entries stay in the list.
engine::GameObject* GM_Animation::TopPanel() const {
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
    if (engine::GameObject* p = it->Get(); p && p->ActiveInHierarchy()) return p;
  return nullptr;
}

engine::MaterialRef GM_Animation::BlurMaterial() const {
  const auto* image = blur ? blur->GetComponent<engine::ui::Image>() : nullptr;
  return image ? image->material : nullptr;
}

void GM_Animation::FadeBlur(float size, engine::Color tint, float time) {
  engine::MaterialRef m = BlurMaterial();
  if (!m) return;
  auto* image = blur->GetComponent<engine::ui::Image>();
  // Both tweens below are tied to the image, so this one call ends the size and the tint fade
  // together.
  engine::tween::Kill(*image);  // a new fade replaces one under way
  engine::tween::MaterialFloat(*image, m, "_Size", size, time);
  engine::tween::MaterialColor(*image, m, "_Color", tint, time);
}

void GM_Animation::MoveBlur(engine::Transform* parent, int index) {
  if (!blur || !parent) return;
  engine::ui::RectTransform& rect = engine::ui::RectOf(*blur);
  engine::Transform& t = blur->GetTransform();
  if (t.Parent() != parent) {
    // Read before the parent changes, since keepWorld is false and the rectangle would move with
    // it.
    const engine::ui::Rect before = rect.CanvasRect();
    t.SetParent(parent, /*keepWorld=*/false);
    // Same rectangle on screen: stretched over the new parent, offset by the
    // difference between the two rectangles.
    const auto* parentRect = parent->Object().GetComponent<engine::ui::RectTransform>();
    const engine::ui::Rect area = parentRect ? parentRect->CanvasRect() : before;
    const engine::Vec2 pivot = rect.Pivot();
    rect.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the delta is the difference in size: a blur 800 wide at x 0 under a
    // parent 600 wide at x 100 gets 200, and with pivot 0.5 its offset is 0 + 400 − 100 − 300 = 0.
    rect.SetSizeDelta(before.Size() - area.Size());
    rect.SetAnchoredPosition({before.x + before.width * pivot.x - area.x - area.width * pivot.x,
                              before.y + before.height * pivot.y - area.y - area.height * pivot.y});
  }
  // A negative index becomes 0 first, as the cast would turn it into a huge one.
  t.SetSiblingIndex(static_cast<std::size_t>(index < 0 ? 0 : index));
}

void GM_Animation::OpenPanel(engine::GameObject* panel, bool open, float time, bool main) {
  if (isOpen || !panel || !blur) return;
  engine::Transform& p = panel->GetTransform();
  if (open) {
    engine::frame_probe::Note(engine::frame_probe::Event::PanelOpened);
    oldIndex.push_back(currentIndex);
    oldTrans.push_back(blur->GetTransform().Parent());
    panels_.emplace_back(panel);
    MoveBlur(p.Parent(), static_cast<int>(p.SiblingIndex()));
    LogIndex("Blur", blur->GetTransform().SiblingIndex());
    p.SetSiblingIndex(blur->GetTransform().SiblingIndex() + 1);
    LogIndex("Panel", p.SiblingIndex());
    // Read after both moves, because moving the panel can shift the blur's own index.
    currentIndex = static_cast<int>(blur->GetTransform().SiblingIndex());
    if (main) {
      blur->SetActive(true);
      FadeBlur(engine::kFullBlur, colorDark, time);
    }
    panel->SetActive(true);
    engine::tween::Kill(*panel);  // an open replaces a close under way
    p.SetLocalScale({0, 0, 0});
    engine::tween::LocalScale(*panel, {1.2f, 1.2f, 1}, time);
    // With a time of 0.5 the panel reaches 1.2 at 0.5 s and 1 at 0.8 s, which is also how long the
    // gate below holds presses.
    engine::tween::LocalScale(*panel, {1, 1, 1}, kSettleTime).SetDelay(time);
    auto* gate = panel->GetComponent<engine::ui::PressGate>();
    if (!gate) gate = &panel->AddComponent<engine::ui::PressGate>();
    gate->HoldFor(time + kSettleTime);
    return;
  }

  engine::tween::Kill(*panel);  // a close replaces a pop under way
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
    if (it->Get() == panel) {
      // The base of a reverse iterator lies one past its element, hence the step forward first.
      // The erase makes the iterator invalid, so the loop must end here.
      panels_.erase(std::next(it).base());
      break;
    }
  p.SetLocalScale({1, 1, 0});
  engine::tween::LocalScale(*panel, {0, 0, 1}, time);
  // The base entry stays: a close without a matching open puts the blur back
  // at the base.
  MoveBlur(oldTrans.back(), oldIndex.back());
  if (oldIndex.size() > 1) {
    oldIndex.pop_back();
    oldTrans.pop_back();
  }
  currentIndex = static_cast<int>(blur->GetTransform().SiblingIndex());
  if (!main) return;
  FadeBlur(0, engine::Color::White(), time);
  StartSequence(Active(panel, false, time));
  ResetStacks();
}

engine::Sequence GM_Animation::Active(engine::GameObject* obj, bool active, float time) {
  if (isOpen) co_return;
  isOpen = true;
  // The panel may be destroyed during the wait, so it is held as a Ref and tested afterwards.
  // Blur(false) passes null, and then only the blur is hidden.
  engine::Ref<engine::GameObject> target(obj);
  co_await engine::WaitSeconds{time};
  if (engine::GameObject* o = target.Get()) o->SetActive(active);
  isOpen = false;
  if (!active && blur) blur->SetActive(false);
}

void GM_Animation::Blur(bool active) {
  if (!blur) return;
  if (active) {
    if (blurHide_.IsRunning()) {
      blurHide_.Stop();
      // A stopped sequence never reaches its own reset, so the flag is cleared here; otherwise
      // OpenPanel would go on refusing.
      isOpen = false;
    }
    blur->SetActive(true);
    FadeBlur(engine::kFullBlur, colorDark, 1);
    return;
  }
  FadeBlur(0, engine::Color::White(), 1);
  // With a main close pending no second hiding is started, since that one hides the blur as well.
  if (!isOpen) blurHide_ = StartSequence(Active(nullptr, false, 1));
}

}  // namespace hud
