// A callable kept inside a fixed buffer: like std::function, but it never
// allocates, so tweens can be made and run in the frame loop without touching
// the heap. A callable too large for the buffer is a compile error.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}  // NOLINT: an empty callable

  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
  InlineFunction(F&& f) {  // NOLINT: implicit like std::function
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Capacity, "the callable's captures do not fit; capture less (pointers, ids)");
    static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned callable");
    static_assert(std::is_nothrow_move_constructible_v<Fn>, "the callable must move without throwing");
    new (buffer_) Fn(std::forward<F>(f));
    invoke_ = [](void* self, Args... args) -> R { return (*static_cast<Fn*>(self))(std::forward<Args>(args)...); };
    manage_ = [](void* self, void* moveTo) noexcept {
      Fn* fn = static_cast<Fn*>(self);
      if (moveTo) new (moveTo) Fn(std::move(*fn));
      fn->~Fn();
    };
  }

  InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }
  R operator()(Args... args) { return invoke_(buffer_, std::forward<Args>(args)...); }

  void Reset() {
    if (manage_) manage_(buffer_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  void MoveFrom(InlineFunction& other) {
    if (!other.invoke_) return;
    other.manage_(other.buffer_, buffer_);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buffer_[Capacity];
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(void*, void*) noexcept = nullptr;
};

}  // namespace engine
