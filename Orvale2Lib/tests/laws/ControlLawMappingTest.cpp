/*
 * Exercises the conversions of a typed law: values to units and back, units to normalised
 * positions and back, range checks, validation and stepping. Units are the common currency:
 * positions and steps are computed in units and turned back into values by fromUnits, which rounds
 * and clamps. The generic algorithms go through virtual toUnits, fromUnits and rangeCheckValue,
 * and small derived laws here observe or replace those calls. Numeric types, 64-bit integers and
 * text follow different rules, so most groups of tests cover more than one type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "laws/ControlLaw.h"
#include "laws/StandardFormatters.h"
#include "values/ValueHelpers.h"

namespace OV2 {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using LongLaw = ControlLaw<int32_t>;

TEST(ControlLawUnits, FromUnitsRoundsHalvesAwayAndClampsToTheRange)
{
    // The rows pair exact halves with near misses: 2.5 gives 3 and -2.5 gives -3, while 2.4999
    // gives 2. Units beyond an end, such as 10.2 or -11, stop at that end.
    const LongLaw law(noUnits(), -10, 10);
    const struct {
        double units;
        int32_t expected;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {10.0, 10}, {10.2, 10}, {-11.0, -10}, {-10.0, -10}, {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, law.fromUnits(c.units)) << c.units;
}

TEST(ControlLawUnits, EachTypeConvertsUnitsItsOwnWay)
{
    // Error codes drop the fraction, so 2.9 gives 2, whereas the integer types round 2.5 to 3.
    // Floating types, units and percent keep the fraction.
    EXPECT_EQ(2u, ControlLaw<PyxError>(noUnits(), PyxError(0), PyxError(100)).fromUnits(2.9).code);
    EXPECT_EQ(3u, ControlLaw<uint8_t>(noUnits(), 0, 255).fromUnits(2.5));
    EXPECT_EQ(-3, ControlLaw<int8_t>(noUnits(), -128, 127).fromUnits(-2.5));
    EXPECT_EQ(2.25f, ControlLaw<float>(noUnits(), -10.0f, 10.0f).fromUnits(2.25));
    EXPECT_EQ(0.1, ControlLaw<double>(noUnits(), -1.0, 1.0).fromUnits(0.1));
    EXPECT_EQ(7.5, ControlLaw<PyxUnits>(noUnits(), PyxUnits(0), PyxUnits(10)).fromUnits(7.5).value);
    EXPECT_EQ(-7.5, ControlLaw<PyxPercent>(noUnits(), PyxPercent(-10), PyxPercent(10)).fromUnits(-7.5).value);
    EXPECT_EQ(-3, ControlLaw<int64_t>(noUnits(), -10, 10).fromUnits(-2.5));
    EXPECT_EQ(3u, ControlLaw<uint64_t>(noUnits(), 0, 10).fromUnits(2.5));
}

// A derived law may shrink its scale after the units limits were fixed, so
// fromUnits can meet quotients far outside the type: they saturate.
TEST(ControlLawUnits, OutOfRangeQuotientsSaturateInsteadOfWrapping)
{
    LongLaw scalar(noUnits(), INT32_MIN, INT32_MAX);
    // The units limits stay at the full int32 range, so clamping lets 2147483647 through. Divided
    // by 0.0001 it is about 2.1e13, which no int32 can hold and which a plain cast would not
    // convert in a defined way.
    scalar.setLinearMappingMC(0.0001, 0.0);
    EXPECT_EQ(INT32_MAX, scalar.fromUnits(2147483647.0));
    EXPECT_EQ(INT32_MIN, scalar.fromUnits(-2147483648.0));
    EXPECT_EQ(10000, scalar.fromUnits(1.0));

    ControlLaw<int8_t> small(noUnits(), -128, 127);
    // 127 / 0.01 is 12700, far above what int8 holds, so the result stops at 127.
    small.setLinearMappingMC(0.01, 0.0);
    EXPECT_EQ(127, small.fromUnits(127.0));
    EXPECT_EQ(-128, small.fromUnits(-128.0));

    ControlLaw<uint16_t> unsignedLaw(noUnits(), 0, 65535);
    // The offset is taken off before dividing: (0 - 10) / 0.001 is -10000, which an unsigned type
    // must turn into 0, not a wrapped large number.
    unsignedLaw.setLinearMappingMC(0.001, 10.0);
    EXPECT_EQ(0, unsignedLaw.fromUnits(0.0));
    EXPECT_EQ(65535, unsignedLaw.fromUnits(65535.0));

    ControlLaw<PyxError> error(noUnits(), PyxError(0), PyxError(UINT32_MAX));
    error.setLinearMappingMC(1e-6, 0.0);
    EXPECT_EQ(UINT32_MAX, error.fromUnits(4294967295.0).code);

    ControlLaw<uint64_t> wide(noUnits(), 0, UINT64_MAX);
    wide.setLinearMappingMC(1e-6, 0.0);
    // 1.8e19 itself still fits in 64 bits; only the division by 1e-6 takes it out of range.
    EXPECT_EQ(UINT64_MAX, wide.fromUnits(1.8e19));

    LongLaw zeroScale(noUnits(), -5, 5);
    zeroScale.setLinearMappingMC(0.0, 0.0);
    EXPECT_EQ(-5, zeroScale.fromUnits(0.0)); // 0/0 is no number
    // 1/0 is infinite and saturates at the limit of the type, not at this law's maximum of 5.
    EXPECT_EQ(INT32_MAX, zeroScale.fromUnits(1.0));
}

TEST(ControlLawUnits, UnitsThatAreNoNumberGiveTheMinimum)
{
    // NaN passes through ordinary clamping comparisons, so it needs its own result, which is the
    // law's minimum.
    EXPECT_EQ(-10, LongLaw(noUnits(), -10, 10).fromUnits(NaN));
    EXPECT_EQ(-1.0f, ControlLaw<float>(noUnits(), -1.0f, 1.0f).fromUnits(NaN));
    EXPECT_EQ(0.5, ControlLaw<PyxUnits>(noUnits(), PyxUnits(0.5), PyxUnits(1)).fromUnits(NaN).value);
}

TEST(ControlLawUnits, TaggedValuesOfAnotherTypeHaveNoUnits)
{
    LongLaw law(noUnits(), 0, 100);
    law.setLinearMappingMC(2.0, 1.0);
    // A mismatched tag gives plain 0.0, without even the offset of 1. An int16 is not widened to
    // int32 either. A matching 3 gives 3 * 2 + 1 = 7, and (7 - 1) / 2 leads back to 3.
    EXPECT_EQ(0.0, law.toUnits(PyxValue(1.5f)));
    EXPECT_EQ(0.0, law.toUnits(PyxValue(int16_t(3))));
    EXPECT_EQ(7.0, law.toUnits(PyxValue(int32_t(3))));
    EXPECT_EQ(PyxValue(int32_t(3)), law.getPyxValueFromUnits(7.0));
}

TEST(ControlLawUnits, LinearMappingMapsTheEndsButKeepsTheUnitsLimits)
{
    LongLaw law(noUnits(), 0, 100);
    // The scale is the units span over the value span, 100 / 100 = 1, and the offset is whatever
    // takes the minimum 0 to -50.
    law.setLinearMapping(-50.0, 50.0);
    EXPECT_EQ(1.0, law.getLinearScale());
    EXPECT_EQ(-50.0, law.getLinearOffset());
    EXPECT_EQ(-50.0, law.toUnits(0));
    EXPECT_EQ(50.0, law.toUnits(100));
    EXPECT_EQ(0.0, law.getMinUnits());
    EXPECT_EQ(100.0, law.getMaxUnits());

    LongLaw other(noUnits(), 10, 20);
    // Here the scale is 1 / 10 = 0.1, so the offset must be -1 for value 10 to land on 0 units.
    other.setLinearMapping(0.0, 1.0);
    EXPECT_DOUBLE_EQ(0.1, other.getLinearScale());
    EXPECT_DOUBLE_EQ(0.0, other.toUnits(10));
    EXPECT_DOUBLE_EQ(1.0, other.toUnits(20));

    LongLaw flat(noUnits(), 5, 5);
    // With equal ends the value span is zero and there is nothing to divide by, so the call leaves
    // the identity mapping in place.
    flat.setLinearMapping(-50.0, 50.0);
    EXPECT_EQ(1.0, flat.getLinearScale());
    EXPECT_EQ(0.0, flat.getLinearOffset());

    // Two different texts are both 0 as numbers: no span, identity kept.
    ControlLaw<PyxString> text(noUnits(), PyxString("a"), PyxString("z"));
    text.setLinearMapping(-1.0, 1.0);
    EXPECT_EQ(1.0, text.getLinearScale());
    EXPECT_EQ(0.0, text.getLinearOffset());
}

// min and max are the caller's limits, which the law narrows to its own range before computing the
// position.
struct NormCase {
    int32_t value;
    int32_t min;
    int32_t max;
    double expected;
};

TEST(ControlLawNormalized, PositionIsLinearInUnitsBetweenTheNarrowedEnds)
{
    const LongLaw law(noUnits(), 0, 100, OutValue<int32_t>(-1, "Off"), OutValue<int32_t>(200, "Max"));
    // Without narrowing, 25 in -50..100 would give 75 / 150 = 0.5 instead of 0.25. A value above
    // the narrowed end is left as it is: 75 / 50 = 1.5. Out values are recognised before the span
    // is looked at, so 200 gives 1.0 even when the caller's ends are equal.
    const NormCase cases[] = {
        {25, 0, 100, 0.25},   {75, 0, 50, 1.5}, // not clamped
        {25, -50, 100, 0.25},                   // caller minimum raised to the law's
        {50, 0, 200, 0.5},                      // caller maximum lowered to the law's
        {30, 5, 5, 0.0},                        // zero span
        {-1, 5, 5, 0.0},                        // the minimum out value
        {200, 5, 5, 1.0},                       // the maximum out value
        {-1, 0, 100, 0.0},    {200, 0, 100, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, law.toNormalized(c.value, c.min, c.max))
            << c.value << " in " << c.min << ".." << c.max;
}

struct FromNormCase {
    double position;
    int32_t min;
    int32_t max;
    int32_t expected;
};

TEST(ControlLawNormalized, PositionsMapBackThroughUnits)
{
    const LongLaw withOuts(noUnits(), 0, 100, OutValue<int32_t>(-1, "Off"), OutValue<int32_t>(200, "Max"));
    const LongLaw plain(noUnits(), 0, 100);
    // Positions at or beyond an end give the out value, even with equal caller limits, and NaN
    // counts as the lower end. 0.9999 is still inside: 99.99 units round to 100, not to the out
    // value 200.
    const FromNormCase outCases[] = {
        {0.0, 0, 100, -1}, {-0.3, 0, 100, -1}, {1.0, 0, 100, 200}, {7.0, 0, 100, 200}, {0.9999, 0, 100, 100},
        {0.5, 0, 100, 50}, {0.5, 5, 5, 5},     {0.0, 5, 5, -1},    {NaN, 0, 100, -1},
    };
    // The last argument is a fallback for types without positions. No row expects 33, so returning
    // it for an int32 law would fail.
    for (const auto& c : outCases)
        EXPECT_EQ(c.expected, withOuts.fromNormalized(c.position, c.min, c.max, 33)) << c.position;

    // Without out values the ends give the narrowed caller limits. In -50..100 the minimum is
    // first raised to 0, so 0.25 gives 25.
    const FromNormCase plainCases[] = {
        {0.0, 0, 100, 0},     {-0.3, 10, 100, 10}, {1.0, 0, 50, 50},
        {0.25, -50, 100, 25}, {0.5, 5, 5, 5},      {NaN, 20, 40, 20},
    };
    for (const auto& c : plainCases)
        EXPECT_EQ(c.expected, plain.fromNormalized(c.position, c.min, c.max, 33)) << c.position;
}

TEST(ControlLawNormalized, TypesThatAreNoNumbersHaveNoPosition)
{
    // 64-bit integers convert to and from units but take no part in positions: toNormalized gives
    // 0.0 and fromNormalized hands back the caller's fallback.
    const ControlLaw<int64_t> wide(noUnits(), 0, 100);
    EXPECT_EQ(0.0, wide.toNormalized(50, 0, 100));
    EXPECT_EQ(42, wide.fromNormalized(0.5, 0, 100, 42));
    const ControlLaw<PyxString> text(noUnits(), PyxString(), PyxString());
    EXPECT_EQ(0.0, text.toNormalized(PyxString("x"), PyxString(), PyxString()));
    EXPECT_EQ("keep", text.fromNormalized(0.5, PyxString(), PyxString(), PyxString("keep")));
}

// One call of rangeCheckValue: value goes in, expected is what it holds afterwards, and changed is
// the returned flag.
struct RangeCase {
    const char* name;
    int32_t min;
    int32_t max;
    bool useMinOut;
    bool useMaxOut;
    int32_t value;
    int32_t expected;
    bool changed;
};

TEST(ControlLawRangeCheck, ClampsOrSubstitutesOutValues)
{
    const LongLaw law(noUnits(), 0, 100, OutValue<int32_t>(-7, "Off"), OutValue<int32_t>(999, "Max"));
    const LongLaw noMaxOut(noUnits(), 0, 100, OutValue<int32_t>(-7, "Off"));
    // A flag replaces the end itself with the out value, so 0 becomes -7. A value that already is
    // the out value stays, although -7 lies below the minimum and would otherwise be clamped. With
    // equal ends and both flags set, the maximum's out value is used.
    const RangeCase cases[] = {
        {"below min", 0, 100, false, false, -5, 0, true},
        {"at min with min out", 0, 100, true, false, 0, -7, true},
        {"at min without flag", 0, 100, false, false, 0, 0, false},
        {"inside", 0, 100, true, true, 50, 50, false},
        {"above max", 0, 100, false, false, 150, 100, true},
        {"at max with max out", 0, 100, false, true, 100, 999, true},
        {"already the min out", 0, 100, true, false, -7, -7, false},
        {"equal ends, no flags, below", 7, 7, false, false, 3, 7, true},
        {"equal ends, no flags, above", 7, 7, false, false, 12, 7, true},
        {"equal ends, max out", 7, 7, false, true, 7, 999, true},
        {"equal ends, max out, above", 7, 7, false, true, 12, 999, true},
        {"equal ends, both outs, max wins", 7, 7, true, true, 7, 999, true},
    };
    for (const auto& c : cases) {
        // A copy is needed because the check writes its result back into the argument.
        int32_t value = c.value;
        EXPECT_EQ(c.changed, law.rangeCheckValue(c.min, c.max, c.useMinOut, c.useMaxOut, value)) << c.name;
        EXPECT_EQ(c.expected, value) << c.name;
    }
    int32_t value = 100;
    // Asking for a maximum out value that the law does not have changes nothing: 100 stays and the
    // call reports no change.
    EXPECT_FALSE(noMaxOut.rangeCheckValue(0, 100, false, true, value));
    EXPECT_EQ(100, value);
}

TEST(ControlLawRangeCheck, NoNumberIsNeverLeftInPlace)
{
    const ControlLaw<float> law(noUnits(), -1.0f, 1.0f, OutValue<float>(-2.0f, "Off"));
    float value = std::numeric_limits<float>::quiet_NaN();
    // NaN is neither below the minimum nor above the maximum, so it takes a separate test to catch
    // it. It is replaced by the lower limit, or by the minimum out value when that is requested.
    EXPECT_TRUE(law.rangeCheckValue(-0.5f, 0.5f, false, false, value));
    EXPECT_EQ(-0.5f, value);
    value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(law.rangeCheckValue(-0.5f, 0.5f, true, false, value));
    EXPECT_EQ(-2.0f, value);
    // A caller limit that is no number falls back to the law's own minimum.
    value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(law.rangeCheckValue(std::numeric_limits<float>::quiet_NaN(), 0.5f, false, false, value));
    EXPECT_EQ(-1.0f, value);

    const ControlLaw<PyxUnits> units(noUnits(), PyxUnits(0), PyxUnits(1));
    // The wrapper type has to look at the number inside it to notice NaN.
    PyxUnits u(NaN);
    EXPECT_TRUE(units.rangeCheckValue(PyxUnits(0), PyxUnits(1), false, false, u));
    EXPECT_EQ(0.0, u.value);
}

TEST(ControlLawRangeCheck, TypesThatAreNoNumbersAreNotChecked)
{
    const ControlLaw<int64_t> wide(noUnits(), 0, 100);
    int64_t v = 500;
    // The range check leaves int64 values alone, yet fromUnits on the same law still clamps to
    // 100, so only the route through units enforces the range.
    EXPECT_FALSE(wide.rangeCheckValue(0, 100, false, false, v));
    EXPECT_EQ(500, v);
    EXPECT_EQ(100, wide.fromUnits(500.0));

    const ControlLaw<PyxString> text(noUnits(), PyxString("a"), PyxString("z"));
    PyxString s("zzz");
    EXPECT_FALSE(text.rangeCheckValue(PyxString("a"), PyxString("z"), true, true, s));
    EXPECT_EQ("zzz", s);
}

// Records the order in which validators and range checks run.
class TracingLaw : public LongLaw {
public:
    TracingLaw() : LongLaw(noUnits(), 0, 100) {}
    // Logs the call and then runs the normal check, so the results stay those of a plain law.
    bool rangeCheckValue(const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                         int32_t& value) const override
    {
        trace.push_back("range");
        return LongLaw::rangeCheckValue(min, max, useMinOut, useMaxOut, value);
    }
    // Mutable because rangeCheckValue is const and validators receive the law as a const
    // reference, yet both have to append here.
    mutable std::vector<std::string> trace;
};

// A validator that forces the value to a fixed target and reports whether that changed it, which
// makes the outcome of each step predictable.
class SetTo : public LongLaw::Validator {
public:
    SetTo(const char* name, int32_t target) : m_name(name), m_target(target) {}
    bool validate(const LongLaw& law, const int32_t&, const int32_t&, bool, bool, int32_t& value) const override
    {
        // The cast is unchecked, so this validator may be attached only to a TracingLaw.
        static_cast<const TracingLaw&>(law).trace.push_back(m_name);
        const bool changed = value != m_target;
        value = m_target;
        return changed;
    }

private:
    const char* m_name;
    int32_t m_target;
};

TEST(ControlLawValidation, NoValidatorsChangeNothing)
{
    const LongLaw law(noUnits(), 0, 100);
    int32_t value = 500;
    // The range check belongs to the validator steps. With no validator it does not run, and 500
    // stays although the range ends at 100.
    EXPECT_FALSE(law.validateValue(0, 100, false, false, value));
    EXPECT_EQ(500, value);
    EXPECT_EQ(nullptr, law.getFirstValidator());
}

TEST(ControlLawValidation, ValidatorsRunInOrderEachFollowedByARangeCheck)
{
    // The result tells whether any step changed something, not whether the value ended up
    // different: 40 goes to 10 and back to 40, and the call still returns true. In the range row
    // the first validator finds 150 already in place, and the clamp to 100 is the first change.
    const struct {
        const char* name;
        int32_t first;
        int32_t second;
        int32_t value;
        int32_t expected;
        bool changed;
    } cases[] = {
        {"nothing changes", 40, 40, 40, 40, false},         {"first validator changes", 30, 30, 40, 30, true},
        {"second validator changes", 40, 30, 40, 30, true}, {"range check changes", 150, 150, 150, 100, true},
        {"second puts it back", 10, 40, 40, 40, true},
    };
    for (const auto& c : cases) {
        TracingLaw law;
        law.addValidator(new SetTo("first", c.first));
        law.addValidator(new SetTo("second", c.second));
        // Adding null must not create a link in the chain; the check for two validators and no
        // third relies on this.
        law.addValidator(nullptr);
        int32_t value = c.value;
        EXPECT_EQ(c.changed, law.validateValue(0, 100, false, false, value)) << c.name;
        EXPECT_EQ(c.expected, value) << c.name;
        EXPECT_EQ((std::vector<std::string>{"first", "range", "second", "range"}), law.trace) << c.name;
        ASSERT_NE(nullptr, law.getFirstValidator());
        ASSERT_NE(nullptr, law.getFirstValidator()->getNext());
        EXPECT_EQ(nullptr, law.getFirstValidator()->getNext()->getNext());
    }
}

TEST(ControlLawStep, OneStepIsOneUnitClampedByTheUnitsLimits)
{
    // 99 + 5 is 104 units and stops at 100. Going down, 3 - 10 is -7 and stops at 0, not at the
    // out value -10, even with both out flags set. From the out value itself, one step up is -9
    // and also gives 0.
    const LongLaw law(noUnits(), 0, 100, OutValue<int32_t>(-10, "Off"));
    const struct {
        int steps;
        int32_t from;
        int32_t to;
    } cases[] = {{5, 99, 100}, {-10, 3, 0}, {1, -10, 0}, {3, 50, 53}, {0, 50, 50}};
    for (const auto& c : cases) {
        int32_t value = c.from;
        law.step(c.steps, 0, 100, true, true, value);
        EXPECT_EQ(c.to, value) << c.from << " + " << c.steps;
    }

    const ControlLaw<float> floatLaw(noUnits(), -10.0f, 10.0f);
    float f = 0.25f;
    // One unit is added to the current value without snapping to whole units, so 0.25 becomes
    // 1.25.
    floatLaw.step(1, -10.0f, 10.0f, false, false, f);
    EXPECT_EQ(1.25f, f);
}

TEST(ControlLawStep, TextLawsJumpToTheirEnds)
{
    const ControlLaw<PyxString> law(noUnits(), PyxString("a"), PyxString("z"));
    // Text has no numeric value, so only the sign of the units counts: negative gives the minimum,
    // positive the maximum and zero an empty text.
    EXPECT_EQ("a", law.fromUnits(-1.0));
    EXPECT_EQ("z", law.fromUnits(1.0));
    EXPECT_EQ("", law.fromUnits(0.0));
    PyxString value("m");
    // The current text counts as 0 units, so the direction of the step alone decides the result. A
    // step of 0 therefore does not keep the text but empties it.
    law.step(1, PyxString(), PyxString(), false, false, value);
    EXPECT_EQ("z", value);
    law.step(-1, PyxString(), PyxString(), false, false, value);
    EXPECT_EQ("a", value);
    law.step(0, PyxString(), PyxString(), false, false, value);
    EXPECT_EQ("", value);
}

// Units that are twice the stored value, through an override only.
class DoublingLaw : public LongLaw {
public:
    DoublingLaw() : LongLaw(hzFormatter(), 0, 1000) {}
    using LongLaw::toUnits;
    // Overriding one overload hides the others of that name, so the using declaration is needed
    // for the call with a tagged value below.
    double toUnits(const int32_t& value) const override { return 2.0 * value; }
    // Halves the units before the base class rounds and clamps, which makes it the inverse of
    // toUnits.
    int32_t fromUnits(double units) const override { return LongLaw::fromUnits(units / 2.0); }
};

TEST(ControlLawOverrides, GenericAlgorithmsCallTheOverrides)
{
    const DoublingLaw law;
    // The limits come from the template's own mapping, not the override.
    EXPECT_EQ(0.0, law.getMinUnits());
    EXPECT_EQ(1000.0, law.getMaxUnits());
    EXPECT_EQ(1000.0, law.toUnits(PyxValue(int32_t(500))));
    // The value 250 is 500 units and the upper end is 2000 units, so the position is 0.25. On the
    // way back, 0.25 * 2000 gives 500 units, which is 250 again.
    EXPECT_DOUBLE_EQ(0.25, law.toNormalized(250, 0, 1000));
    EXPECT_EQ(250, law.fromNormalized(0.25, 0, 1000, 0));
    EXPECT_EQ("1kHz", law.toString(500, 0, 1000, false, false, ControlLawStringFormat()));
    // The text is parsed into 1500 units first, and the override then turns those into 750.
    EXPECT_EQ(750, law.fromString("1.5 kHz"));
    int32_t value = 10;
    // Steps count in units: 10 is 20 units, four steps make 24, and that is the value 12.
    law.step(4, 0, 1000, false, false, value);
    EXPECT_EQ(12, value);
}

// One row per value type: its code, the units of its maximum (1, or 0 for
// text and blocks) and the tagged values the law hands out.
TEST(ControlLawTypes, EveryInstanceTagsItsValuesWithItsType)
{
    const struct {
        ControlLawBase* law;
        PyxDataType code;
        double maxUnits;
    } cases[] = {
        {new ControlLaw<int8_t>(noUnits(), -1, 1), PyxByte, 1.0},
        {new ControlLaw<uint8_t>(noUnits(), 0, 1), PyxUByte, 1.0},
        {new ControlLaw<int16_t>(noUnits(), -1, 1), PyxWord, 1.0},
        {new ControlLaw<uint16_t>(noUnits(), 0, 1), PyxUWord, 1.0},
        {new ControlLaw<int32_t>(noUnits(), -1, 1), PyxLong, 1.0},
        {new ControlLaw<uint32_t>(noUnits(), 0, 1), PyxULong, 1.0},
        {new ControlLaw<float>(noUnits(), -1, 1), PyxFloat32, 1.0},
        {new ControlLaw<double>(noUnits(), -1, 1), PyxFloat64, 1.0},
        {new ControlLaw<PyxBlock>(noUnits(), PyxBlock(), PyxBlock()), PyxBlockType, 0.0},
        {new ControlLaw<PyxString>(noUnits(), PyxString(), PyxString()), PyxStringType, 0.0},
        {new ControlLaw<int64_t>(noUnits(), -1, 1), PyxLong64, 1.0},
        {new ControlLaw<uint64_t>(noUnits(), 0, 1), PyxULong64, 1.0},
        {new ControlLaw<PyxBigBlock>(noUnits(), PyxBigBlock(), PyxBigBlock()), PyxBigBlockType, 0.0},
        {new ControlLaw<PyxUnits>(noUnits(), PyxUnits(-1), PyxUnits(1)), PyxUnitsType, 1.0},
        {new ControlLaw<PyxPercent>(noUnits(), PyxPercent(-1), PyxPercent(1)), PyxPercentType, 1.0},
        {new ControlLaw<PyxError>(noUnits(), PyxError(0), PyxError(1)), PyxErrorType, 1.0},
    };
    // The checks in this loop do not abort on failure, so every law still reaches its delete.
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, c.law->getPyxDataType());
        EXPECT_EQ(c.code, c.law->getMinAsPyxValue().getPyxDataType());
        EXPECT_EQ(c.code, c.law->getMaxAsPyxValue().getPyxDataType());
        EXPECT_EQ(c.code, c.law->getPyxValueFromUnits(0.0).getPyxDataType());
        // Text that a type may not be able to read, as for blocks, must still give a value with
        // the law's own tag.
        EXPECT_EQ(c.code, c.law->getPyxValueFromString("1").getPyxDataType());
        EXPECT_EQ(c.maxUnits, c.law->toUnits(c.law->getMaxAsPyxValue())) << int(c.code);
        EXPECT_EQ(c.maxUnits, c.law->getMaxUnits()) << int(c.code);
        // The table created these laws and no registry holds them, so the test frees them through
        // the base pointer.
        delete c.law;
    }
}

} // namespace
} // namespace OV2
