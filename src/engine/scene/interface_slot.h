// A registration of an interface implemented by an upper layer, held by the
// lower layer that calls it: it answers null once the implementing owner (a
// component, usually the implementation itself) is destroyed, so a lower
// layer never reaches an implementation of an unloaded scene.
#pragma once

#include <memory>

#include "engine/scene/handle.h"

namespace engine {

template <class T>
class InterfaceSlot {
 public:
  // Holds `impl` while `owner` lives; replaces an earlier registration.
  void Set(T& impl, const Tracked& owner) {
    impl_ = &impl;
    life_ = owner.LifeToken();
  }
  // Clears the slot if it holds `impl`.
  void Clear(const T& impl) {
    if (impl_ == &impl) Clear();
  }
  void Clear() {
    impl_ = nullptr;
    life_.reset();
  }
  // The registered implementation, or null when none is set or its owner is gone.
  T* Get() const { return impl_ && life_ && life_->alive ? impl_ : nullptr; }

 private:
  T* impl_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace engine
