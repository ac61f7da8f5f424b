/*
 * Checks the stepping, snapping and text conversion of the vell laws directly on law objects,
 * without the factory. One shared constant set of laws feeds the stepping, delay and long-time
 * tests; stepped() gives the raw result of a bump, before any range check. The validator tests use
 * the same grids from the other side, snapping set values and then comparing them with the points
 * that stepping reaches. Most tests are tables of literal cases run by one loop, so a new case
 * usually needs only a new row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "laws/StandardFormatters.h"
#include "laws/vellDelayControlLaw.h"
#include "laws/vellGrids.h"
#include "laws/vellLongTimeControlLaw.h"
#include "laws/vellStepControlLaws.h"
#include "laws/vellValidators.h"

namespace OV2 {
namespace {

using VellLaw = ControlLaw<float>;

// One instance of each stepping class over the range the registration gives it.
struct VellLaws {
    // Arguments are the units formatter, then the minimum and the maximum in the law's raw value.
    // Tests read the range back with getMin() and getMax(), so a changed bound here also moves the
    // span of the huge-count tests.
    vellControlLaw<float> linear{dBFormatter(), -200.0f, 200.0f};
    vellLogControlLaw<float> frequency{hzFormatter(), 20.0f, 22000.0f};
    vellQControlLaw<float> q{noUnits(), 0.1f, 16.0f};
    vellSlopeControlLaw<float> slope{noUnits(), 3.0f, 15.0f};
    // The two out values are for the minimum and the maximum. The ratio has none at the low end,
    // and at the high end the value 100 stands for the text "Inf:1".
    vellRatioControlLaw ratio{ratioFormatter(), 1.0f, 100.0f, OutValue<float>(), OutValue<float>(100.0f, "Inf:1")};
    // The delay and long-time laws take no arguments: their classes set their own range, units and
    // scale. A raw delay value counts steps of 0.00001 s, so the maximum of 10000 is 100 ms.
    vellDelayControlLaw delay;
    vellLongTimeControlLaw longTime;
};

const VellLaws& vellLaws()
{
    // Built on first use and then shared by the tests. It is handed out as const, so no test can
    // leave a changed law behind for the next one.
    static const VellLaws instance;
    return instance;
}

// The value comes in by copy, is changed in place by step() through its last argument, and is
// returned. The two false arguments switch the out values off. No range check or validation
// follows, so the result may lie outside the law's range.
float stepped(const VellLaw& law, float value, int steps)
{
    law.step(steps, law.getMin(), law.getMax(), false, false, value);
    return value;
}

// The rows sit mostly where the step size changes, since a step must use the size of the side it
// moves into. For the frequency, 99.9 goes up by 0.1 to 100 and then by 1 to 101, while 100 goes
// down by 0.1 to 99.9. The long-time law differs from the others: a count of 10 from 10 gives 11,
// not 20, because only the sign of the count matters.
TEST(vellControlLaws, StepsLandOnTheGridOfTheirSize)
{
    const VellLaws& l = vellLaws();
    const struct {
        const char* name;
        const VellLaw* law;
        float from;
        int steps;
        float to;
    } cases[] = {
        {"linear lands on 0.1", &l.linear, 1.03f, 1, 1.1f},
        {"linear down through 0", &l.linear, 0.1f, -3, -0.2f},
        {"linear no step", &l.linear, 1.03f, 0, 1.03f},
        {"frequency up to 100", &l.frequency, 99.9f, 1, 100.0f},
        {"frequency up past 100", &l.frequency, 99.9f, 2, 101.0f},
        {"frequency down from 100", &l.frequency, 100.0f, -1, 99.9f},
        {"frequency up to 10000", &l.frequency, 9990.0f, 1, 10000.0f},
        {"frequency up past 10000", &l.frequency, 9990.0f, 2, 10100.0f},
        {"frequency down from 10000", &l.frequency, 10000.0f, -1, 9990.0f},
        {"q up to 0.2", &l.q, 0.198f, 1, 0.2f},
        {"q up past 0.2", &l.q, 0.198f, 2, 0.204f},
        {"q down from 0.2", &l.q, 0.2f, -1, 0.198f},
        {"q up to 10", &l.q, 9.92f, 1, 10.0f},
        {"q up past 10", &l.q, 9.92f, 2, 10.2f},
        {"q down from 10", &l.q, 10.0f, -1, 9.92f},
        {"slope one step", &l.slope, 3.0f, 1, 3.15f},
        {"slope two steps", &l.slope, 3.0f, 2, 3.3f},
        {"slope three steps", &l.slope, 3.0f, 3, 3.45f},
        {"slope past 4.2", &l.slope, 4.05f, 2, 4.4f},
        {"slope down from 10.5", &l.slope, 10.5f, -1, 10.2f},
        {"ratio up to 2", &l.ratio, 1.9f, 1, 2.0f},
        {"ratio up past 2", &l.ratio, 1.9f, 2, 2.2f},
        {"ratio down from 4", &l.ratio, 4.0f, -1, 3.8f},
        {"ratio up from 15", &l.ratio, 15.0f, 1, 20.0f},
        {"ratio up from 40 is infinite", &l.ratio, 40.0f, 1, 100.0f},
        {"ratio up from above 40", &l.ratio, 55.0f, 1, 100.0f},
        {"ratio down from infinite", &l.ratio, 100.0f, -1, 40.0f},
        {"ratio down from 40", &l.ratio, 40.0f, -1, 35.0f},
        {"ratio down from infinite twice", &l.ratio, 100.0f, -2, 35.0f},
        {"delay one sample", &l.delay, 0.0f, 1, 2.0833333f},
        {"delay two samples", &l.delay, 0.0f, 2, 4.1666665f},
        {"delay back", &l.delay, 4.1666665f, -1, 2.0833333f},
        {"long time up to a minute", &l.longTime, 59.0f, 1, 60.0f},
        {"long time up from a minute", &l.longTime, 60.0f, 1, 65.0f},
        {"long time down from a minute", &l.longTime, 60.0f, -1, 59.0f},
        {"long time up from five minutes", &l.longTime, 300.0f, 1, 360.0f},
        {"long time down from five minutes", &l.longTime, 300.0f, -1, 295.0f},
        {"long time makes one step only", &l.longTime, 10.0f, 10, 11.0f},
        {"long time makes one step down only", &l.longTime, 10.0f, -10, 9.0f},
        {"long time no step", &l.longTime, 10.5f, 0, 10.5f},
    };
    // EXPECT_FLOAT_EQ accepts a difference of up to 4 units in the last place, which the float
    // arithmetic of repeated steps needs. The row name is the only thing that tells a failing case
    // apart.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.to, stepped(*c.law, c.from, c.steps)) << c.name;
}

// Stepping computes in float: a step up from 4.05 stores the float next
// above 4.2, not 4.2 itself.
TEST(vellControlLaws, SlopeStepsComputeInFloat)
{
    // An exact comparison on purpose: EXPECT_FLOAT_EQ would accept both 4.2f and its neighbour and
    // so could not tell them apart.
    EXPECT_EQ(std::nextafter(4.2f, 5.0f), stepped(vellLaws().slope, 4.05f, 1));
}

// Holding the value to its range is the caller's work, done by rangeCheckValue() after the step.
TEST(vellControlLaws, StepsIgnoreTheRange)
{
    EXPECT_FLOAT_EQ(200.1f, stepped(vellLaws().linear, 200.0f, 1));
    // Ten steps of 0.1 down from 1.0 arrive at 0, below the ratio's minimum of 1.
    EXPECT_FLOAT_EQ(0.0f, stepped(vellLaws().ratio, 1.0f, -10));
}

// A count near the limits of int must not be worked through one step at a time when further steps
// no longer change the value.
TEST(vellControlLaws, HugeStepCountsStopOnceTheValueRests)
{
    // The ratio has no point above 100, so the value stays there for the rest of the count.
    EXPECT_EQ(100.0f, stepped(vellLaws().ratio, 1.0f, std::numeric_limits<int>::max()));
    // Beyond the float range a step gives an infinity, never a smaller number.
    EXPECT_EQ(std::numeric_limits<float>::infinity(),
              stepped(vellLaws().linear, std::numeric_limits<float>::max(), std::numeric_limits<int>::max()));
    // The lowest int has no positive counterpart in int, so this also covers taking the size of a
    // negative count. NaN must come back as NaN, and the call must return in reasonable time
    // although vellStepLimit() gives no useful bound for NaN.
    EXPECT_TRUE(
        std::isnan(stepped(vellLaws().q, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<int>::min())));
}

// A huge step count ends a bounded number of steps past the range end: what
// the caller's range check makes of the value is the same as after every
// step, and the raw value shows how many steps were made.
TEST(vellControlLaws, HugeStepCountsEndJustPastTheCallersRange)
{
    const VellLaws& l = vellLaws();
    // These two laws have the ranges of the registered crossover and fenrix frequencies. The
    // second starts at 0, where a logarithmic law has no logarithm to work with, yet stepping from
    // there must still be bounded.
    const vellLogControlLaw<float> crossover{hzFormatter(), 15.9f, 20100.0f};
    const vellLogControlLaw<float> fenrix{hzFormatter(), 0.0f, 20000.0f};
    const struct {
        const char* name;
        const VellLaw* law;
    } cases[] = {
        {"delay", &l.delay},
        {"ratio", &l.ratio},
        {"crossover frequency", &crossover},
        {"linear gain", &l.linear},
        {"filter Q", &l.q},
        {"filter slope", &l.slope},
        {"peq frequency", &l.frequency},
        {"fenrix frequency", &fenrix},
    };
    for (const auto& c : cases) {
        const float min = c.law->getMin();
        const float max = c.law->getMax();
        const float width = max - min;
        // Starting at the far end makes the steps cross the whole range. The bound must therefore
        // be large enough to reach the other end, which the next check asks for, and small enough
        // to stop soon after it.
        float up = stepped(*c.law, min, std::numeric_limits<int>::max());
        EXPECT_GE(up, max) << c.name;
        // Unbounded, the count runs on until float rounding stops the value,
        // millions of steps past the range; bounded, it ends within a few
        // widths of the range.
        EXPECT_LE(up, max + 20 * width) << c.name << ": too many steps up";
        // Overwrites the value with the range-checked one, so the checks on the raw value have to
        // come first.
        c.law->rangeCheckValue(min, max, false, false, up);
        EXPECT_EQ(max, up) << c.name;

        // The same in the other direction, from the maximum with the most negative count.
        float down = stepped(*c.law, max, std::numeric_limits<int>::min());
        EXPECT_LE(down, min) << c.name;
        EXPECT_GE(down, min - 20 * width) << c.name << ": too many steps down";
        c.law->rangeCheckValue(min, max, false, false, down);
        EXPECT_EQ(min, down) << c.name;
    }

    // On the uniform linear law the value counts the steps exactly.
    const float top = stepped(l.linear, -200.0f, std::numeric_limits<int>::max());
    // Dividing the distance by the step of 0.1 gives the number of steps; rounding removes the
    // float error of the value. Crossing from -200 to 200 takes 400 / 0.1 = 4000 steps, so fewer
    // would leave the value short of the maximum.
    const double steps = std::round((double(top) + 200.0) / 0.1);
    EXPECT_GE(steps, 4000.0);
    EXPECT_LE(steps, double(vellStepLimit(-200.0f, -200.0f, 200.0f, 0.1)));
}

// Tests the two helpers on their own: vellStepBy() caps the count and runs the loop, and
// vellStepLimit() works out the cap from the value, the range and the smallest step.
TEST(vellGrids, StepLimitCoversTheRangeAndBoundsTheLoop)
{
    // A step that always moves by one: the count is the number of steps made.
    int calls = 0;
    // Receives the current value and a direction of 1 or -1, and returns the next value. The
    // counter is captured by reference, so it shows how often the loop really called the step.
    const auto countingStep = [&calls](float v, int direction) {
        ++calls;
        return v + static_cast<float>(direction);
    };
    float value = 0.0f;
    // The count is capped at the limit of 5. The return value is the number of steps made, and the
    // value is updated in place from 0 to 5.
    EXPECT_EQ(5, vellStepBy(std::numeric_limits<int>::max(), 5, value, countingStep));
    EXPECT_EQ(5, calls);
    EXPECT_EQ(5.0f, value);
    // Continues from the 5 left by the call above. The sign gives only the direction, so -3
    // returns 3 and brings the value to 2.
    EXPECT_EQ(3, vellStepBy(-3, 5, value, countingStep)) << "a smaller count stays as asked";
    EXPECT_EQ(2.0f, value);

    // Enough steps of the smallest size to cross the range, and not many more.
    const int64_t frequency = vellGrid::frequency().stepLimit(20.0f, 20.0f, 22000.0f);
    // The four terms are the steps in each part of the range: 20 to 100 by 0.1, 100 to 1000 by 1,
    // 1000 to 10000 by 10, and 10000 to 22000 by 100. Together they are 2720, the least that can
    // cross the range.
    EXPECT_GE(frequency, 800 + 900 + 900 + 120);
    // The upper bound is 2 * 2724 + 2 = 5450. Taking the smallest step of 0.1 over the whole range
    // would give about 219800 and fail here, so the limit has to be worked out for each part of
    // the grid.
    EXPECT_LE(frequency, 2 * (800 + 900 + 900 + 120 + 4) + 2);
    // The limit does not depend on which end the value starts from.
    EXPECT_EQ(vellStepLimit(0.0f, 0.0f, 10.0f, 1.0), vellStepLimit(10.0f, 0.0f, 10.0f, 1.0));
    EXPECT_GT(vellStepLimit(-30.0f, 0.0f, 10.0f, 1.0), vellStepLimit(0.0f, 0.0f, 10.0f, 1.0))
        << "the span takes in a value outside the range";
    // No distance can be worked out from NaN, so the limit is the largest count.
    EXPECT_EQ(INT64_MAX, vellStepLimit(std::numeric_limits<float>::quiet_NaN(), 0.0f, 10.0f, 1.0));
    // The quotient is about 3.4e68, far beyond 64 bits. It has to be held at the largest count
    // before it becomes an integer, as converting such a double is undefined in C++.
    EXPECT_EQ(INT64_MAX, vellStepLimit(0.0f, 0.0f, std::numeric_limits<float>::max(), 1e-30));
}

// Each validator changes the value in place and returns whether it changed it. Snapping goes to
// the nearest grid point, with a tie going up: a ratio of 70 lies midway between 40 and 100 and
// becomes 100. A gap leaves its two edges alone, so 0 and 16 stay while 10 is moved.
TEST(vellValidators, SnapToGridsAndPushOutOfGaps)
{
    // A range almost as wide as float keeps the law's own limits out of the results, so a row
    // shows the work of the validator alone.
    const ControlLaw<float> plain(noUnits(), -3.4e38f, 3.4e38f);
    const vellDelayControlLaw& delay = vellLaws().delay;
    const SnapvellFrequencyUnits<float> frequency;
    const SnapvellRatioUnits<float> ratio;
    const SnapvellQUnits<float> q;
    const SnapvellSlopeUnits<float> slope;
    const SnapvellFloatTypeUnits<float> whole;
    const SnapUnits<float> tenths(0.1);
    // The grid is given in the law's displayed unit, here seconds, and not in raw values. That is
    // why its rows use the delay law: one sample is 1/48000 s, which is 2.0833 raw steps, and a
    // raw 3.0 is 1.44 samples and snaps to one.
    const SnapUnits<float> sample(1.0 / 48000.0);
    const IllegalRange<float> lowGap(0.0f, 16.0f, IllegalRange<float>::ToLow);
    const IllegalRange<float> highGap(20000.0f, 3.4e38f, IllegalRange<float>::ToHigh);
    const IllegalRange<float> nearer(0.0f, 10.0f, IllegalRange<float>::ToNearer);
    // 3 is none of the modes used above; with it the validator must report no change, even inside
    // the gap.
    const IllegalRange<float> unknownMode(0.0f, 10.0f, 3);
    const struct {
        const char* name;
        const ControlLaw<float>::Validator* validator;
        const VellLaw* law;
        float value;
        float result;
        bool changed;
    } cases[] = {
        {"frequency below 100", &frequency, &plain, 12.34f, 12.3f, true},
        {"frequency below 1000", &frequency, &plain, 123.4f, 123.0f, true},
        {"frequency below 10000", &frequency, &plain, 1234.0f, 1230.0f, true},
        {"frequency from 10000", &frequency, &plain, 12345.0f, 12300.0f, true},
        {"frequency on the grid", &frequency, &plain, 1230.0f, 1230.0f, false},
        {"ratio below 2", &ratio, &plain, 1.26f, 1.3f, true},
        {"ratio below 2 down", &ratio, &plain, 1.24f, 1.2f, true},
        {"ratio below 4", &ratio, &plain, 2.95f, 3.0f, true},
        {"ratio below 40", &ratio, &plain, 37.0f, 35.0f, true},
        {"ratio from 40", &ratio, &plain, 50.0f, 40.0f, true},
        {"ratio at 70", &ratio, &plain, 70.0f, 100.0f, true},
        {"ratio infinite", &ratio, &plain, 100.0f, 100.0f, false},
        {"q below 0.2", &q, &plain, 0.199f, 0.2f, true},
        {"q below 0.2 down", &q, &plain, 0.1989f, 0.198f, true},
        {"q below 10", &q, &plain, 5.05f, 5.04f, true},
        {"slope below 6", &slope, &plain, 4.25f, 4.2f, true},
        {"slope from 10.5", &slope, &plain, 11.2f, 11.0f, true},
        {"whole units down", &whole, &plain, 1.4f, 1.0f, true},
        {"whole units half up", &whole, &plain, 1.5f, 2.0f, true},
        {"fixed grid", &tenths, &plain, 2.54f, 2.5f, true},
        {"one sample of delay", &sample, &delay, 3.0f, 2.0833333f, true},
        {"two samples of delay", &sample, &delay, 4.0f, 4.1666665f, true},
        {"gap to low", &lowGap, &plain, 10.0f, 0.0f, true},
        {"gap edge low", &lowGap, &plain, 0.0f, 0.0f, false},
        {"gap edge high", &lowGap, &plain, 16.0f, 16.0f, false},
        {"outside the gap", &lowGap, &plain, 17.0f, 17.0f, false},
        {"gap to high", &highGap, &plain, 20050.0f, 3.4e38f, true},
        {"gap to the nearer low end", &nearer, &plain, 4.0f, 0.0f, true},
        {"gap tie goes high", &nearer, &plain, 5.0f, 10.0f, true},
        {"gap to the nearer high end", &nearer, &plain, 6.0f, 10.0f, true},
        {"unknown mode leaves the value", &unknownMode, &plain, 5.0f, 5.0f, false},
    };
    for (const auto& c : cases) {
        // The row is constant and validate() writes to its last argument, so each case works on a
        // copy.
        float value = c.value;
        EXPECT_EQ(c.changed, c.validator->validate(*c.law, c.law->getMin(), c.law->getMax(), false, false, value))
            << c.name;
        EXPECT_FLOAT_EQ(c.result, value) << c.name;
    }
}

// A value set from outside lands on the points that stepping reaches (up to
// the last bit: stepping computes in float, snapping in double), and a
// snapped value stays where it is when it is set again.
TEST(vellValidators, SnappedValuesAreStepPointsAndStayPut)
{
    // Stepping does not stop at the range end, so the values are validated against this wide range
    // and not the stepper's own.
    const ControlLaw<float> plain(noUnits(), -3.4e38f, 3.4e38f);
    const SnapvellQUnits<float> q;
    const SnapvellSlopeUnits<float> slope;
    const SnapvellFrequencyUnits<float> frequency;
    const SnapvellRatioUnits<float> ratio;
    const struct {
        const ControlLaw<float>::Validator* validator;
        const VellLaw* stepper;
        float start;
    } cases[] = {
        {&q, &vellLaws().q, 0.1f},
        {&slope, &vellLaws().slope, 3.0f},
        {&frequency, &vellLaws().frequency, 20.0f},
        {&ratio, &vellLaws().ratio, 1.0f},
    };
    for (const auto& c : cases) {
        float value = c.start;
        // The loop follows the grid upwards from the start, one step at a time. For the frequency,
        // 200 steps of 0.1 cover 20 to 40 Hz; the changes of step size at 100 and above are
        // checked by the tables earlier.
        for (int i = 0; i < 200; ++i) {
            c.stepper->step(1, c.stepper->getMin(), c.stepper->getMax(), false, false, value);
            float snapped = value;
            // The returned flag is not checked here, because snapping may still correct the last
            // bit of a stepped value. The second pass below has to return false.
            c.validator->validate(plain, plain.getMin(), plain.getMax(), false, false, snapped);
            EXPECT_FLOAT_EQ(value, snapped);
            float again = snapped;
            EXPECT_FALSE(c.validator->validate(plain, plain.getMin(), plain.getMax(), false, false, again)) << snapped;
            EXPECT_EQ(snapped, again);
        }
    }
}

TEST(vellDelayControlLaw, PrintsTimeFeetAndMetres)
{
    const vellDelayControlLaw& delay = vellLaws().delay;
    // A format unlike the law's own in precision, flags and scale. If the law used any part of it,
    // the text would differ.
    const ControlLawStringFormat exponent(5, StringFormat::FLAG_EXPONENT, UnitsFormatter::Kilo);
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {100.0f, "1ms/1.13ft/0.34m"},
        {10000.0f, "100ms/112.7ft/34.3m"},
        {0.0f, "0ms/0ft/0m"},
        {50.0f, "0.5ms/0.56ft/0.17m"},
    };
    // A raw 100 is 1 ms, 100 * 0.01127 = 1.127 ft and 100 * 0.00343 = 0.343 m, which print as 1.13
    // and 0.34. Trailing zeros are dropped, so 0 prints without decimals.
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, delay.toString(c.value, 0.0f, 10000.0f, false, false, ControlLawStringFormat()));
        // The caller's format plays no part.
        EXPECT_EQ(c.text, delay.toString(c.value, 0.0f, 10000.0f, true, true, exponent));
    }
}

// The unit word chooses the scale: 0.343 m / 0.00343 gives the raw value 100, and 1.13 ft /
// 0.01127 gives 100.266, since the printed feet were rounded. Text without a number and a negative
// time both give 0, but a value above the maximum is returned as it is.
TEST(vellDelayControlLaw, ReadsTimeFeetOrMetres)
{
    const vellDelayControlLaw& delay = vellLaws().delay;
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"5ms", 500.0f},
        {"5 ms", 500.0f},
        {"500us", 50.0f},
        {"0.343 m", 100.0f},
        {"0.343 metre", 100.0f},
        {"1.13 ft", 100.26619f},
        {"1.127FT", 100.0f},
        // A bare number is seconds: 2 s is 200000 steps, above the maximum;
        // the state variable's range check brings it to 10000.
        {"2", 200000.0f},
        {"xyz", 0.0f},
        {"-1ms", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.value, delay.fromString(c.text)) << c.text;
}

// Where the delay text does not read back as one would expect: "m" is a
// metres word before it is a milli prefix, and the printed triple reads as
// its first number in seconds.
TEST(vellDelayControlLaw, TextsThatDoNotReadBackAsTimes)
{
    const vellDelayControlLaw& delay = vellLaws().delay;
    // 5 metres is 5 / 0.00343 = 1457.73 raw steps, where 5 ms is 500. Leaving out the s changes
    // the result without any error.
    EXPECT_NEAR(1457.73f, delay.fromString("5 m"), 0.01f);
    EXPECT_NE(delay.fromString("5 ms"), delay.fromString("5 m"));
    const PyxString printed = delay.toString(100.0f, 0.0f, 10000.0f, false, false, ControlLawStringFormat());
    EXPECT_EQ("1ms/1.13ft/0.34m", printed);
    EXPECT_FLOAT_EQ(100000.0f, delay.fromString(printed));
}

// The feet and metres laws share the raw range of 0 to 10000 with the time law and differ in their
// scale per raw step. The same raw value can therefore go to all three without conversion.
TEST(vellDelayControlLaw, MembersKeepTheirOwnScales)
{
    const vellDelayControlLaw& delay = vellLaws().delay;
    EXPECT_DOUBLE_EQ(0.00001, delay.getLinearScale());
    EXPECT_DOUBLE_EQ(0.01127, delay.getFeetLaw().getLinearScale());
    EXPECT_EQ(343 * 0.00001, delay.getMetresLaw().getLinearScale());
    EXPECT_EQ(10000.0, delay.getMaxUnits());
    EXPECT_EQ(10000.0, delay.getFeetLaw().getMaxUnits());
    EXPECT_EQ(0.0, delay.getMetresLaw().getMinUnits());
}

// The whole seconds are split by 60, so 125 gives 2 and 5. Fractions are cut off and not rounded:
// 59.9 shows 59s, never 60s. Minutes are left out below one minute, and negative values and NaN
// print as zero.
TEST(vellLongTimeControlLaw, PrintsMinutesAndSeconds)
{
    const vellLongTimeControlLaw& law = vellLaws().longTime;
    const ControlLawStringFormat exponent(5, StringFormat::FLAG_EXPONENT, UnitsFormatter::Kilo);
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {125.0f, "2m 5s"},
        {45.0f, "45s"},
        {3600.0f, "60m 0s"},
        {0.0f, "0s"},
        {59.9f, "59s"},
        // Beyond 32 bits of minutes the count is held at its largest.
        {3.4e38f, "4294967295m 15s"},
        {-5.0f, "0s"},
        {std::numeric_limits<float>::quiet_NaN(), "0s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, law.toString(c.value, 0.0f, 3.4e38f, false, false, ControlLawStringFormat()));
        // Neither the format, the narrower range nor the out flags may change the text.
        EXPECT_EQ(c.text, law.toString(c.value, 10.0f, 20.0f, true, true, exponent));
    }
}

// The printed form "2m 5s" reads as 2 with the milli word "m": 0.002 s.
TEST(vellLongTimeControlLaw, PrintedFormDoesNotReadBack)
{
    const vellLongTimeControlLaw& law = vellLaws().longTime;
    const PyxString printed = law.toString(125.0f, 0.0f, 3.4e38f, false, false, ControlLawStringFormat());
    EXPECT_EQ("2m 5s", printed);
    EXPECT_FLOAT_EQ(0.002f, law.fromString(printed));
    EXPECT_FLOAT_EQ(125.0f, law.fromString("125"));
    EXPECT_FLOAT_EQ(45.0f, law.fromString(law.toString(45.0f, 0.0f, 3.4e38f, false, false, ControlLawStringFormat())));
}

// The law snaps in its own validateValue(), with no validator attached. The grid is 1 s up to a
// minute, 5 s up to five minutes and 60 s beyond, and ties go up: 62.5 becomes 65 and 330 becomes
// 360.
TEST(vellLongTimeControlLaw, ValidationPutsTheValueOnItsGrid)
{
    const vellLongTimeControlLaw& law = vellLaws().longTime;
    const struct {
        float value;
        float result;
        bool changed;
    } cases[] = {
        {59.4f, 59.0f, true},  {59.5f, 60.0f, true},   {61.0f, 60.0f, true},   {62.5f, 65.0f, true},
        {65.0f, 65.0f, false}, {329.0f, 300.0f, true}, {330.0f, 360.0f, true}, {0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        float value = c.value;
        EXPECT_EQ(c.changed, law.validateValue(0.0f, 3.4e38f, false, false, value)) << c.value;
        EXPECT_FLOAT_EQ(c.result, value) << c.value;
    }
}

TEST(vellLongTimeControlLaw, OwnFormatHasOneDecimal)
{
    EXPECT_EQ(1, vellLaws().longTime.getFormat().getPrecision());
    EXPECT_EQ(3.4e38f, vellLaws().longTime.getMax());
}

} // namespace
} // namespace OV2
