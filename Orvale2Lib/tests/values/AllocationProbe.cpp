// The one source of this test program that replaces the global allocator.
#include "tests/support/CountingAllocator.h"
