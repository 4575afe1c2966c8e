#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/platform/quit_signal.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

template <class Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& c : object.Components())
    if (c->Enabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

// Calls `call(handler)` on every enabled Handler of `object`. A handler may
// add components; only the ones present at the start are told.
template <class Handler, class Call>
void Tell(GameObject& object, Call call) {
  const Ref<GameObject> alive(&object);
  const std::size_t n = object.Components().size();
  for (std::size_t i = 0; i < n && alive && i < object.Components().size(); ++i) {
    Component* c = object.Components()[i].get();
    if (!c->Enabled() || !object.ActiveInHierarchy()) continue;
    if (auto* h = dynamic_cast<Handler*>(c)) call(*h);
  }
}

// The object that receives events of `Handler` (or `Other`) for a hit on
// `hit`: it or its first parent with such a handler.
template <class Handler, class Other = Handler>
GameObject* HandlerObject(GameObject* hit) {
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
    if (HasHandler<Handler>(t->Object()) || HasHandler<Other>(t->Object())) return &t->Object();
  return nullptr;
}

// Every outermost canvas, active or not, in tree order.
void CollectCanvases(Transform& t, std::vector<Canvas*>& out) {
  if (auto* canvas = t.Object().GetComponent<Canvas>()) {
    out.push_back(canvas);
    return;  // nested canvases are walked by this one
  }
  for (Transform* child : t.Children()) CollectCanvases(*child, out);
}

// The canvases of a world, found by walking its whole tree once per frame and
// again only when a canvas came or went: a frame of many presses (a script's
// thousands of taps) must not walk a tree that each strike grows.
struct CanvasCache {
  const World* world = nullptr;
  std::int64_t frame = -1;
  std::uint64_t generation = 0;
  std::vector<Canvas*> list;
};

}  // namespace

Graphic* UiSystem::RaycastAll(World& world, Vec2 screen) {
  static thread_local CanvasCache cache;
  if (cache.world != &world || cache.frame != time::Frame() || cache.generation != Canvas::Generation()) {
    cache.world = &world;
    cache.frame = time::Frame();
    cache.generation = Canvas::Generation();
    cache.list.clear();
    for (Transform* root : world.Roots()) CollectCanvases(*root, cache.list);
  }
  Graphic* hit = nullptr;
  for (Canvas* canvas : cache.list) {
    if (!canvas->Enabled() || !canvas->Object().ActiveInHierarchy()) continue;
    canvas->Layout();
    if (Graphic* g = canvas->Raycast(screen)) hit = g;
  }
  return hit;
}

void UiSystem::Input(World& world) {
  // Without an input system before this one, the frame's input opens here.
  if (!world.GetSystem<input::InputSystem>()) input::BeginFrame(time::Frame());
  for (const input::PointerEvent& e : input::PointerEvents()) {
    // A quit asked for by a signal is honoured between two presses: a frame
    // of thousands of scripted taps must not hold it up.
    if (quit_signal::Pending()) return;
    switch (e.phase) {
      case input::PointerPhase::Down: Down(world, e.pointerId, e.position); break;
      case input::PointerPhase::Move: Move(world, e.pointerId, e.position); break;
      case input::PointerPhase::Up: Up(world, e.pointerId, e.position); break;
    }
  }
  for (const input::WheelEvent& e : input::WheelEvents()) Wheel(world, e.position, e.amount);
  ScriptedClicks(world);
  if (input::KeyDown(input::Key::Escape) || input::KeyDown(input::Key::Back)) BackHandler::Offer(world);
}

void UiSystem::Down(World& world, std::int64_t pointer, Vec2 position) {
  Graphic* hit = RaycastAll(world, position);
  GameObject* hitObject = hit ? &hit->Object() : nullptr;
  GameObject* target = HandlerObject<PointerDownHandler, PointerClickHandler>(hitObject);
  GameObject* dragged = HandlerObject<DragHandler>(hitObject);
  // A finger that goes down again without an up (a lost event) starts over.
  held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; }),
              held_.end());
  if (!target && !dragged) return;
  held_.push_back({pointer, Ref<GameObject>(target), Ref<GameObject>(dragged), position, position, false});
  if (!target) return;
  ++delivered_;
  Tell<PointerDownHandler>(*target, [&](PointerDownHandler& h) { h.OnPointerDown(position); });
}

void UiSystem::Move(World&, std::int64_t pointer, Vec2 position) {
  const auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
  if (it == held_.end()) return;
  GameObject* dragged = it->dragged.Get();
  if (!dragged || dragged->IsBeingDestroyed() || !dragged->ActiveInHierarchy()) return;
  if (!it->dragging) {
    const RectTransform* rect = dragged->GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    const Vec2 moved{position.x - it->start.x, position.y - it->start.y};
    if (std::hypot(moved.x, moved.y) <= kDragThreshold * scale) return;
    it->dragging = true;
    it->last = it->start;
    const Vec2 start = it->start;
    // The press is over: its object hears the pointer's up now, and no click.
    if (GameObject* pressed = it->object.Get(); pressed && pressed != dragged && pressed->ActiveInHierarchy())
      Tell<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(position); });
    it->object.Reset();
    Tell<DragHandler>(*dragged, [&](DragHandler& h) { h.OnBeginDrag(start); });
  }
  // Handlers may have pressed or released other pointers: find this one again.
  const auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
  if (held == held_.end() || !held->dragged) return;
  const Vec2 delta{position.x - held->last.x, position.y - held->last.y};
  held->last = position;
  Tell<DragHandler>(*held->dragged.Get(), [&](DragHandler& h) { h.OnDrag(position, delta); });
}

void UiSystem::Wheel(World& world, Vec2 position, float amount) {
  Graphic* hit = RaycastAll(world, position);
  if (GameObject* target = HandlerObject<ScrollHandler>(hit ? &hit->Object() : nullptr))
    Tell<ScrollHandler>(*target, [&](ScrollHandler& h) { h.OnScroll(position, amount); });
}

void UiSystem::Up(World& world, std::int64_t pointer, Vec2 position) {
  const auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
  if (it == held_.end()) return;
  GameObject* pressed = it->object.Get();
  GameObject* dragged = it->dragging ? it->dragged.Get() : nullptr;
  held_.erase(it);
  if (dragged && !dragged->IsBeingDestroyed() && dragged->ActiveInHierarchy())
    Tell<DragHandler>(*dragged, [&](DragHandler& h) { h.OnEndDrag(position); });
  if (!pressed || pressed->IsBeingDestroyed() || !pressed->ActiveInHierarchy()) return;
  Tell<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(position); });
  if (pressed->IsBeingDestroyed() || !pressed->ActiveInHierarchy()) return;
  Graphic* hit = RaycastAll(world, position);
  GameObject* over = HandlerObject<PointerClickHandler, PointerDownHandler>(hit ? &hit->Object() : nullptr);
  if (over == pressed)
    Tell<PointerClickHandler>(*pressed, [&](PointerClickHandler& h) { h.OnPointerClick(position); });
}

void UiSystem::ScriptedClicks(World& world) {
  for (const std::string* name : input::ScriptedClicks()) {
    GameObject* object = world.Find(*name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) {
      log::Warning("input script: frame " + std::to_string(time::Frame()) + ": no active object named \"" + *name +
                   "\" with a button; the click is skipped");
      continue;
    }
    if (!button->Press())
      log::Warning("input script: frame " + std::to_string(time::Frame()) + ": the button \"" + *name +
                   "\" is not interactable; the click is skipped");
  }
}

void UiSystem::ObjectDestroyed(GameObject& object) {
  // A pointer whose pressed or dragged object goes is forgotten; one that
  // only drags (nothing pressed) stays while its dragged object lives.
  held_.erase(std::remove_if(held_.begin(), held_.end(),
                             [&](const Held& h) {
                               const bool pressedGone = h.object.Get() == &object;
                               const bool draggedGone = h.dragged.Get() == &object;
                               return pressedGone || draggedGone || (!h.object && !h.dragged);
                             }),
              held_.end());
}

void AddInterfaceSystems(World& world) {
  if (!world.GetSystem<input::InputSystem>()) world.AddSystem<input::InputSystem>();
  if (!world.GetSystem<UiSystem>()) world.AddSystem<UiSystem>();
}

}  // namespace engine::ui
