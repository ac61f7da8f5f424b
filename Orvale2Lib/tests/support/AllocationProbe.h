#ifndef OV2_TESTS_ALLOCATIONPROBE_H
#define OV2_TESTS_ALLOCATIONPROBE_H

#include <cstddef>

namespace OV2::test {

// Watches the allocations made while it lives: how many there were, so that
// a test can show an operation allocates nothing, and the largest single
// one, so that a test can show that a length announced by hostile data was
// never allocated. A test program that uses it includes
// "tests/support/CountingAllocator.h" in exactly one of its sources.
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t count() const;
    std::size_t largest() const;
};

} // namespace OV2::test

#endif
