#ifndef OV2_LAWCONVERSIONS_H
#define OV2_LAWCONVERSIONS_H

#include <cstdint>

#include "values/ValueHelpers.h"

namespace OV2 {
namespace LawConversions {

// Doubles narrowed by the product laws to integers: truncated toward zero
// and held at the target's range, so huge, negative or infinite numbers never
// wrap or leave the type. NaN gives 0.
using OV2::truncateToInt32;
using OV2::truncateToUInt32;
// The nearest float; beyond the float range an infinity of the same sign (the
// IEEE result, which a later range check brings back), so a step up near the
// top never turns into a step down.
float toFloat(double x);

// The stored integer of an unsigned law holds the bits of a 32-bit unsigned number.
inline uint32_t asUnsigned(int32_t stored) { return static_cast<uint32_t>(stored); }
int32_t fromUnsignedBits(uint32_t bits);

} // namespace LawConversions
} // namespace OV2

#endif
