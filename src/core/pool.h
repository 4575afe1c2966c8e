// The pool of one template: a stack of parked copies. A copy is either parked
// (inactive, a child of the pool's holder, on the stack) or out (active,
// wherever its user put it).
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/scene/handle.h"
#include "engine/scene/template.h"

namespace engine {
class GameObject;
}

namespace core {

class Pool {
 public:
  // Makes the holder object "<template>_pool" in the current world.
  Pool(const engine::Template& templ, int initQuantify);

  // A parked copy (skipping copies destroyed while parked), or a new one named
  // "<template>_0N" / "<template>_N"; placed, activated and returned.
  engine::GameObject& Spawn(engine::Vec3 position, float rotation);
  // Parks the copy: deactivated, under the holder, on the stack. Does not
  // check that it is not parked already.
  void Despawn(engine::GameObject& obj);
  // Destroys every copy and the holder; the pool is unusable afterwards.
  void DestroyAll();
  // True while the holder lives.
  bool CheckPoolExist() const { return static_cast<bool>(holder_); }
  // Parks every active copy under the holder.
  void ReturnPool();

  int nextId = 0;                                          // number of the next new copy
  std::vector<engine::Ref<engine::GameObject>> inactive;  // last parked first out

 private:
  const engine::Template* template_;
  engine::Ref<engine::GameObject> holder_;
};

}  // namespace core
