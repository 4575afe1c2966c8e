// The single-instance rule of the game's managers: each keeps a static
// registration, read through `Instance()`, that answers null once the
// registered component is gone (destroyed with its scene), so a stale manager
// is never reached.
//
//   class GMCORE : public engine::Component, public engine::SingleInstance<GMCORE> {
//     void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
//   };
#pragma once

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace engine {

enum class DuplicatePolicy {
  KeepFirst,    // a second copy stays unregistered and alive
  DestroySelf,  // a second copy destroys its own object
  Replace,      // the newest copy always takes the registration
};

template <class T>
class SingleInstance {
 public:
  // The registered instance, or null when none is alive.
  static T* Instance() { return instance.Get(); }

 protected:
  // Registers `this` by the policy; true when it is now the instance.
  bool RegisterInstance(DuplicatePolicy policy) {
    T* self = static_cast<T*>(this);
    T* current = instance.Get();
    if (current == self) return true;
    if (current && !current->Object().IsBeingDestroyed() && policy != DuplicatePolicy::Replace) {
      if (policy == DuplicatePolicy::DestroySelf) self->GetWorld().Destroy(self->Object());
      return false;
    }
    instance = Ref<T>(self);
    return true;
  }
  // Clears the registration if `this` holds it.
  void UnregisterInstance() {
    if (instance.Get() == static_cast<T*>(this)) instance.Reset();
  }

  static inline Ref<T> instance;
};

}  // namespace engine
