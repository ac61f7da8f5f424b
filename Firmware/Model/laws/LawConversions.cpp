/*
 * Supplies the out-of-line conversions, one narrowing doubles to float and one reinterpreting
 * bits.
 */
#include "laws/LawConversions.h"

#include <cstring>
#include <limits>

namespace OV2 {
namespace LawConversions {

float toFloat(double x)
{
    static_assert(std::numeric_limits<float>::is_iec559, "the laws rely on IEEE floats");
    float f = 0.0f;
    fromDouble(x, f);
    return f;
}

int32_t fromUnsignedBits(uint32_t bits)
{
    int32_t stored = 0;
    // Copying the bytes keeps the pattern, so 0xFFFFFFFF becomes -1.
    std::memcpy(&stored, &bits, sizeof stored);
    return stored;
}

} // namespace LawConversions
} // namespace OV2
