#ifndef OV2_TESTS_COUNTINGALLOCATOR_H
#define OV2_TESTS_COUNTINGALLOCATOR_H

// Replaces the global allocator of a test program so that AllocationProbe
// sees every allocation. Not a header to share: it defines the replacement
// functions, so exactly one source of the program includes it, and no other
// source of that program sees a call site pair them. Every form is replaced,
// arrays and nothrow included, since a sanitizer runtime would otherwise
// serve those forms itself.

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/AllocationProbe.h"

namespace {

std::atomic<bool> g_armed{false};
std::atomic<std::size_t> g_count{0};
std::atomic<std::size_t> g_largest{0};

void* allocate(std::size_t size)
{
    if (g_armed.load(std::memory_order_relaxed)) {
        ++g_count;
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace OV2::test {

AllocationProbe::AllocationProbe()
{
    g_count = 0;
    g_largest = 0;
    g_armed = true;
}

AllocationProbe::~AllocationProbe() { g_armed = false; }

std::size_t AllocationProbe::count() const { return g_count; }

std::size_t AllocationProbe::largest() const { return g_largest; }

} // namespace OV2::test

#endif
