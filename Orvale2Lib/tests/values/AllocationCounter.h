#ifndef OV2_TESTS_ALLOCATIONCOUNTER_H
#define OV2_TESTS_ALLOCATIONCOUNTER_H

#include <cstddef>

namespace OV2::test {

// Number of operator new calls made by this test program so far.
size_t allocationCount();

} // namespace OV2::test

#endif
