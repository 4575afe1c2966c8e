// The engine system that delivers the frame's pointer presses to the
// interface (input phase) and performs the input script's button clicks.
//
// A pointer down goes to the front-most raycast target under it over all
// canvases (tree order: a later canvas, a later sibling, a child over its
// parent), then up the parents to the first object with a pointer-down or
// click handler (see pointer.h); that object is the pressed one. The
// pointer's release tells the pressed object's up handlers, and its click
// handlers too when the release is over the same object. An object
// destroyed or deactivated in between hears nothing more.
//
// The pointer's moves are watched for a drag (pointer.h): past the
// threshold the dragged object hears the drag and the pressed one its up,
// with no click after. A wheel turn goes to the first object at or above the
// raycast target under it that has a scroll handler. Escape and Back, after
// the frame's presses and clicks, go to the interface's BackHandlers
// (back_handler.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/scene/handle.h"
#include "engine/scene/system.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

class UiSystem : public System {
 public:
  void Input(World& world) override;
  void ObjectDestroyed(GameObject& object) override;

  // The front-most raycast target under `screen` over every canvas of the
  // world (layouts applied first); null when none.
  static Graphic* RaycastAll(World& world, Vec2 screen);

  // Pointer downs delivered to a handler so far (tests, diagnostics).
  std::uint64_t DeliveredPresses() const { return delivered_; }

 private:
  struct Held {
    std::int64_t pointer;
    Ref<GameObject> object;    // pressed; empty once a drag took over
    Ref<GameObject> dragged;   // the drag handler's object, if any
    Vec2 start, last;          // screen pixels
    bool dragging = false;
  };
  void Down(World& world, std::int64_t pointer, Vec2 position);
  void Move(World& world, std::int64_t pointer, Vec2 position);
  void Up(World& world, std::int64_t pointer, Vec2 position);
  void Wheel(World& world, Vec2 position, float amount);
  void ScriptedClicks(World& world);

  std::vector<Held> held_;
  std::uint64_t delivered_ = 0;
};

// Adds the input system and the interface system to `world`, in that order,
// each unless present. Call once after making the World.
void AddInterfaceSystems(World& world);

}  // namespace engine::ui
