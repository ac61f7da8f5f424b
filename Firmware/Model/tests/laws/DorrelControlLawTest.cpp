/*
 * Checks the control laws that translate a stored 32-bit integer to and from a fader position, a
 * value in units and a text, and that step it or hold it to a range. Most tests run a table of
 * cases over one shared, constant set of laws, so no test depends on another. The tables
 * concentrate on the places where the laws differ: rounding or truncation, clamping or not, the
 * special out values beyond the range, and input that is no number or too large for the integer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "laws/DorrelControlLaw.h"
#include "laws/DorrelGainControlLaw.h"
#include "laws/DorrelLinearControlLaws.h"
#include "laws/DorrelLogControlLaw.h"
#include "laws/DorrelScalarControlLaw.h"
#include "laws/DorrelUnsignedControlLaw.h"
#include "laws/LawConversions.h"
#include "laws/StandardFormatters.h"
#include "tests/laws/LawTestSupport.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

// NaN and infinity are used as inputs because a plain cast of either to an integer is undefined in
// C++; the conversions have to give a fixed result instead.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
using Out = OutValue<int32_t>;
using Law = ControlLaw<int32_t>;

using test::lawFormat;

// One instance of each Dorrel class, built as the registration builds them.
struct Laws {
    DorrelControlLaw plain{noUnits(), DorrelControlLaw::FULL_MIN, DorrelControlLaw::FULL_MAX};
    // The out value -280617 is about -80 dB on the gain curve. It lies above the lowest stored
    // gains used in these tests, so it is both a text, "-inf", and an ordinary point of the range.
    DorrelGainControlLaw gain{Out(-280617, "-inf"), Out()};
    DorrelLogControlLaw frequency{hzFormatter(), DorrelControlLaw::FULL_MIN, DorrelControlLaw::FULL_MAX};
    DorrelSpeedControlLaw speed;
    DorrelScalarControlLaw decibels{dBFormatter(), DorrelControlLaw::FULL_MIN, DorrelControlLaw::FULL_MAX};
    DorrelRatioControlLaw ratio;
    DorrelPercentControlLaw percent;
    DorrelLevelPerSecControlLaw levelPerSec;
    DorrelTempControlLaw temperature;
    DorrelInputGainControlLaw inputGain;
    DorrelDelayControlLaw delay;
    // The limits are bit patterns: -1 read as unsigned is 4294967295, so 0 to -1 spans all 32
    // bits. Reading them as signed would put the maximum below the minimum.
    DorrelUnsignedControlLaw unsignedWord{noUnits(), 0, -1, Out(), Out()};
};

const Laws& laws()
{
    // Built at the first call and then shared. As it is constant, no test can change a law for the
    // next one.
    static const Laws instance;
    return instance;
}

TEST(LawConversions, NarrowingSaturatesInsteadOfWrapping)
{
    using namespace LawConversions;
    // Both conversions drop the fraction toward zero and stop at their own limits: 3e9 is too
    // large for the signed type but fits the unsigned one, and a negative number becomes 0 as
    // unsigned. NaN gives 0 in both.
    const struct {
        double x;
        int32_t toInt;
        uint32_t toUnsigned;
    } cases[] = {
        {1.9, 1, 1},
        {-1.9, -1, 0},
        {3e9, INT32_MAX, 3000000000u},
        {-3e9, INT32_MIN, 0},
        {5e9, INT32_MAX, UINT32_MAX},
        {Inf, INT32_MAX, UINT32_MAX},
        {-Inf, INT32_MIN, 0},
        {NaN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.toInt, truncateToInt32(c.x)) << c.x;
        EXPECT_EQ(c.toUnsigned, truncateToUInt32(c.x)) << c.x;
    }
    // The float conversion saturates to infinity, not to the largest finite float. 3.4e38 is just
    // below that limit of about 3.4028e38 and stays finite.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), toFloat(1e39));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), toFloat(-1e39));
    EXPECT_EQ(3.4e38f, toFloat(3.4e38));
    EXPECT_TRUE(std::isinf(toFloat(Inf)));
    EXPECT_EQ(0.5f, toFloat(0.5));
}

// The root law maps positions linearly onto the stored integer between the
// caller's limits narrowed to the law's.
TEST(DorrelControlLaw, PositionsAreLinearInTheStoredInteger)
{
    const DorrelControlLaw zeroToTen(noUnits(), 0, 10);
    const DorrelControlLaw symmetric(noUnits(), -10, 10);
    // The result is min + position * (max - min) + 0.5, cut toward zero. For 0 to 10 at 0.25 that
    // is 3.0, giving 3; for -10 to 10 at 0.3 it is -3.5, giving -3. Because the cut goes toward
    // zero, the added half does not round negative values to the nearest integer. Positions
    // outside 0 to 1 are clamped first.
    const struct {
        const DorrelControlLaw* law;
        int32_t min, max;
        double position;
        int32_t value;
    } cases[] = {
        {&zeroToTen, 0, 10, 0.25, 3},   {&symmetric, -10, 10, 0.25, -4}, // -4.5 truncated toward zero
        {&symmetric, -10, 10, 0.3, -3}, {&zeroToTen, 0, 10, -0.5, 0},    {&zeroToTen, 0, 10, 1.5, 10},
        {&zeroToTen, 0, 10, NaN, 0},    {&zeroToTen, -100, 100, 0.5, 5}, // caller range narrowed to the law's
        {&zeroToTen, 4, 6, 0.5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.law->fromNormalized(c.position, c.min, c.max, 0)) << c.position;

    // With the maximum narrowed to 10 the division is 25 / 10. This direction does not clamp, so
    // values outside the range give positions below 0 or above 1.
    EXPECT_DOUBLE_EQ(2.5, zeroToTen.toNormalized(25, 0, 100)); // caller maximum narrowed to 10
    EXPECT_DOUBLE_EQ(0.5, zeroToTen.toNormalized(5, -100, 100));
    EXPECT_DOUBLE_EQ(1.5, zeroToTen.toNormalized(15, 0, 10)); // not clamped
    EXPECT_DOUBLE_EQ(-0.5, zeroToTen.toNormalized(-5, 0, 10));
    // Equal limits would divide by zero, so the law answers 0 for them.
    EXPECT_EQ(0.0, zeroToTen.toNormalized(7, 5, 5)); // equal limits
    const DorrelControlLaw full(noUnits(), DorrelControlLaw::FULL_MIN, DorrelControlLaw::FULL_MAX);
    EXPECT_EQ(DorrelControlLaw::FULL_MAX, full.fromNormalized(1.0, INT32_MIN, INT32_MAX, 0));
    // At the bottom the added 0.5 is cut toward zero, which for a negative minimum means upward.
    // The position 0 therefore lands one above FULL_MIN, while the top is reached exactly.
    EXPECT_EQ(DorrelControlLaw::FULL_MIN + 1, full.fromNormalized(0.0, INT32_MIN, INT32_MAX, 0));
}

TEST(DorrelControlLaw, OutValuesSitAtTheEndsWhateverTheRange)
{
    // The out values lie outside 0 to 100, and the caller's range is narrower still, so neither
    // could be reached by the linear formula.
    const DorrelControlLaw law(noUnits(), 0, 100, Out(-5, "off"), Out(200, "max"));
    EXPECT_EQ(0.0, law.toNormalized(-5, 50, 60));
    EXPECT_EQ(1.0, law.toNormalized(200, 50, 60));
    EXPECT_EQ(-5, law.fromNormalized(0.0, 50, 60, 55));
    EXPECT_EQ(-5, law.fromNormalized(-1.0, 50, 60, 55));
    EXPECT_EQ(200, law.fromNormalized(1.0, 50, 60, 55));
    // Just inside the ends the linear formula applies again: 50 + 0.1 * 10 + 0.5 is 51.5, cut to
    // 51.
    EXPECT_EQ(51, law.fromNormalized(0.1, 50, 60, 55));
}

TEST(DorrelControlLaws, ValuesToUnits)
{
    const Laws& l = laws();
    // Gain has two branches that meet at -100000, or -10 dB. Above it the value is divided by
    // 10000; below it the level is -10^((100000 - value) / 200000), so -300000 gives -10^2 = -100.
    // The logarithmic laws use 10^(value / 1000000), with a further factor of 0.001 for speed. The
    // remaining laws multiply by a constant, such as 6 for input gain.
    const struct {
        const char* name;
        const Law* law;
        int32_t value;
        double units;
    } cases[] = {
        {"plain", &l.plain, -123, -123.0},
        {"gain at the knee", &l.gain, -100000, -10.0},
        {"gain linear", &l.gain, 300000, 30.0},
        {"gain 0 dB", &l.gain, 0, 0.0},
        {"gain log", &l.gain, -300000, -100.0},
        {"gain about -80 dB", &l.gain, -280617, -79.999081},
        {"gain minimum", &l.gain, -800000, -31622.7766},
        {"frequency 1 Hz", &l.frequency, 0, 1.0},
        {"frequency 1 kHz", &l.frequency, 3000000, 1000.0},
        {"speed 1 ms", &l.speed, 0, 0.001},
        {"speed 1 s", &l.speed, 3000000, 1.0},
        {"scalar", &l.decibels, -123456, -12.3456},
        {"ratio", &l.ratio, 200000, 20.0},
        {"percent", &l.percent, 10000, 100.0},
        {"level per second", &l.levelPerSec, 150, 1.5},
        {"temperature", &l.temperature, -250, -2.5},
        {"input gain", &l.inputGain, 3, 18.0},
        {"delay", &l.delay, 96000, 1.0},
        {"unsigned all bits", &l.unsignedWord, -1, 4294967295.0},
        {"unsigned top bit", &l.unsignedWord, INT32_MIN, 2147483648.0},
    };
    // The tolerance is one millionth of the expected number, since units run from thousandths to
    // billions. For an expected 0 it is 0, so that case must match exactly.
    for (const auto& c : cases)
        EXPECT_NEAR(c.units, c.law->toUnits(c.value), std::fabs(c.units) * 1e-6) << c.name;
}

TEST(DorrelControlLaws, UnitsToValuesSaturateAndNeverWrap)
{
    const Laws& l = laws();
    // The gain branches are inverted here: -100 dB is 100000 - 200000 * log10(100) = -300000. For
    // the logarithmic laws zero and negative units have no logarithm and end at INT32_MIN. The
    // unsigned law saturates in its own range, so 5e9 becomes all bits set, which reads as -1 in
    // the stored type.
    const struct {
        const char* name;
        const Law* law;
        double units;
        int32_t value;
    } cases[] = {
        {"gain -10 dB by the linear branch", &l.gain, -10.0, -100000},
        {"gain -80 dB", &l.gain, -80.0, -280617},
        {"gain 30 dB", &l.gain, 30.0, 300000},
        {"gain -100 dB", &l.gain, -100.0, -300000},
        {"gain not clamped to the range", &l.gain, 40.0, 400000},
        {"gain huge", &l.gain, 1e12, INT32_MAX},
        {"gain minus infinity", &l.gain, -Inf, INT32_MIN},
        {"gain no number", &l.gain, NaN, DorrelGainControlLaw::MIN_VALUE},
        {"log 1 kHz", &l.frequency, 1000.0, 3000000},
        {"log 1 Hz", &l.frequency, 1.0, 0},
        {"log zero has no logarithm", &l.frequency, 0.0, INT32_MIN},
        {"log negative", &l.frequency, -1.0, INT32_MIN},
        {"log no number", &l.frequency, NaN, INT32_MIN},
        {"log infinity", &l.frequency, Inf, INT32_MAX},
        {"speed 1 s", &l.speed, 1.0, 3000000},
        {"speed 1 ms", &l.speed, 0.001, 0},
        {"speed zero", &l.speed, 0.0, INT32_MIN},
        // The scalar law keeps its unscaled limits in units, so quotients
        // far beyond the int range reach the conversion.
        {"scalar beyond int", &l.decibels, 2147483647.0, INT32_MAX},
        {"scalar below int", &l.decibels, -2147483647.0, INT32_MIN},
        {"scalar", &l.decibels, -12.3456, -123456},
        {"percent", &l.percent, 50.5, 5050},
        {"percent clamps at 10000 units, not 100", &l.percent, 200.0, 20000},
        {"percent above 10000 units", &l.percent, 10001.0, 10000},
        {"delay", &l.delay, 1.0, 96000},
        {"input gain", &l.inputGain, 18.0, 3},
        {"unsigned below zero", &l.unsignedWord, -5.0, 0},
        {"unsigned top", &l.unsignedWord, 4294967295.0, -1},
        {"unsigned beyond 32 bits", &l.unsignedWord, 5e9, -1},
        {"unsigned no number", &l.unsignedWord, NaN, 0},
        {"unsigned truncates", &l.unsignedWord, 2.9, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.law->fromUnits(c.units)) << c.name;
}

TEST(DorrelControlLaws, RangeInUnitsStaysTheUnscaledRange)
{
    // The unit limits are the stored limits 0 and 10000 taken over without the scale of 0.01. This
    // is why fromUnits lets 200.0 through and clamps only above 10000.0.
    EXPECT_EQ(0.0, laws().percent.getMinUnits());
    EXPECT_EQ(10000.0, laws().percent.getMaxUnits());
    EXPECT_EQ(0.01, laws().percent.getLinearScale());
    EXPECT_EQ(1.0 / 96000.0, laws().delay.getLinearScale());
}

TEST(DorrelControlLaws, ValuesToTextWithTheLawsOwnFormat)
{
    const Laws& l = laws();
    // The two flags say whether the out texts may be used. The ratio law's out value is 200001,
    // one above its maximum, so 200000 still prints as 20:1 with the flag set. Gain is rounded to
    // two decimals: 12344 is 1.2344 dB and prints as 1.23dB. A delay of 48 is 48 / 96000 s, which
    // prints as 500us.
    const struct {
        const char* name;
        const Law* law;
        int32_t value;
        bool useMinOut, useMaxOut;
        const char* text;
    } cases[] = {
        {"gain knee", &l.gain, -100000, false, false, "-10dB"},
        {"gain two decimals", &l.gain, 12500, false, false, "1.25dB"},
        {"gain rounds to two decimals", &l.gain, 12344, false, false, "1.23dB"},
        // The out text shows at or below the caller's minimum only.
        {"gain minimum out above the minimum", &l.gain, -280617, true, false, "-80dB"},
        {"gain below the minimum", &l.gain, -900000, true, false, "-inf"},
        {"frequency", &l.frequency, 3000000, false, false, "1kHz"},
        {"speed 1 ms", &l.speed, 0, false, false, "1ms"},
        {"speed 1 s", &l.speed, 3000000, false, false, "1s"},
        {"ratio maximum is a ratio", &l.ratio, 200000, false, true, "20:1"},
        {"ratio infinite", &l.ratio, 200001, false, true, "inf"},
        {"percent", &l.percent, 5050, false, false, "50.5%"},
        {"level per second", &l.levelPerSec, 150, false, false, "1.5dB/s"},
        {"temperature has no unit", &l.temperature, -250, false, false, "-2.5"},
        {"input gain", &l.inputGain, 3, false, false, "18"},
        {"delay in seconds", &l.delay, 96000, false, false, "1s"},
        {"delay in microseconds", &l.delay, 48, false, false, "500us"},
        {"unsigned", &l.unsignedWord, -1, true, true, "4294967295"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text,
                  c.law->toString(c.value, c.law->getMin(), c.law->getMax(), c.useMinOut, c.useMaxOut, lawFormat()))
            << c.name;
    }
}

TEST(DorrelGainControlLaw, OutTextAtTheCallersMinimum)
{
    const DorrelGainControlLaw& gain = laws().gain;
    // Here the caller's minimum is the out value itself, so the text appears. In the table above,
    // the law's own lower minimum leaves the same value printed as -80dB.
    EXPECT_EQ("-inf", gain.toString(-280617, -280617, 300000, true, false, lawFormat()));
    EXPECT_EQ("-80dB", gain.toString(-280617, -280617, 300000, false, false, lawFormat()));
}

TEST(DorrelControlLaws, TextToValues)
{
    const Laws& l = laws();
    // Text that the unsigned law cannot read gives 0, and 4294967296 counts as unreadable. This
    // differs from fromUnits, which takes a number beyond 32 bits to the top of the range.
    const struct {
        const char* name;
        const Law* law;
        const char* text;
        int32_t value;
    } cases[] = {
        {"gain linear", &l.gain, "-10", -100000},
        {"gain log", &l.gain, "-80 dB", -280617},
        {"gain out text", &l.gain, "-inf", -280617},
        {"frequency kilo", &l.frequency, "1kHz", 3000000},
        {"frequency zero has no logarithm", &l.frequency, "0", INT32_MIN},
        {"speed milli", &l.speed, "1ms", 0},
        {"ratio out text", &l.ratio, "inf", 200001},
        {"ratio", &l.ratio, "4:1", 40000},
        {"percent", &l.percent, "50%", 5000},
        {"delay", &l.delay, "1s", 96000},
        {"delay micro", &l.delay, "500us", 48},
        {"unsigned", &l.unsignedWord, "4294967295", -1},
        {"unsigned negative is no unsigned number", &l.unsignedWord, "-1", 0},
        {"unsigned beyond 32 bits", &l.unsignedWord, "4294967296", 0},
        {"unsigned unreadable", &l.unsignedWord, "abc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.law->fromString(c.text)) << c.name;
}

// No Dorrel law overrides step: one step is one unit of the law's units.
TEST(DorrelControlLaws, OneStepIsOneUnit)
{
    const Laws& l = laws();
    // A step converts to units, adds the count and converts back, so its size in stored terms
    // varies. Down from the gain knee, -11 dB is 100000 - 200000 * log10(11), about -108278, while
    // up to -9 dB is a plain -90000. From 1000 Hz to 1001 Hz the stored value grows by 434. The
    // unsigned law stays at its ends and passes INT32_MAX without a break, since the next value
    // has the bit pattern of INT32_MIN.
    const struct {
        const char* name;
        const Law* law;
        int32_t value;
        int steps;
        int32_t result;
    } cases[] = {
        {"plain", &l.plain, 5, 3, 8},
        {"gain up from the knee", &l.gain, -100000, 1, -90000},
        {"gain down into the log part", &l.gain, -100000, -1, -108278},
        {"percent", &l.percent, 5000, 1, 5100},
        {"delay one second", &l.delay, 0, 1, 96000},
        {"frequency one hertz", &l.frequency, 3000000, 1, 3000434},
        {"unsigned below zero", &l.unsignedWord, 0, -1, 0},
        {"unsigned at the top", &l.unsignedWord, -1, 1, -1},
        {"unsigned across the sign bit", &l.unsignedWord, INT32_MAX, 1, INT32_MIN},
    };
    for (const auto& c : cases) {
        // step changes its last argument in place, so it is given a copy of the constant table
        // entry.
        int32_t value = c.value;
        c.law->step(c.steps, c.law->getMin(), c.law->getMax(), false, false, value);
        EXPECT_EQ(c.result, value) << c.name;
    }
}

TEST(DorrelGainControlLaw, PositionsUseTheCallersLimitsAsGiven)
{
    const DorrelGainControlLaw& gain = laws().gain;
    // Unlike the root law, the gain law clamps positions to 0 and 1 in this direction.
    EXPECT_EQ(0.0, gain.toNormalized(-900000, -800000, 300000));
    EXPECT_EQ(1.0, gain.toNormalized(400000, -800000, 300000));
    EXPECT_DOUBLE_EQ(0.5, gain.toNormalized(0, -1000000, 1000000)); // not narrowed to the law
    EXPECT_EQ(0.0, gain.toNormalized(5, 5, 5));
    EXPECT_EQ(0.0, gain.toNormalized(-280617, -200000, 300000)); // no out-value test

    // The bottom position gives the out value, not the caller's minimum of -800000, and NaN is
    // treated like the bottom.
    EXPECT_EQ(-280617, gain.fromNormalized(0.0, -800000, 300000, 0));
    EXPECT_EQ(-280617, gain.fromNormalized(NaN, -800000, 300000, 0));
    // The midpoint is -800000 + 0.5 * 1100000 = -250000. The next case comes to about -249999.89
    // and is cut to -249999; an added half would have made it -249999 in the first case's place as
    // well only by chance of rounding, so the exact midpoint is checked too.
    EXPECT_EQ(-250000, gain.fromNormalized(0.5, -800000, 300000, 0));
    EXPECT_EQ(-249999, gain.fromNormalized(0.5000001, -800000, 300000, 0)); // no added 0.5
    EXPECT_EQ(1400000, gain.fromNormalized(2.0, -800000, 300000, 0));       // not clamped
    EXPECT_EQ(INT32_MAX, gain.fromNormalized(1e6, -800000, 300000, 0));

    // Without an out value there is nothing to replace the bottom, and the caller's minimum comes
    // back.
    const DorrelGainControlLaw withoutOut{Out(), Out()};
    EXPECT_EQ(-700000, withoutOut.fromNormalized(0.0, -700000, 300000, 0));
}

TEST(DorrelGainControlLaw, ScaleMarksAndFormat)
{
    const std::vector<PyxValue>& marks = laws().gain.getSuggestedScaleMarks();
    // In decibels the marks are 20, 10, -50, -30, -10, -20, -40, -60 and -70. The negative ones
    // follow the logarithmic branch: 100000 - 200000 * log10(50) is -239794. They are compared in
    // this unsorted order.
    const int32_t expected[] = {200000, 100000, -239794, -195424, -100000, -160205, -220411, -255630, -269019};
    // The loop indexes expected by the size of marks, so a different size has to stop the test
    // first.
    ASSERT_EQ(std::size(expected), marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(PyxLong, marks[i].getPyxDataType());
        EXPECT_EQ(expected[i], marks[i].get<int32_t>()) << i;
    }
    EXPECT_EQ(2, laws().gain.getFormat().getPrecision());
}

TEST(DorrelRatioControlLaw, TheMaximumItselfIsALegalRatio)
{
    const DorrelRatioControlLaw& ratio = laws().ratio;
    // With the flag set, 200001 is legal and anything higher is brought down to it. Without the
    // flag the limit is 200000. The result tells whether the value was altered.
    const struct {
        int32_t value;
        bool useMaxOut;
        int32_t result;
        bool changed;
    } cases[] = {
        {200000, true, 200000, false}, {200000, false, 200000, false}, {200001, true, 200001, false},
        {300000, true, 200001, true},  {200001, false, 200000, true},  {300000, false, 200000, true},
        {10000, true, 10000, false},
    };
    for (const auto& c : cases) {
        int32_t value = c.value;
        EXPECT_EQ(c.changed, ratio.rangeCheckValue(ratio.getMin(), ratio.getMax(), false, c.useMaxOut, value))
            << c.value;
        EXPECT_EQ(c.result, value) << c.value;
    }
    // This law has no minimum out value, so the value goes to the plain minimum although the flag
    // for the lower out value is set. FULL_MIN lies above INT32_MIN, hence the reported change.
    int32_t lowest = INT32_MIN;
    EXPECT_TRUE(ratio.rangeCheckValue(ratio.getMin(), ratio.getMax(), true, true, lowest));
    EXPECT_EQ(DorrelControlLaw::FULL_MIN, lowest);
}

TEST(DorrelUnsignedControlLaw, ComparesAndMapsAsUnsigned)
{
    const DorrelUnsignedControlLaw& law = laws().unsignedWord;
    // Limits and values are compared as unsigned numbers. A signed comparison would take -5 for a
    // value below 10 and move it to the wrong end.
    const struct {
        int32_t min, max, value, result;
        bool changed;
    } cases[] = {
        {0, -1, INT32_MIN, INT32_MIN, false}, // above 2^31 but inside the range
        {0, -1, -1, -1, false},
        {10, 20, 5, 10, true},
        {10, 20, -5, 20, true}, // 4294967291 is above the maximum
        {10, 20, 15, 15, false},
        {10, 10, 3, 10, true},
    };
    for (const auto& c : cases) {
        int32_t value = c.value;
        EXPECT_EQ(c.changed, law.rangeCheckValue(c.min, c.max, false, false, value)) << c.value;
        EXPECT_EQ(c.result, value) << c.value;
    }

    // The bit pattern of INT32_MIN is 2147483648, and divided by 4294967295 it is a little over
    // one half, which the tolerance allows for.
    EXPECT_NEAR(0.5, law.toNormalized(INT32_MIN, 0, -1), 1e-9);
    EXPECT_EQ(1.0, law.toNormalized(-1, 0, -1));
    EXPECT_EQ(0.0, law.toNormalized(7, 9, 9));
    EXPECT_EQ(-1, law.fromNormalized(1.0, 0, -1, 0));
    EXPECT_EQ(0, law.fromNormalized(-3.0, 0, -1, 0));
    // Half of 4294967295 is 2147483647.5, cut to 2147483647. An added 0.5 would give 2147483648,
    // which is stored as INT32_MIN.
    EXPECT_EQ(INT32_MAX, law.fromNormalized(0.5, 0, -1, 0));
    EXPECT_EQ(15, law.fromNormalized(0.5, 10, 20, 0));

    // The upper out value -2 is 4294967294 as unsigned, so it lies above the maximum of 20 just as
    // 3 lies below the minimum of 10.
    const DorrelUnsignedControlLaw withOuts(noUnits(), 10, 20, Out(3, "low"), Out(-2, "high"));
    int32_t low = 5;
    EXPECT_TRUE(withOuts.rangeCheckValue(10, 20, true, false, low));
    EXPECT_EQ(3, low);
    // As unsigned this is 4294967289, above the maximum, so it goes to the upper out value.
    int32_t high = -7;
    EXPECT_TRUE(withOuts.rangeCheckValue(10, 20, false, true, high));
    EXPECT_EQ(-2, high);
    EXPECT_EQ(1.0, withOuts.toNormalized(-2, 10, 20));
    EXPECT_EQ(3, withOuts.fromNormalized(0.0, 10, 20, 15));
}

TEST(DorrelPanControlLaw, PrintsSidesAndCentre)
{
    const DorrelPanControlLaw pan;
    // The number is the distance from the middle, with the position taken as value / 9999, and its
    // fraction is dropped. For 2500 that is (0.5 - 0.250025) * 200 = 49.995, printed as 49L, while
    // 7500 gives 50.015 and prints as 50R. The words Left and Right need their flag; Centre
    // belongs to the exact value 5000.
    const struct {
        int32_t value;
        bool useMinOut, useMaxOut;
        const char* text;
    } cases[] = {
        {0, true, false, "Left"},    {0, false, false, "100L"},    {2500, false, false, "49L"},
        {4999, false, false, "0L"},  {5000, true, true, "Centre"}, {5001, false, false, "0R"},
        {7500, false, false, "50R"}, {9999, false, true, "Right"}, {9999, false, false, "100R"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, pan.toString(c.value, 0, 9999, c.useMinOut, c.useMaxOut, lawFormat())) << c.value;
}

TEST(DorrelPanControlLaw, ReadsSidesPositionsAndCentre)
{
    const DorrelPanControlLaw pan;
    // Each unit of L or R moves 50 stored steps from 5000, so 50L is 5000 - 2500 = 2500. A bare
    // number is a position, with 0.25 giving 2500. Results beyond the ends are clamped: 150L would
    // be -2500 and becomes 0, and 100R would be 10000 and becomes 9999.
    const struct {
        const char* text;
        int32_t value;
    } table[] = {
        {"Left", 0},
        {"L", 0},
        {"l", 0},
        {"Right", 9999},
        {"R", 9999},
        {"r", 9999},
        {"50L", 2500},
        {"50R", 7500},
        {"100R", 9999},
        {"150L", 0},
        {"C", 5000},
        {"c", 5000},
        {"0.25", 2500},
        {"-1", 0},
        {"7", 9999},
        {"", 0},
        // A side letter without a number counts as 0 to that side: the centre.
        {"Centre", 5000},
    };
    for (const auto& c : table)
        EXPECT_EQ(c.value, pan.fromString(c.text)) << c.text;
}

// What the pan text does not read back: 2500 prints as 49L, which reads 2550.
TEST(DorrelPanControlLaw, PrintedTextDoesNotAlwaysReadBack)
{
    const DorrelPanControlLaw pan;
    // Printing drops the fraction of 49.995, and reading 49L then gives 5000 - 49 * 50 = 2550, so
    // 50 steps are lost.
    const PyxString printed = pan.toString(2500, 0, 9999, false, false, lawFormat());
    EXPECT_EQ("49L", printed);
    EXPECT_EQ(2550, pan.fromString(printed));
    // The centre is printed as a word and not as a rounded number, so it survives the round trip.
    EXPECT_EQ(5000, pan.fromString(pan.toString(5000, 0, 9999, false, false, lawFormat())));
}

} // namespace
} // namespace OV2

namespace OV2 {
namespace {

TEST(DorrelPanControlLaw, ReadsSideLettersAndNumbersOnly)
{
    // fromString gives a number even for text it cannot use, so a caller needs readsText to tell
    // such a fallback from a real value.
    const DorrelPanControlLaw pan;
    for (const char* text : {"49L", "R", "Centre", "0.25"})
        EXPECT_TRUE(pan.readsText(text)) << text;
    for (const char* text : {"", "xyz", "?"})
        EXPECT_FALSE(pan.readsText(text)) << text;
    const DorrelUnsignedControlLaw& word = laws().unsignedWord;
    EXPECT_TRUE(word.readsText("4294967295"));
    // For this text and for -1, fromString returns 0, the same as for a valid zero.
    EXPECT_FALSE(word.readsText("4294967296"));
    EXPECT_FALSE(word.readsText("-1"));
    // A minus sign alone does not make the text unreadable; what counts is whether the number fits
    // the unsigned range, and -0 is 0.
    EXPECT_TRUE(word.readsText("-0"));
    EXPECT_EQ(0, word.fromString("-0"));
}

} // namespace
} // namespace OV2
