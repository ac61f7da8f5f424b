#include "laws/LawConversions.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace OV2 {
namespace LawConversions {

int32_t truncateToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(x);
}

uint32_t truncateToUInt32(double x)
{
    if (std::isnan(x) || x <= 0.0)
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(x);
}

float toFloat(double x)
{
    static_assert(std::numeric_limits<float>::is_iec559, "the laws rely on IEEE floats");
    return static_cast<float>(x);
}

int32_t fromUnsignedBits(uint32_t bits)
{
    int32_t stored = 0;
    std::memcpy(&stored, &bits, sizeof stored);
    return stored;
}

} // namespace LawConversions
} // namespace OV2
