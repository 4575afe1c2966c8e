// An engine service that runs at fixed points of every frame (input, physics,
// animators, tweens, rendering). Systems belong to the World and outlive
// scene loads.
//
// Frame order (World::RunFrame):
//   1. clock advance
//   2. Input: events and pointer dispatch
//   3. Physics: step and trigger contacts
//   4. FirstFrame of new components, then every Tick
//   5. timed sequences and delayed calls
//   6. Animate: animators and their state behaviours
//   7. every LateTick
//   8. Tweens
//   9. Render
//  10. end of frame: destructions, then a requested scene load
#pragma once

namespace engine {

class World;
class GameObject;

class System {
 public:
  virtual ~System() = default;
  virtual void Input(World&) {}
  virtual void Physics(World&, float /*dt*/) {}
  virtual void Animate(World&, float /*dt*/) {}
  virtual void Tweens(World&, float /*dt*/) {}
  virtual void Render(World&) {}
  // Told just before an object is destroyed, so the system can drop what it
  // keeps of it.
  virtual void ObjectDestroyed(GameObject&) {}
};

}  // namespace engine
