#ifndef OV2_TESTS_ALLOCATIONPROBE_H
#define OV2_TESTS_ALLOCATIONPROBE_H

#include <cstddef>

namespace OV2::test {

// Records the largest single allocation made while it lives, so that a test
// can show that a length announced by hostile data was never allocated.
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t largest() const;
};

} // namespace OV2::test

#endif
