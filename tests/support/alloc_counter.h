// Counts heap allocations made by the current thread, for tests that pin
// allocation-free paths. Exactly one file of a test program includes this
// header after `#define KO_ALLOC_COUNTER_DEFINE` (in a file of its own,
// alloc_counter_define.cpp), which replaces the global
// allocation functions; every other file just includes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testing_support {

// Allocations made by this thread since the program started.
std::uint64_t AllocationCount();

// Allocations between construction and `Count()`.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace testing_support

#ifdef KO_ALLOC_COUNTER_DEFINE
#include <cstdlib>
#include <new>

namespace testing_support {
namespace {
thread_local std::uint64_t allocations = 0;
}
std::uint64_t AllocationCount() { return allocations; }
}  // namespace testing_support

void* operator new(std::size_t size) {
  ++testing_support::allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  ++testing_support::allocations;
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++testing_support::allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++testing_support::allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
