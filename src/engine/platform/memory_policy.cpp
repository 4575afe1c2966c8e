#include "engine/platform/memory_policy.h"

#include <cstdlib>  // Required for: the C library's own macros (__GLIBC__) before they are tested

#if defined(__GLIBC__)
#include <malloc.h>  // Required for: mallopt, M_MMAP_THRESHOLD, malloc_trim
#endif

namespace engine {
namespace memory_policy {

bool ReturnLargeBuffersWhenFreed() {
#if defined(__GLIBC__)
  return mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1;
#else
  return false;
#endif
}

bool HandBackFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
  return true;
#else
  return false;
#endif
}

}  // namespace memory_policy
}  // namespace engine
