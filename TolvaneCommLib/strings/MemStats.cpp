/*
 * Wraps malloc and free with counters per allocation type, kept in atomics so that threads need no
 * lock. The type given when freeing must be the one used when allocating, or two outstanding
 * counts drift apart.
 */
#include "strings/MemStats.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace Tolvane {
namespace {

struct AtomicStats {
    std::atomic<int32_t> outstanding{0};
    std::atomic<uint32_t> largest{0};
    std::atomic<uint32_t> total{0};
};

AtomicStats gMemStats[kAllocTypeCount];

unsigned int slot(eAllocType type) { return type < kAllocTypeCount ? static_cast<unsigned int>(type) : 0u; }

} // namespace

void incrementAllocType(unsigned int size, eAllocType type)
{
    AtomicStats& s = gMemStats[slot(type)];
    s.outstanding.fetch_add(1);
    s.total.fetch_add(size);
    uint32_t largest = s.largest.load();
    // A failed exchange reloads largest: with 64 stored and a size of 100, another thread's 128
    // ends the loop.
    while (size > largest && !s.largest.compare_exchange_weak(largest, size)) {
    }
}

void decrementAllocType(eAllocType type) { gMemStats[slot(type)].outstanding.fetch_sub(1); }

void* smalloc(unsigned int size, eAllocType type)
{
    // malloc(0) may return null, which would look like a failure, so one byte is requested while 0
    // is counted.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    incrementAllocType(size, type);
    return memory;
}

void sfree(void* memory, eAllocType type)
{
    if (memory == nullptr) {
        return;
    }
    decrementAllocType(type);
    std::free(memory);
}

MemStatsTable GetMemStats()
{
    MemStatsTable copy;
    for (unsigned int i = 0; i < kAllocTypeCount; ++i) {
        // Each load is atomic but the table as a whole is not, so counts may move during the copy.
        copy[i].outstanding = gMemStats[i].outstanding.load();
        copy[i].largest = gMemStats[i].largest.load();
        copy[i].total = gMemStats[i].total.load();
    }
    return copy;
}

} // namespace Tolvane

void* operator new(std::size_t size, Tolvane::eAllocType type)
{
    return Tolvane::smalloc(static_cast<unsigned int>(size), type);
}

void* operator new[](std::size_t size, Tolvane::eAllocType type)
{
    return Tolvane::smalloc(static_cast<unsigned int>(size), type);
}

// Called by the language when a constructor throws in the matching new; a plain delete does not
// come here.
void operator delete(void* memory, Tolvane::eAllocType type) noexcept { Tolvane::sfree(memory, type); }

void operator delete[](void* memory, Tolvane::eAllocType type) noexcept { Tolvane::sfree(memory, type); }
