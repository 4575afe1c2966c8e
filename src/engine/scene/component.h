// The base of every behaviour attached to a scene object.
//
// Life cycle, fixed for every component (World runs it):
//   Wake        once, when the component is created on an object that is active
//               in the hierarchy; for objects built by a scene builder or a
//               template, after the whole build, before any first frame; for an
//               inactive object, when it is first activated.
//   Activated   after Wake and whenever the object becomes active in the
//               hierarchy again; Deactivated when it stops being so.
//   FirstFrame  once, at the start of the first frame's every-frame phase in
//               which the component is awake, enabled and active.
//   Tick        every frame (after FirstFrame), while enabled and active.
//   LateTick    every frame after all Ticks, sequences, delayed calls and
//               animators.
//   TriggerBegin when a trigger contact with another collider begins.
//   Destroyed   once, when the component or its object is destroyed (at the end
//               of the frame in which destruction was asked), if it woke.
// Inactive objects and disabled components get no Tick, LateTick or
// FirstFrame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/handle.h"
#include "engine/scene/transform.h"

namespace engine {

class GameObject;
class World;
class Collider2D;
class Sequence;
class SequenceHandle;

class Component : public Tracked {
 public:
  Component() = default;
  // A copy (template clones) belongs to no object until attached.
  Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& Object() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Awake, enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Calls `method` on this component after `seconds` of scaled game time. The
  // call is dropped if the component is destroyed first. Allocation-free once
  // the scheduler's queue has grown to its working size.
  template <class T>
  void Invoke(void (T::*method)(), float seconds);
  // Drops every pending delayed call of this component.
  void CancelInvokes();

  // Starts a timed sequence owned by this component: it runs at once up to its
  // first wait, then resumes in the sequence phase of later frames. It ends
  // when the component is destroyed or its object deactivated.
  SequenceHandle StartSequence(Sequence sequence);
  // Stops every sequence this component runs.
  void StopAllSequences();

  // Makes a copy of this component on `target` for object cloning; null for
  // components that cannot be cloned.
  virtual Component* CloneTo(GameObject& /*target*/) const { return nullptr; }

 protected:
  friend class World;
  friend class GameObject;
  virtual void Wake() {}
  virtual void Activated() {}
  virtual void Deactivated() {}
  virtual void FirstFrame() {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void TriggerBegin(Collider2D& /*other*/) {}
  virtual void Destroyed() {}

 public:
  // Called by the physics layer when a trigger contact of this object begins.
  void NotifyTriggerBegin(Collider2D& other) { TriggerBegin(other); }

 private:
  void ScheduleCall(void (*thunk)(Component*, void (Component::*)()), void (Component::*method)(), float seconds);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool activeNotified_ = false;  // Activated sent, Deactivated not yet
  bool destroying_ = false;
};

template <class T>
void Component::Invoke(void (T::*method)(), float seconds) {
  static_assert(std::is_base_of_v<Component, T>, "Invoke needs a member of a component");
  auto thunk = [](Component* self, void (Component::*m)()) {
    (static_cast<T*>(self)->*static_cast<void (T::*)()>(m))();
  };
  ScheduleCall(thunk, static_cast<void (Component::*)()>(method), seconds);
}

}  // namespace engine
