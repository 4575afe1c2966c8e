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
//   static engine::Registration<GiftSink> sink;   // the overlay, while it lives
//   sink.Register(overlay, overlayComponent);
#pragma once

#include <memory>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace engine {

// One registered `I`, alive as long as its owner: Current() answers null once
// the owner is destroyed, without ever touching the stale object.
template <class I>
class Registration {
 public:
  // Makes `target` the registered one while `owner` lives; replaces an earlier one.
  void Register(I& target, const Tracked& owner) {
    target_ = &target;
    life_ = owner.LifeToken();
  }
  // Clears the registration if `target` holds it.
  void Unregister(const I& target) {
    if (target_ != &target) return;
    target_ = nullptr;
    life_.reset();
  }
  // The registered one, or null when none was registered or its owner is gone.
  I* Current() const { return target_ && life_ && life_->alive ? target_ : nullptr; }

 private:
  I* target_ = nullptr;
  std::shared_ptr<Life> life_;
};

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
  static T* Instance() { return registration.Current(); }

 protected:
  // Registers `this` by the policy; true when it is now the instance.
  bool RegisterInstance(DuplicatePolicy policy) {
    T* self = static_cast<T*>(this);
    T* current = registration.Current();
    if (current == self) return true;
    if (current && !current->Object().IsBeingDestroyed() && policy != DuplicatePolicy::Replace) {
      if (policy == DuplicatePolicy::DestroySelf) self->GetWorld().Destroy(self->Object());
      return false;
    }
    registration.Register(*self, *self);
    return true;
  }
  // Clears the registration if `this` holds it.
  void UnregisterInstance() { registration.Unregister(*static_cast<T*>(this)); }

 private:
  static inline Registration<T> registration;
};

}  // namespace engine
