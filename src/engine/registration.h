// A registration of something a scene object implements (a manager, or an
// interface a lower layer owns and an upper one implements, such as the
// overlay's gift sink): it answers null once the owner is destroyed, so a
// stale object is never reached. SingleInstance (single_instance.h) keeps the
// managers' registrations in it.
#pragma once

#include <memory>

#include "engine/handle.h"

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

}  // namespace engine
