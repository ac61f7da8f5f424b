/*
 * Treats the stored int32 as 32 unsigned bits: values are reinterpreted before they are compared,
 * printed or converted, and results are turned back into the same bits for storage. The position
 * methods hand over to the plain law, which relies on the unsigned overrides here.
 */
#include "laws/DorrelUnsignedControlLaw.h"

#include <utility>

#include "laws/LawConversions.h"
#include "values/ValueText.h"

namespace OV2 {

using LawConversions::asUnsigned;
using LawConversions::fromUnsignedBits;

DorrelUnsignedControlLaw::DorrelUnsignedControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max,
                                                   OutValue<int32_t> minOut, OutValue<int32_t> maxOut)
    : DorrelControlLaw(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

DorrelUnsignedControlLaw::~DorrelUnsignedControlLaw() = default;

// A signed comparison would fail for the full range 0 to -1, since every value from 0 up would
// count as at or above the maximum. A value equal to a limit is also replaced, so it can become
// the out value; the result is true only if the stored value changed.
bool DorrelUnsignedControlLaw::rangeCheckValue(const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                                               int32_t& value) const
{
    const int32_t original = value;
    int32_t result = original;
    if (asUnsigned(original) <= asUnsigned(min))
        result = (useMinOut && hasMinOut()) ? m_minOut.getValue() : min;
    // Tested on the value as it came in: when both ends apply, the maximum wins.
    if (asUnsigned(original) >= asUnsigned(max))
        result = (useMaxOut && hasMaxOut()) ? m_maxOut.getValue() : max;
    value = result;
    return result != original;
}

PyxString DorrelUnsignedControlLaw::toString(const int32_t& value, const int32_t&, const int32_t&, bool, bool,
                                             const ControlLawStringFormat& format) const
{
    return OV2::toString(asUnsigned(value), format);
}

// A double holds each 32-bit unsigned number exactly, so -1 gives 4294967295.
double DorrelUnsignedControlLaw::toUnits(const int32_t& value) const { return static_cast<double>(asUnsigned(value)); }

double DorrelUnsignedControlLaw::toNormalized(const int32_t& value, const int32_t& min, const int32_t& max) const
{
    // The plain law's mapping, not the Dorrel one: with the unsigned range
    // check and units it works on the unsigned number line.
    return ControlLaw<int32_t>::toNormalized(value, min, max);
}

int32_t DorrelUnsignedControlLaw::fromString(const PyxString& text) const
{
    // The zero is what remains when the text holds no number.
    uint32_t number = 0;
    OV2::fromString(number, text);
    return fromUnsignedBits(number);
}

bool DorrelUnsignedControlLaw::readsText(const PyxString& text) const
{
    uint64_t number = 0;
    return parseUnsigned(text.c_str(), UINT32_MAX, number);
}

int32_t DorrelUnsignedControlLaw::fromUnits(double units) const
{
    // Numbers from 2^31 up are stored as negative integers: 3000000000 becomes -1294967296, and
    // toUnits gives 3000000000 again.
    return fromUnsignedBits(LawConversions::truncateToUInt32(units));
}

int32_t DorrelUnsignedControlLaw::fromNormalized(double position, const int32_t& min, const int32_t& max,
                                                 const int32_t& current) const
{
    // Must use the same plain law as toNormalized, or a position would not lead back to its value.
    return ControlLaw<int32_t>::fromNormalized(position, min, max, current);
}

} // namespace OV2
