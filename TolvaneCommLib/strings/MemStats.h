#ifndef TOLVANE_MEMSTATS_H
#define TOLVANE_MEMSTATS_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tolvane {

// What an allocation of the DSP link is for; statistics are kept per type.
// Values above 15 are counted under type 0.
enum eAllocType : unsigned int {
    kAllocOther = 0,
    kAllocStringVectors = 1, // element arrays of standard vectors of strings
    kAllocPropertyCollection = 8,
    kAllocArray = 9,
    kAllocListNode = 10,
    kAllocPropertyCopy = 11,
    kAllocStringVal = 14,
    kAllocStringText = 15,
};

constexpr unsigned int kAllocTypeCount = 16;

struct sMemStats {
    int32_t outstanding = 0; // allocations made minus allocations freed
    uint32_t largest = 0;    // the largest single request in bytes
    uint32_t total = 0;      // bytes requested in all, never reduced by frees
};

using MemStatsTable = std::array<sMemStats, kAllocTypeCount>;

// Counted allocation; a failed allocation throws std::bad_alloc.
void* smalloc(unsigned int size, eAllocType type);
void sfree(void* memory, eAllocType type);
// Counts memory obtained elsewhere.
void incrementAllocType(unsigned int size, eAllocType type);
void decrementAllocType(eAllocType type);
MemStatsTable GetMemStats();

} // namespace Tolvane

void* operator new(std::size_t size, Tolvane::eAllocType type);
void* operator new[](std::size_t size, Tolvane::eAllocType type);
void operator delete(void* memory, Tolvane::eAllocType type) noexcept;
void operator delete[](void* memory, Tolvane::eAllocType type) noexcept;

#endif
