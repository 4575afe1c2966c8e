#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/press_gate.h"
#include "engine/ui/rect_clip.h"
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

// Like Walk, through inactive objects too.
template <class Visit>
void WalkAll(Transform& t, const Affine2D& toCanvas, Visit& visit) {
  visit(t.Object(), toCanvas);
  for (Transform* child : t.Children())
    WalkAll(*child, toCanvas * Affine2D::Make(child->LocalPosition(), child->LocalRotation(), child->LocalScale()),
            visit);
}

// The region descendants may be drawn and hit in, in canvas units.
struct Clip {
  bool on = false;
  Rect box;
};

// The canvas-space bounding box of `local` under `toCanvas`.
Rect BoundsOf(const Affine2D& toCanvas, const Rect& local) {
  const Vec2 corners[] = {local.Min(), {local.x + local.width, local.y}, local.Max(), {local.x, local.y + local.height}};
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (Vec2 c : corners) {
    const Vec3 p = toCanvas.Apply({c.x, c.y, 0});
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// The clip for the descendants of `object`: `outer`, narrowed to the
// object's rectangle when it clips.
Clip ClipBelow(const GameObject& object, const Affine2D& toCanvas, const Clip& outer) {
  const auto* clip = object.GetComponent<RectClip>();
  const auto* rect = object.GetComponent<RectTransform>();
  if (!clip || !clip->Enabled() || !rect) return outer;
  Rect box = BoundsOf(toCanvas, rect->LocalRect());
  if (outer.on) {
    const float x0 = std::max(box.x, outer.box.x), y0 = std::max(box.y, outer.box.y);
    const float x1 = std::min(box.x + box.width, outer.box.x + outer.box.width);
    const float y1 = std::min(box.y + box.height, outer.box.y + outer.box.height);
    box = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return {true, box};
}

// Walks like Walk, telling `visit.Enter(object, toCanvas, clip)` for each
// object, and `visit.Narrow(clip)` when the clip changes for an object's
// descendants and again when it is restored after them. Narrow answers
// false to skip the descendants.
template <class Visit>
void WalkClipped(Transform& t, const Affine2D& toCanvas, const Clip& clip, Visit& visit) {
  GameObject& object = t.Object();
  if (!object.ActiveSelf()) return;
  visit.Enter(object, toCanvas, clip);
  const Clip inner = ClipBelow(object, toCanvas, clip);
  const bool narrowed = inner.on != clip.on || !(inner.box == clip.box);
  if (narrowed && !visit.Narrow(inner)) {
    visit.Narrow(clip);
    return;
  }
  for (Transform* child : t.Children())
    WalkClipped(*child, toCanvas * Affine2D::Make(child->LocalPosition(), child->LocalRotation(), child->LocalScale()),
                inner, visit);
  if (narrowed) visit.Narrow(clip);
}

// True when `object` or one of its ancestors holds presses back (PressGate).
bool BehindShutGate(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const auto* gate = t->Object().GetComponent<PressGate>(); gate && gate->Enabled() && !gate->IsOpen())
      return true;
  return false;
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

namespace {
std::uint64_t& GenerationSlot() {
  static std::uint64_t generation = 0;
  return generation;
}
}  // namespace

std::uint64_t Canvas::Generation() { return GenerationSlot(); }

void Canvas::Wake() {
  ++GenerationSlot();
  Layout();
}

void Canvas::Destroyed() { ++GenerationSlot(); }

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

namespace {

// `object`'s first raycast target, when the canvas point lies on its rectangle.
Graphic* HitOf(GameObject& object, const Affine2D& toCanvas, Vec2 point) {
  const auto* rect = object.GetComponent<RectTransform>();
  if (!rect) return nullptr;
  Graphic* target = nullptr;
  for (const auto& c : object.Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->raycastTarget && g->Enabled()) {
      target = g;
      break;
    }
  }
  if (!target) return nullptr;
  if (std::abs(toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c) < 1e-12f) return nullptr;  // scaled to nothing
  const Vec3 local = toCanvas.Inverse().Apply({point.x, point.y, 0});
  return rect->LocalRect().Contains(local.xy()) ? target : nullptr;
}

// The screen pixels of a clip box, rounded outwards.
SDL_Rect PixelsOf(const Rect& box, float scale, float screenHeight) {
  const int x0 = static_cast<int>(std::floor(box.x * scale));
  const int x1 = static_cast<int>(std::ceil((box.x + box.width) * scale));
  const int y0 = static_cast<int>(std::floor(screenHeight - (box.y + box.height) * scale));
  const int y1 = static_cast<int>(std::ceil(screenHeight - box.y * scale));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

Graphic* Canvas::Raycast(Vec2 screenPoint) {
  struct Visitor {
    Vec2 point;
    Graphic* hit = nullptr;
    void Enter(GameObject& object, const Affine2D& toCanvas, const Clip& clip) {
      if (clip.on && !clip.box.Contains(point)) return;
      if (BehindShutGate(object)) return;
      if (Graphic* g = HitOf(object, toCanvas, point)) hit = g;  // later in tree order is in front
    }
    // Nothing below a clip that does not hold the point can be hit.
    bool Narrow(const Clip& clip) const { return !clip.on || clip.box.Contains(point); }
  };
  Visitor visitor{ScreenToCanvas(screenPoint)};
  WalkClipped(GetTransform(), Affine2D{}, Clip{}, visitor);
  return visitor.hit;
}

void Canvas::DrawScreen(Graphics& graphics) {
  if (Nested()) return;  // the outer canvas draws this one's elements
  Layout();
  struct Visitor {
    DrawContext context;
    void Enter(GameObject& object, const Affine2D& toCanvas, const Clip& clip) {
      const auto* rect = object.GetComponent<RectTransform>();
      if (!rect) return;
      bool first = true;
      for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        if (first) {
          context.toCanvas = toCanvas;
          context.rect = rect->LocalRect();
          // Wholly outside its clip: nothing of it would show.
          if (clip.on && !Overlaps(clip.box, BoundsOf(toCanvas, context.rect))) return;
          first = false;
        }
        g->Draw(context);
      }
    }
    bool Narrow(const Clip& clip) {
      if (!clip.on) {
        context.graphics->SetClipRect(nullptr);
        return true;
      }
      if (clip.box.width <= 0 || clip.box.height <= 0) return false;
      const SDL_Rect pixels = PixelsOf(clip.box, context.scale, context.screenHeight);
      context.graphics->SetClipRect(&pixels);
      return true;
    }
  };
  Visitor visitor;
  visitor.context.graphics = &graphics;
  visitor.context.scale = ScaleFactor();
  visitor.context.screenHeight = static_cast<float>(screen::Height());
  WalkClipped(GetTransform(), Affine2D{}, Clip{}, visitor);
  graphics.SetClipRect(nullptr);
}

const Button* Canvas::ButtonTinting(const Graphic& graphic) {
  // A button tints a graphic of its own object, or one it was pointed at;
  // such a one lies on it or below it.
  for (const Transform* t = &graphic.GetTransform(); t; t = t->Parent())
    for (const auto& c : t->Object().Components())
      if (const auto* button = dynamic_cast<const Button*>(c.get()); button && button->TargetGraphic() == &graphic)
        return button;
  return nullptr;
}

void Canvas::PrepareHidden(Graphics& graphics) {
  if (Nested()) return;
  DrawContext context;
  context.graphics = &graphics;
  context.scale = ScaleFactor();
  context.screenHeight = static_cast<float>(screen::Height());
  // A hidden element's size follows from its anchors and its parents' sizes
  // as it will when shown; what is drawn now is passed over by Prepare.
  auto visit = [&context](GameObject& object, const Affine2D& toCanvas) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    context.toCanvas = toCanvas;
    context.rect = rect->LocalRect();
    for (const auto& c : object.Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g) continue;
      g->Prepare(context);
      // The look a button gives it while held (a tint baked into a large
      // picture is a raster of its own) is made ahead too.
      if (const Button* button = ButtonTinting(*g)) {
        const Color kept = g->stateTint;
        g->stateTint = button->pressedTint;
        g->Prepare(context);
        g->stateTint = kept;
      }
    }
  };
  WalkAll(GetTransform(), Affine2D{}, visit);
}

}  // namespace engine::ui
