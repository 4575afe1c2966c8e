// The allocation counter of this test program (support/alloc_counter.h).
// In a file of its own: GCC warns when the replaced allocation functions
// share a file with code that allocates.
#define KO_ALLOC_COUNTER_DEFINE
#include "support/alloc_counter.h"
