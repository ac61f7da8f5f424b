#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replaces the global allocator of this test program to count its calls; kept
// in a file of its own so the compiler never sees a call site pair them.
namespace {
size_t g_allocations = 0;
}

void* operator new(size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

size_t OV2::test::allocationCount()
{
    return g_allocations;
}
