/*
 * Works out an object's activity through its parents and passes real changes, and new components,
 * to the World.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (!t->Object().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Under an inactive parent both results are false, so the flag changes but the World is not
  // called.
  const bool was = ActiveInHierarchy();
  activeSelf_ = active;
  const bool now = ActiveInHierarchy();
  if (was == now) return;
  if (now)
    world_.ActivateTree(*this);
  else
    world_.DeactivateTree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Owner and storage come before Register, because the component may wake there and use its
  // object.
  c.owner_ = this;
  components_.push_back(std::move(component));
  world_.Register(c);
}

}  // namespace engine
