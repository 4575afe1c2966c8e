// Checked handles to things the scene can destroy. A `Ref<T>` answers null
// once its target has been destroyed, so no component ever holds a dangling
// pointer to an object or component of an unloaded scene.
#pragma once

#include <memory>

namespace engine {

// Shared between a target and the handles to it; `alive` drops to false when
// the target is destroyed.
struct Life {
  bool alive = true;
};

// Base of everything a Ref can point to.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<Life>()) {}
  Tracked(const Tracked&) : life_(std::make_shared<Life>()) {}  // a copy is a new target
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { life_->alive = false; }
  const std::shared_ptr<Life>& LifeToken() const { return life_; }

 private:
  std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: an empty handle
  Ref(T* target) : life_(target ? target->LifeToken() : nullptr), ptr_(target) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}  // NOLINT: upcast

  // The target, or null when it was destroyed or never set.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
