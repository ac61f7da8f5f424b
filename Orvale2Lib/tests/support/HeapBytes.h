#ifndef OV2_TESTS_HEAPBYTES_H
#define OV2_TESTS_HEAPBYTES_H

#include <cstddef>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV2_TESTS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OV2_TESTS_ASAN 1
#endif

#ifdef OV2_TESTS_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace OV2::test {

// The bytes the process's heap holds for live allocations now, so a test can
// show what a peer makes the program keep. The sanitizer's allocator is asked
// when it serves the heap (freed blocks it keeps in quarantine do not count).
inline std::size_t heapBytesInUse()
{
#ifdef OV2_TESTS_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace OV2::test

#endif
