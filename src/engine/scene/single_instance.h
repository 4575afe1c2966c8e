// The single-instance rule of the game's managers, the one mechanism by which
// a manager (or an interface a scene object implements for a lower layer) is
// found without a reference: a static registration that answers null once
// the registered object is gone (destroyed with its scene), so a stale
// manager is never reached.
//
//   class GMCORE : public engine::Component, public engine::SingleInstance<GMCORE> {
//     void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
//   };
//
// The registration itself is an InterfaceSlot (engine/scene/interface_slot.h),
// which also holds the interfaces the lower layers own, such as the overlay's
// gift sink.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/interface_slot.h"
#include "engine/scene/world.h"

namespace engine {

enum class DuplicatePolicy {
  KeepFirst,    // a second copy stays unregistered and alive
  DestroySelf,  // a second copy destroys its own object
  Replace,      // the newest copy always takes the registration
};

// The registration of a manager component T as the single instance of its
// class. A registered instance whose object is being destroyed (its scene is
// going) counts as none when another copy registers.
template <class T>
class SingleInstance {
 public:
  // The registered instance, or null when none is alive.
  static T* Instance() { return registration.Get(); }

 protected:
  // Registers `this` by the policy; true when it is now the instance.
  bool RegisterInstance(DuplicatePolicy policy) {
    T* self = static_cast<T*>(this);
    T* current = registration.Get();
    if (current == self) return true;
    if (current && !current->Object().IsBeingDestroyed() && policy != DuplicatePolicy::Replace) {
      if (policy == DuplicatePolicy::DestroySelf) self->GetWorld().Destroy(self->Object());
      return false;
    }
    registration.Set(*self, *self);
    return true;
  }
  // Clears the registration if `this` holds it.
  void UnregisterInstance() { registration.Clear(*static_cast<T*>(this)); }

 private:
  static inline InterfaceSlot<T> registration;
};

}  // namespace engine
