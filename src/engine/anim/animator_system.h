// Runs every awake animator of the World in the Animate phase (system.h), in
// the order the animators woke. Animators of inactive objects and disabled
// animators are skipped.
#pragma once

#include <vector>

#include "engine/scene/system.h"

namespace engine {

class Animator;

class AnimatorSystem : public System {
 public:
  AnimatorSystem() { animators_.reserve(256); }

  void Animate(World& world, float dt) override;
  std::size_t AnimatorCount() const;

 private:
  friend class Animator;
  void Register(Animator& a) { animators_.push_back(&a); }
  void Unregister(Animator& a);

  std::vector<Animator*> animators_;  // null: left during a walk, compacted after
  bool walking_ = false;
};

}  // namespace engine
