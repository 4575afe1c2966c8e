// The allocation counter of this test program (tests/support/alloc_counter.h),
// alone in its file so the replaced allocation functions are compiled apart
// from the code they count.
#define KO_ALLOC_COUNTER_DEFINE
#include "support/alloc_counter.h"
