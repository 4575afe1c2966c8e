#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Calls `visit(object, toCanvas)` for `t` and its active descendants in tree
// order; `toCanvas` maps the object's own units to canvas units.
template <class Visit>
void Walk(Transform& t, const Affine2D& toCanvas, Visit& visit) {
  GameObject& object = t.Object();
  if (!object.ActiveSelf()) return;
  visit(object, toCanvas);
  for (Transform* child : t.Children())
    Walk(*child, toCanvas * Affine2D::Make(child->LocalPosition(), child->LocalRotation(), child->LocalScale()),
         visit);
}

}  // namespace

Component* Canvas::CloneTo(GameObject& target) const { return &target.AddComponent<Canvas>(*this); }

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, ScaleMode mode, float match) {
  if (reference.x <= 0 || reference.y <= 0) return 1;
  const float kx = screen.x / reference.x, ky = screen.y / reference.y;
  switch (mode) {
    case ScaleMode::Expand: return std::min(kx, ky);
    case ScaleMode::MatchWidthOrHeight: {
      const float m = std::clamp(match, 0.0f, 1.0f);
      return std::exp2(std::log2(kx) * (1 - m) + std::log2(ky) * m);
    }
    case ScaleMode::ConstantPixelSize: return 1;
  }
  return 1;
}

float Canvas::ScaleFactor() const {
  const float k = ScaleFactorFor(screen::Size(), referenceResolution, scaleMode, match);
  return k > 0 ? k : 1;
}

Vec2 Canvas::Size() const {
  const float k = ScaleFactor();
  const Vec2 s = screen::Size();
  return {s.x / k, s.y / k};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  const float k = ScaleFactor();
  return {p.x * k, static_cast<float>(screen::Height()) - p.y * k};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  const float k = ScaleFactor();
  return {p.x / k, (static_cast<float>(screen::Height()) - p.y) / k};
}

void Canvas::Wake() { Layout(); }

bool Canvas::Nested() const {
  const Transform* parent = GetTransform().Parent();
  return parent && parent->Object().GetComponentInParent<Canvas>() != nullptr;
}

void Canvas::Layout() {
  RectTransform& self = RectOf(Object());
  auto adopt = [](GameObject& object, const Affine2D&) {
    if (auto* rect = object.GetComponent<RectTransform>()) rect->Adopt();
  };
  Walk(GetTransform(), Affine2D{}, adopt);
  if (!Nested()) {
    const Vec2 size = Size();
    if (self.AnchorMin() != Vec2{0, 0} || self.AnchorMax() != Vec2{0, 0}) self.SetAnchors({0, 0}, {0, 0});
    if (self.Pivot() != Vec2{0, 0}) self.SetPivot({0, 0});
    if (self.SizeDelta() != size) self.SetSizeDelta(size);
    if (self.AnchoredPosition() != Vec2{0, 0}) self.SetAnchoredPosition({0, 0});
  }
  auto visit = [](GameObject& object, const Affine2D&) {
    if (auto* rect = object.GetComponent<RectTransform>()) rect->Apply();
    if (auto* grid = object.GetComponent<GridLayout>(); grid && grid->Enabled()) grid->Apply();
  };
  Walk(GetTransform(), Affine2D{}, visit);
}

Graphic* Canvas::Raycast(Vec2 screenPoint) {
  const Vec2 point = ScreenToCanvas(screenPoint);
  Graphic* hit = nullptr;
  auto visit = [&](GameObject& object, const Affine2D& toCanvas) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    Graphic* target = nullptr;
    for (const auto& c : object.Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g && g->raycastTarget && g->Enabled()) {
        target = g;
        break;
      }
    }
    if (!target) return;
    if (std::abs(toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c) < 1e-12f) return;  // scaled to nothing
    const Vec3 local = toCanvas.Inverse().Apply(point);
    if (rect->LocalRect().Contains(local.xy())) hit = target;  // later in tree order is in front
  };
  Walk(GetTransform(), Affine2D{}, visit);
  return hit;
}

void Canvas::DrawScreen(Graphics& graphics) {
  if (Nested()) return;  // the outer canvas draws this one's elements
  Layout();
  DrawContext context;
  context.graphics = &graphics;
  context.scale = ScaleFactor();
  context.screenHeight = static_cast<float>(screen::Height());
  auto visit = [&](GameObject& object, const Affine2D& toCanvas) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    bool first = true;
    for (const auto& c : object.Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->Enabled()) continue;
      if (first) {
        context.toCanvas = toCanvas;
        context.rect = rect->LocalRect();
        first = false;
      }
      g->Draw(context);
    }
  };
  Walk(GetTransform(), Affine2D{}, visit);
}

}  // namespace engine::ui
