#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Below this speed (canvas units per second) coasting stops.
constexpr float kRestSpeed = 2;

}  // namespace

Component* ScrollView::CloneTo(GameObject& target) const { return &target.AddComponent<ScrollView>(*this); }

void ScrollView::Wake() {
  if (!Object().GetComponent<RectClip>()) Object().AddComponent<RectClip>();
}

float ScrollView::Scale() const {
  const auto* rect = Object().GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  return canvas ? canvas->ScaleFactor() : 1;
}

float ScrollView::Range() const {
  const auto* view = Object().GetComponent<RectTransform>();
  if (!content || !view) return 0;
  return std::max(0.0f, content->Size().y - view->Size().y);
}

float ScrollView::Position() const { return content ? content->AnchoredPosition().y : 0; }

void ScrollView::Put(float position) {
  if (!content) return;
  if (content->AnchorMin() != Vec2{0, 1} || content->AnchorMax() != Vec2{1, 1}) {
    const float height = content->Size().y;
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, height});
  }
  if (content->Pivot() != Vec2{0.5f, 1}) content->SetPivot({0.5f, 1});
  const Vec2 at{0, std::clamp(position, 0.0f, Range())};
  if (content->AnchoredPosition() != at) content->SetAnchoredPosition(at);
}

void ScrollView::SetPosition(float position) {
  velocity_ = 0;
  Put(position);
}

void ScrollView::OnBeginDrag(Vec2) {
  dragging_ = true;
  velocity_ = 0;
  draggedThisFrame_ = 0;
}

void ScrollView::OnDrag(Vec2, Vec2 delta) {
  if (!dragging_) return;
  // The screen's y runs down: a finger moving up moves the content up.
  const float moved = -delta.y / Scale();
  draggedThisFrame_ += moved;
  Put(Position() + moved);
}

void ScrollView::OnEndDrag(Vec2) { dragging_ = false; }

void ScrollView::OnScroll(Vec2, float amount) {
  if (dragging_) return;
  // Coasting from speed v covers v / -ln(rate) in all, so this push moves
  // the content wheelStep per notch; away from the user goes to the top.
  const float rate = std::clamp(decelerationRate, 0.001f, 0.999f);
  velocity_ -= amount * wheelStep * -std::log(rate);
}

void ScrollView::Tick() {
  const float dt = time::UnscaledDelta();
  if (dt <= 0) return;
  if (dragging_) {
    // The speed the content leaves with: the drag's recent speed, smoothed
    // over a few frames so one uneven step does not decide it.
    const float now = draggedThisFrame_ / dt;
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
    draggedThisFrame_ = 0;
    return;
  }
  if (velocity_ == 0) {
    Put(Position());  // the content may have changed its height
    return;
  }
  // The exact way covered in dt while the speed decays by rate per second,
  // so the whole coast is the same at any frame rate.
  const float rate = std::clamp(decelerationRate, 0.001f, 0.999f);
  const float keep = std::pow(rate, dt);
  Put(Position() + velocity_ * (1 - keep) / -std::log(rate));
  const float after = Position();
  velocity_ *= keep;
  const bool stopped = (velocity_ > 0 && after >= Range()) || (velocity_ < 0 && after <= 0);
  if (stopped || std::abs(velocity_) < kRestSpeed) velocity_ = 0;
}

void ScrollView::Deactivated() {
  dragging_ = false;
  velocity_ = 0;
}

}  // namespace engine::ui
