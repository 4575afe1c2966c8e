// The allocator maps every large buffer on its own once the game has fixed
// its threshold, even after a larger one was freed (which by default raises
// the threshold, so the next large buffers would stay resident in the heap);
// the free pages small blocks leave in a worker thread's heap go back to the
// system when asked.
#include "engine/platform/memory_policy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if !defined(__GLIBC__)
TEST(MemoryPolicy, IsANoOpWhereTheAllocatorHasNoThreshold) {
  EXPECT_FALSE(engine::memory_policy::ReturnLargeBuffersWhenFreed());
  EXPECT_FALSE(engine::memory_policy::HandBackFreePages());
}
#elif !defined(__SANITIZE_ADDRESS__)  // (the sanitizer's allocator stands in for the C library's)
// Bytes the allocator holds in blocks mapped on their own.
std::size_t MappedBytes() { return mallinfo2().hblkhd; }

TEST(MemoryPolicy, LargeBuffersStayMappedOnTheirOwnAfterALargerOneIsFreed) {
  ASSERT_TRUE(engine::memory_policy::ReturnLargeBuffersWhenFreed());
  struct Case {
    std::size_t freedFirst, thenAsked;
    bool mapped;
  };
  const Case cases[] = {
      {std::size_t{8} << 20, std::size_t{4} << 20, true},
      {std::size_t{2} << 20, std::size_t{1} << 20, true},
      {std::size_t{1} << 20, engine::memory_policy::kLargeBlockBytes * 2, true},
      {std::size_t{1} << 20, 4096, false},  // small blocks still come from the heap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freedFirst) + " then " + std::to_string(c.thenAsked));
    void* first = std::malloc(c.freedFirst);
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, c.freedFirst);
    std::free(first);
    const std::size_t before = MappedBytes();
    void* next = std::malloc(c.thenAsked);
    ASSERT_NE(next, nullptr);
    std::memset(next, 2, c.thenAsked);
    const std::size_t grown = MappedBytes() - before;
    if (c.mapped) {
      EXPECT_GE(grown, c.thenAsked);
    } else {
      EXPECT_EQ(grown, 0u);
    }
    std::free(next);
    EXPECT_EQ(MappedBytes(), before) << "a mapped buffer goes back when freed";
  }
}

// Bytes of the process resident in memory.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

TEST(MemoryPolicy, FreePagesOfAWorkersHeapGoBackWhenHandedBack) {
  ASSERT_TRUE(engine::memory_policy::ReturnLargeBuffersWhenFreed());
  constexpr std::size_t kBlocks = 4096, kBlock = 4000;  // 16 MB in blocks well below the threshold
  std::size_t held = 0, freed = 0, handedBack = 0;
  // Made and freed on a thread of its own, as the rasterising helpers do:
  // its heap keeps the freed pages, as the last block made stays in use.
  std::thread worker([&] {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
      blocks.push_back(std::malloc(kBlock));
      std::memset(blocks.back(), 3, kBlock);
    }
    held = ResidentBytes();
    for (std::size_t i = 0; i + 1 < kBlocks; ++i) std::free(blocks[i]);
    freed = ResidentBytes();
    EXPECT_TRUE(engine::memory_policy::HandBackFreePages());
    handedBack = ResidentBytes();
    std::free(blocks.back());
  });
  worker.join();
  const std::size_t made = kBlocks * kBlock;
  EXPECT_GT(freed, held - made / 2) << "freeing alone leaves most of the pages resident";
  EXPECT_LT(handedBack, freed - made / 2) << "handed back, most of them go";
}
#endif

}  // namespace
