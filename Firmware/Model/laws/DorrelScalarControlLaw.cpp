/*
 * Scales stored integers by a ten-thousandth and adds two special cases on top. The ratio law
 * reserves one value just above its maximum for infinity, so its range check and its text both
 * treat the maximum as an ordinary value. The pan law prints and reads side letters with a
 * percentage instead of the scaled units, and its text parser has to test the letters in a fixed
 * order.
 */
#include "laws/DorrelScalarControlLaw.h"

#include <cmath>
#include <utility>

#include "laws/LawConversions.h"
#include "laws/StandardFormatters.h"
#include "text/PyxStringStreams.h"
#include "values/ValueText.h"

namespace OV2 {

DorrelScalarControlLaw::DorrelScalarControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max,
                                               OutValue<int32_t> minOut, OutValue<int32_t> maxOut)
    : DorrelControlLaw(formatter, min, max, std::move(minOut), std::move(maxOut))
{
    // The range in units stays the unscaled one the typed law computed.
    setLinearMappingMC(SCALE, 0.0);
}

DorrelScalarControlLaw::~DorrelScalarControlLaw() = default;

DorrelRatioControlLaw::DorrelRatioControlLaw()
    : DorrelScalarControlLaw(ratioFormatter(), FULL_MIN, MAX_VALUE, OutValue<int32_t>(),
                             OutValue<int32_t>(INFINITE_VALUE, "inf"))
{
}

DorrelRatioControlLaw::~DorrelRatioControlLaw() = default;

// With max 200000, a value of 200000 stays as it is. 200001 also stays when the maximum out value
// is allowed, and otherwise drops to 200000 and returns true. Both tests look at the incoming
// value, so the maximum wins if both apply.
bool DorrelRatioControlLaw::rangeCheckValue(const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                                            int32_t& value) const
{
    const int32_t original = value;
    int32_t result = original;
    if (original <= min)
        result = (useMinOut && hasMinOut()) ? m_minOut.getValue() : min;
    if (original > max)
        result = (useMaxOut && hasMaxOut()) ? m_maxOut.getValue() : max;
    value = result;
    return result != original;
}

PyxString DorrelRatioControlLaw::toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut,
                                          bool useMaxOut, const ControlLawStringFormat& format) const
{
    // The caller's max is first narrowed to the law's own range with out values off. A caller
    // passing 200001 thus gets hi = 200000, and the value 200001 still counts as above it and may
    // show "inf".
    int32_t hi = max;
    rangeCheckValue(m_min, m_max, false, false, hi);
    return ControlLaw<int32_t>::toString(value, min, max, useMinOut, useMaxOut && value > hi, format);
}

DorrelPanControlLaw::DorrelPanControlLaw() : DorrelScalarControlLaw(noUnits(), 0, MAX_VALUE)
{
    getFormat().setPrecision(1);
}

DorrelPanControlLaw::~DorrelPanControlLaw() = default;

PyxString DorrelPanControlLaw::toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut,
                                        bool useMaxOut, const ControlLawStringFormat& format) const
{
    // The number comes from the position within the caller's limits, while the side letter below
    // is chosen on the stored value against the fixed centre.
    const double position = toNormalized(value, min, max);
    if (value == min && useMinOut)
        return "Left";
    if (value == max && useMaxOut)
        return "Right";
    // Half the travel spans 100 steps, hence the factor 200. The fraction is dropped, which is why
    // 2500 of 9999, a little over a quarter, prints 49L and not 50L.
    if (value <= CENTRE - 1)
        return OV2::toString(LawConversions::truncateToInt32((0.5 - position) * 200.0), format) + "L";
    if (value == CENTRE)
        return "Centre";
    return OV2::toString(LawConversions::truncateToInt32((position - 0.5) * 200.0), format) + "R";
}

namespace {

bool contains(const PyxString& text, char c) { return text.find(c) != PyxString::npos; }

// The number in front of a side letter, 0 when there is none.
double leadingNumber(const PyxString& text)
{
    double number = 0.0;
    OV2::fromString(number, text);
    return number;
}

} // namespace

bool DorrelPanControlLaw::readsText(const PyxString& text) const
{
    // A side letter or the centre reads without a number.
    if (text.find_first_of("LlRrCc") != PyxString::npos)
        return true;
    PyxStringIStream in(text);
    double number = 0.0;
    return (in >> number) && std::isfinite(number);
}

int32_t DorrelPanControlLaw::fromString(const PyxString& text) const
{
    double position = 0.0;
    if (text == "L" || text == "l" || text == "Left")
        return 0;
    // Letters are tested in the order L, R, C, after the whole words of each side. "50L" gives 50
    // / -200 + 0.5 = 0.25, stored as 2500; "25R" gives 0.625, stored as 6250.
    if (contains(text, 'L') || contains(text, 'l')) {
        position = leadingNumber(text) / -200.0 + 0.5;
    } else if (text == "R" || text == "r" || text == "Right") {
        return MAX_VALUE;
    } else if (contains(text, 'R') || contains(text, 'r')) {
        // "Centre" lands here with no number: 0 to the right is the centre.
        position = leadingNumber(text) / 200.0 + 0.5;
    } else if (contains(text, 'C') || contains(text, 'c')) {
        return CENTRE;
    } else {
        // Without a letter the number is the position itself: "0.3" stores 3000.
        position = leadingNumber(text);
    }
    // Scaling by 10000 rather than 9999 puts position 0.5 exactly on the centre, 5000. Position 1
    // then gives 10000, which the upper limit below brings back to 9999.
    const int32_t value = LawConversions::truncateToInt32(position * 10000.0);
    if (value < 0)
        return 0;
    if (value > MAX_VALUE)
        return MAX_VALUE;
    return value;
}

} // namespace OV2
