#ifndef OV2_TESTS_STREAMBYTES_H
#define OV2_TESTS_STREAMBYTES_H

#include <cstdint>
#include <vector>

#include "streams/PyxMemoryStream.h"

namespace OV2::test {

using Bytes = std::vector<uint8_t>;

// Every byte a memory stream holds, read or not, to compare with a golden vector.
inline Bytes bytesOf(const PyxMemoryStream& stream) { return Bytes(stream.data(), stream.data() + stream.getSize()); }

} // namespace OV2::test

#endif
