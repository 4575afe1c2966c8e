// How the process's allocator hands memory back. Rasterising a scene's
// pictures makes and frees buffers of several megabytes; by default the C
// library raises its threshold for mapping large blocks each time one is
// freed, so later large buffers come from the heap and stay resident after
// they are freed, adding their size to the peak. Fixed, every large buffer is
// mapped on its own and goes back to the system when freed.
//
// Smaller blocks freed in bulk (a scene's pictures rasterised on worker
// threads, each with a heap of its own in the C library; a panel's labels;
// the blur's buffers) leave whole free pages in those heaps, which stay
// resident until they are handed back explicitly.
#pragma once

namespace engine {
namespace memory_policy {

// Blocks of this many bytes or more are mapped on their own.
constexpr int kLargeBlockBytes = 128 * 1024;

// Fixes the threshold (a no-op where the allocator has none to set); true
// when it was set. Called once, first thing in main.
bool ReturnLargeBuffersWhenFreed();

// Hands the whole free pages of every thread's heap back to the system;
// true when the allocator can (the C library's; elsewhere a no-op).
// Walks every heap: called after a large release, never in a steady frame.
bool HandBackFreePages();

}  // namespace memory_policy
}  // namespace engine
