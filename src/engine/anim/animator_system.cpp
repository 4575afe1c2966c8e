/*
 * Updates the registered animators by index up to a count taken before the loop, so entries
 * appended during the walk can neither break it nor run in it.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/scene/time.h"

namespace engine {

void AnimatorSystem::Animate(World&, float dt) {
  walking_ = true;
  // Animators made by a behaviour during the walk start in the next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (a && a->IsActiveAndEnabled()) a->Update(a->unscaledTime ? time::UnscaledDelta() : dt);
  }
  walking_ = false;
  std::erase(animators_, nullptr);
}

void AnimatorSystem::Unregister(Animator& a) {
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  // Erasing during the walk would shift later entries under Animate's index and skip one, so the
  // slot is only nulled.
  if (walking_)
    *it = nullptr;
  else
    animators_.erase(it);
}

std::size_t AnimatorSystem::AnimatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
