/*
 * Checks the set of laws that add_vellControlLaws() puts into the factory, then how those laws
 * behave when a value is set and shown. The fixture registers the set before each of its tests and
 * empties the factory afterwards, as the factory is state shared by the whole process. One table
 * holds the expected setup of the float laws; the later tests look laws up by id and send values
 * through the range check, the validation and the printing. The last test leaves the fixture aside
 * to register this set together with the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "exceptions/Exceptions.h"
#include "laws/ControlLawFactory.h"
#include "laws/DorrelControlLaws.h"
#include "laws/LogControlLaw.h"
#include "laws/vellControlLaws.h"
#include "laws/vellDelayControlLaw.h"
#include "laws/vellLongTimeControlLaw.h"
#include "laws/vellStepControlLaws.h"
#include "laws/vellValidators.h"
#include "tests/laws/LawTestSupport.h"

namespace OV2 {
namespace {

using test::lawFormat;

class vellRegistration : public ::testing::Test {
protected:
    // Only this set is registered, without ControlLawFactory::startup(), so the tests can count
    // exact numbers of ids and names.
    void SetUp() override { add_vellControlLaws(); }
    // Without this the laws would remain for the next test in the same process and upset its
    // counts.
    void TearDown() override { ControlLawFactory::shutdown(); }

    // The cast is to a reference, so an id whose law is not a float law throws std::bad_cast
    // instead of giving a null pointer. The meter law 2505 holds uint8_t and cannot be read this
    // way.
    static const ControlLaw<float>& floatLaw(uint16_t id)
    {
        return dynamic_cast<const ControlLaw<float>&>(*ControlLawFactory::getControlLaw(id));
    }

    // What a state variable does when it is set: the law's range check, then
    // its validation, both with the law's own range.
    static float set(uint16_t id, float value, bool useMinOut = false, bool useMaxOut = false)
    {
        const ControlLaw<float>& law = floatLaw(id);
        // The order matters: validation then starts from a value inside the range. A crossover
        // value of 20050 passes this check, since the maximum is 20100, and only the gap validator
        // moves it on to 20100.
        law.rangeCheckValue(law.getMin(), law.getMax(), useMinOut, useMaxOut, value);
        law.validateValue(law.getMin(), law.getMax(), useMinOut, useMaxOut, value);
        return value;
    }

    // Prints with the law's registered precision, flags and scale, so the expected texts also test
    // the formats listed in the table.
    static PyxString show(uint16_t id, float value, bool useMinOut = false, bool useMaxOut = false)
    {
        const ControlLaw<float>& law = floatLaw(id);
        return law.toString(value, law.getMin(), law.getMax(), useMinOut, useMaxOut, lawFormat());
    }
};

// Expected out value at one end of a law's range: the text shown in place of the number, and the
// value it belongs to.
struct VellOutRow {
    const char* text; // nullptr: the law has no such out value
    float value;
};
constexpr VellOutRow NO_OUT{nullptr, 0.0f};

constexpr uint32_t Z = StringFormat::FLAG_STRIP_ZEROS;
constexpr uint32_t ZU = Z | ControlLawStringFormat::FLAG_SHOW_UNITS;
// Without the strip flag the decimals stay at the registered precision: the gain shows "3.0dB",
// while the slope, which strips zeros, shows "4.2" despite its precision of 3.
constexpr uint32_t U = ControlLawStringFormat::FLAG_SHOW_UNITS;

// Expected setup of one float law. The ranges, out values and marks are raw values and not
// displayed units: the delay's maximum of 10000 is 0.1 s.
struct VellRow {
    uint16_t id;
    const char* name;
    // The exact class expected. A law of a derived class does not match, even though it could
    // stand in for this one.
    std::type_index type;
    const char* unit;
    float min, max;
    VellOutRow minOut, maxOut;
    std::vector<std::string> enums;
    std::vector<float> marks;
    int32_t precision;
    uint32_t flags;
    UnitsFormatter::UnitsType scale;
    // In the order of the chain, which is also compared. For the crossover frequency the two gaps
    // come before the snapping.
    std::vector<std::type_index> validators;
};

std::vector<VellRow> floatRows()
{
    // Used as it stands by the fenrix frequency only. The crossover list begins with 16 and the
    // peq list has 22000 in place of 20000, so both are written out in their rows.
    const std::vector<float> frequencyMarks = {20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200};
    const std::type_index illegal = typeid(IllegalRange<float>);
    const std::type_index snapFrequency = typeid(SnapvellFrequencyUnits<float>);
    const auto A = UnitsFormatter::Auto;
    return {
        {2707,
         "vellTunoraPeqType",
         typeid(ControlLaw<float>),
         "",
         0,
         2,
         NO_OUT,
         NO_OUT,
         {"Off", "On", "Maybe"},
         {},
         6,
         ZU,
         A,
         {typeid(SnapvellFloatTypeUnits<float>)}},
        {2700,
         "vellDelay",
         typeid(vellDelayControlLaw),
         "s",
         0,
         10000,
         NO_OUT,
         NO_OUT,
         {},
         {},
         6,
         ZU,
         A,
         {typeid(SnapUnits<float>)}},
        {2701,
         "vellRatio",
         typeid(vellRatioControlLaw),
         ":1",
         1,
         100,
         NO_OUT,
         {"Inf:1", 100},
         {},
         {},
         1,
         ZU,
         A,
         {typeid(SnapvellRatioUnits<float>)}},
        {2702,
         "vellCrossOverFrequency",
         typeid(vellLogControlLaw<float>),
         "Hz",
         15.9f,
         20100,
         {"Out", 15.9f},
         {"Out", 20100},
         {},
         {16, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200},
         2,
         ZU,
         A,
         {illegal, illegal, snapFrequency}},
        {2706,
         "vellPeqFrequency",
         typeid(vellLogControlLaw<float>),
         "Hz",
         20,
         22000,
         NO_OUT,
         NO_OUT,
         {},
         {20, 1000, 5000, 22000, 100, 2000, 10000, 50, 500, 200},
         2,
         ZU,
         A,
         {illegal, illegal, snapFrequency}},
        {2708,
         "vellFenrixFrequency",
         typeid(vellLogControlLaw<float>),
         "Hz",
         0,
         20000,
         {"-", 0},
         NO_OUT,
         {},
         frequencyMarks,
         0,
         ZU,
         UnitsFormatter::Base,
         {}},
        {2709, "vellFenrixGain", typeid(ControlLaw<float>), "dB", -200, 0, NO_OUT, {"-", 0}, {}, {}, 1, U, A, {}},
        {2710, "vellFenrixQ", typeid(ControlLaw<float>), "", 0, 200, {"-", 0}, NO_OUT, {}, {}, 1, U, A, {}},
        {2703,
         "vellLinearGain",
         typeid(vellControlLaw<float>),
         "dB",
         -200,
         200,
         NO_OUT,
         NO_OUT,
         {},
         {0, -50, 50, -20, 20, -10, 10},
         1,
         U,
         A,
         {typeid(SnapUnits<float>)}},
        {2704,
         "vellFilterQ",
         typeid(vellQControlLaw<float>),
         "",
         0.1f,
         16,
         NO_OUT,
         NO_OUT,
         {},
         {},
         3,
         ZU,
         A,
         {typeid(SnapvellQUnits<float>)}},
        {2705,
         "vellFilterSlope",
         typeid(vellSlopeControlLaw<float>),
         "",
         3,
         15,
         NO_OUT,
         NO_OUT,
         {},
         {},
         3,
         ZU,
         A,
         {typeid(SnapvellSlopeUnits<float>)}},
        {2711, "vellLongTime", typeid(vellLongTimeControlLaw), "s", 0, 3.4e38f, NO_OUT, NO_OUT, {}, {}, 1, ZU, A, {}},
    };
}

void expectOut(const VellOutRow& row, const OutValue<float>& out, const char* which)
{
    // Presence is compared first; text and value are read only when both sides have an out value,
    // so a missing one gives a single clear failure.
    EXPECT_EQ(row.text != nullptr, out.isPresent()) << which;
    if (row.text != nullptr && out.isPresent()) {
        EXPECT_EQ(row.text, out.getText()) << which;
        EXPECT_EQ(row.value, out.getValue()) << which;
    }
}

TEST_F(vellRegistration, EveryFloatLawHasItsClassRangeFormatMarksAndValidators)
{
    for (const VellRow& row : floatRows()) {
        // Adds the id to each failure message inside the loop, as most of the checks below do not
        // name the law.
        SCOPED_TRACE(row.id);
        const ControlLawBase* base = ControlLawFactory::getControlLaw(row.id);
        // typeid on the dereferenced pointer gives the class of the object itself and not
        // ControlLawBase.
        EXPECT_EQ(row.type, std::type_index(typeid(*base)));
        EXPECT_EQ(PyxFloat32, base->getPyxDataType());
        EXPECT_EQ(row.id, ControlLawFactory::getSVClassID(row.name));
        const ControlLaw<float>& law = floatLaw(row.id);
        EXPECT_EQ(row.min, law.getMin());
        EXPECT_EQ(row.max, law.getMax());
        expectOut(row.minOut, law.getMinOut(), "min out");
        expectOut(row.maxOut, law.getMaxOut(), "max out");
        EXPECT_EQ(row.unit, law.getUnitsFormatter().format(UnitsFormatter::Base, false));

        // ASSERT and not EXPECT, because the loop below indexes both lists by the same count. A
        // mismatch ends the whole test, including the rows that follow.
        ASSERT_EQ(row.enums.size(), law.getEnums().size());
        for (std::size_t i = 0; i < row.enums.size(); ++i)
            EXPECT_EQ(row.enums[i], law.getEnums()[i]);

        // Marks are stored as values of the law, in the order given.
        const std::vector<PyxValue>& marks = law.getSuggestedScaleMarks();
        ASSERT_EQ(row.marks.size(), marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(PyxFloat32, marks[i].getPyxDataType());
            EXPECT_EQ(row.marks[i], marks[i].get<float>()) << i;
        }

        EXPECT_EQ(row.precision, law.getFormat().getPrecision());
        EXPECT_EQ(row.flags, law.getFormat().getFlags());
        EXPECT_EQ(row.scale, law.getFormat().getScale());

        std::vector<std::type_index> chain;
        // The validators form a linked list that ends with a null pointer. A law without any gives
        // an empty list, which matches the empty braces in its row.
        for (const ControlLaw<float>::Validator* v = law.getFirstValidator(); v != nullptr; v = v->getNext())
            chain.emplace_back(typeid(*v));
        EXPECT_EQ(row.validators, chain);
    }
}

// The one law of the set that is not a float law, and therefore not in the table. Its values 0 to
// 2 print as names and it has no out values.
TEST_F(vellRegistration, MeterStateIsAUByteLawWithNames)
{
    const ControlLawBase* base = ControlLawFactory::getControlLaw(2505);
    EXPECT_EQ(std::type_index(typeid(ControlLaw<uint8_t>)), std::type_index(typeid(*base)));
    EXPECT_EQ(PyxUByte, base->getPyxDataType());
    EXPECT_EQ(2505, ControlLawFactory::getSVClassID("vellSorvikLimiterThresholdMeterControlLaw"));
    const auto& meter = dynamic_cast<const ControlLaw<uint8_t>&>(*base);
    EXPECT_EQ(0, meter.getMin());
    EXPECT_EQ(2, meter.getMax());
    EXPECT_FALSE(meter.hasMinOut());
    EXPECT_FALSE(meter.hasMaxOut());
    const char* names[] = {"Under", "Knee", "Over"};
    for (uint8_t v = 0; v < 3; ++v)
        EXPECT_EQ(names[v], meter.toString(v, 0, 2, false, false, lawFormat()));
    EXPECT_EQ(nullptr, meter.getFirstValidator());
}

TEST_F(vellRegistration, ExactlyTheSetsIdsAreTaken)
{
    // 12 float laws from the table and the meter law. Equal counts in both maps also show that no
    // two laws share a name.
    EXPECT_EQ(13u, ControlLawFactory::getIDMap().size());
    EXPECT_EQ(13u, ControlLawFactory::getNameMap().size());
    // The neighbours just outside the ids in use: 2505 on its own, and 2700 to 2711. An unknown id
    // throws and does not return null.
    for (const uint16_t id : {2504, 2506, 2699, 2712})
        EXPECT_THROW(ControlLawFactory::getControlLaw(id), BadSVTypeException) << id;
}

// The flag does not change the number, only the text: 10 is brought to 15.9 either way and shows
// as "Out" with the low out value on, or as "15.9Hz" with it off.
TEST_F(vellRegistration, CrossoverFrequencyGapsLeadToTheOutValues)
{
    EXPECT_EQ(15.9f, set(2702, 10.0f, true, false));
    EXPECT_EQ("Out", show(2702, set(2702, 10.0f, true, false), true, false));
    EXPECT_EQ(15.9f, set(2702, 10.0f));
    EXPECT_EQ("15.9Hz", show(2702, set(2702, 10.0f)));
    // 20050 lies in the gap above 20000 and goes up to the maximum. 20000 itself is the edge of
    // the gap and is kept, as the last check shows.
    EXPECT_EQ(20100.0f, set(2702, 20050.0f, false, true));
    EXPECT_EQ("Out", show(2702, 20100.0f, false, true));
    EXPECT_EQ(20100.0f, set(2702, 20050.0f));
    // Between 1000 and 10000 the grid is 10 Hz, so 1234.5 becomes 1230. The automatic scale then
    // shows it in kHz, with two decimals and no trailing zeros.
    EXPECT_EQ(1230.0f, set(2702, 1234.5f));
    EXPECT_EQ("1.23kHz", show(2702, 1230.0f));
    EXPECT_EQ(16.0f, set(2702, 16.04f));
    EXPECT_EQ(20000.0f, set(2702, 20000.0f));
}

TEST_F(vellRegistration, PeqFrequencyIsHeldToItsRange)
{
    // 5 and 30000 are outside 20 to 22000 and end on the nearest bound, which snapping leaves
    // unchanged.
    EXPECT_EQ(20.0f, set(2706, 5.0f));
    EXPECT_EQ(22000.0f, set(2706, 30000.0f));
    EXPECT_EQ(123.0f, set(2706, 123.45f));
}

TEST_F(vellRegistration, RatioSnapsAndShowsInfinity)
{
    EXPECT_FLOAT_EQ(1.3f, set(2701, 1.26f));
    EXPECT_FLOAT_EQ(1.2f, set(2701, 1.24f));
    // There is no point between 40 and 100, and the middle is 70: 65 falls back to 40 while 80
    // goes up to 100, shown as infinity.
    EXPECT_EQ(40.0f, set(2701, 65.0f));
    EXPECT_EQ(100.0f, set(2701, 80.0f, false, true));
    EXPECT_EQ("Inf:1", show(2701, 100.0f, false, true));
    EXPECT_EQ("2.2:1", show(2701, 2.2f));
    EXPECT_EQ(1.0f, set(2701, 0.5f));
}

TEST_F(vellRegistration, PeqTypeIsAWholeNumberWithNames)
{
    // The value is a float but is rounded to a whole number, which then picks the name: 1.4 gives
    // 1 and "On", 1.5 gives 2 and "Maybe". A negative value is first held at 0 and so shows "Off".
    EXPECT_EQ(1.0f, set(2707, 1.4f));
    EXPECT_EQ("On", show(2707, set(2707, 1.4f)));
    EXPECT_EQ(2.0f, set(2707, 1.5f));
    EXPECT_EQ("Maybe", show(2707, set(2707, 1.5f)));
    EXPECT_EQ("Off", show(2707, set(2707, -3.0f)));
}

TEST_F(vellRegistration, DelayIsKeptOnSamplesAt48kHz)
{
    EXPECT_FLOAT_EQ(2.0833333f, set(2700, 3.0f));
    EXPECT_FLOAT_EQ(4.1666665f, set(2700, 4.0f));
    // A bare "2" is read as 2 s, or 200000 raw steps, and the range check holds it at 10000. That
    // is exactly 4800 samples at 48 kHz, so snapping does not move the maximum.
    EXPECT_EQ(10000.0f, set(2700, floatLaw(2700).fromString("2")));
    EXPECT_EQ("1ms/1.13ft/0.34m", show(2700, 100.0f));
}

TEST_F(vellRegistration, GainsQsAndSlopesShowAndSnapAsRegistered)
{
    EXPECT_EQ("2.5dB", show(2703, 2.5f));
    EXPECT_EQ("3.0dB", show(2703, 3.0f));
    EXPECT_FLOAT_EQ(2.5f, set(2703, 2.54f));
    EXPECT_EQ(-200.0f, set(2703, -250.0f));
    // Q moves in steps of 0.002 just below 0.2, so 0.1991 is nearer to 0.2 than to 0.198. In the
    // next check 0.05 is under the minimum and is raised to 0.1 first.
    EXPECT_FLOAT_EQ(0.2f, set(2704, 0.1991f));
    EXPECT_FLOAT_EQ(0.1f, set(2704, 0.05f));
    EXPECT_FLOAT_EQ(4.2f, set(2705, 4.25f));
    EXPECT_EQ("4.2", show(2705, set(2705, 4.25f)));
    EXPECT_EQ("-3.0dB", show(2709, -3.0f));
    // Zero is the maximum of the fenrix gain and the minimum of the fenrix Q, so each needs the
    // flag of its own end to show the dash.
    EXPECT_EQ("-", show(2709, 0.0f, false, true));
    EXPECT_EQ("-", show(2710, 0.0f, true, false));
    EXPECT_EQ("12.5", show(2710, 12.5f));
}

// A bump by a huge step count ends where the state variable's range check and
// validation would take any value beyond the range end: the bounded stepping
// changes the time it takes, not the result.
TEST_F(vellRegistration, HugeStepCountsEndWhereAnyValueBeyondTheRangeEnds)
{
    // The long-time law 2711 cannot join this list: it makes one step whatever the count, so it
    // would not reach the other end.
    for (uint16_t id : {2700, 2701, 2702, 2703, 2704, 2705, 2706, 2708}) {
        const ControlLaw<float>& law = floatLaw(id);
        // Run with the out values off and on, as the range check and the validators receive these
        // flags too.
        for (const bool outs : {false, true}) {
            float up = law.getMin();
            law.step(std::numeric_limits<int>::max(), law.getMin(), law.getMax(), outs, outs, up);
            // The largest float stands for any value beyond the range. Both sides go through
            // set(), so only the final result is compared and the number of steps may differ.
            EXPECT_EQ(set(id, std::numeric_limits<float>::max(), outs, outs), set(id, up, outs, outs)) << id;
            float down = law.getMax();
            law.step(std::numeric_limits<int>::min(), law.getMin(), law.getMax(), outs, outs, down);
            // lowest() is the most negative float; min() would be the smallest positive normal
            // number and would not lie below every range.
            EXPECT_EQ(set(id, std::numeric_limits<float>::lowest(), outs, outs), set(id, down, outs, outs)) << id;
        }
    }
}

// The fixed base scale keeps large values in Hz, without a change to kHz, and a precision of 0
// rounds the text: 12345.6 shows as 12346. The stored value keeps its fraction.
TEST_F(vellRegistration, FenrixFrequencyShowsWholeHertz)
{
    EXPECT_EQ("1230Hz", show(2708, 1230.0f));
    EXPECT_EQ("12346Hz", show(2708, 12345.6f));
    EXPECT_EQ("-", show(2708, 0.0f, true, false));
    // No validators: only range-checked.
    EXPECT_EQ(1234.5f, set(2708, 1234.5f));
}

TEST_F(vellRegistration, LongTimeSnapsWithoutAChainAndShowsMinutes)
{
    // The registered law has an empty validator chain, yet 61 becomes 60, because the class snaps
    // in validateValue() itself.
    EXPECT_EQ(60.0f, set(2711, 61.0f));
    EXPECT_EQ(360.0f, set(2711, 330.0f));
    EXPECT_EQ("2m 5s", show(2711, 125.0f));
    float value = 3.4e38f;
    // The range check returns whether it changed the value. The maximum belongs to the range, so
    // false is expected here.
    EXPECT_FALSE(floatLaw(2711).rangeCheckValue(0.0f, 3.4e38f, false, false, value));
}

// The frequency and long-time laws start at 0, where the logarithm has no
// value: positions stay finite numbers (below 0 under the law's floor, as
// positions are never clamped) and map back into the range.
TEST_F(vellRegistration, LogarithmicLawsFromZeroGiveFinitePositions)
{
    // The two registered laws that start at 0 and divide their range logarithmically.
    for (const uint16_t id : {2708, 2711}) {
        const ControlLaw<float>& law = floatLaw(id);
        for (const float value : {0.0f, 1e-3f, 20.0f, 1000.0f, law.getMax()}) {
            const double position = law.toNormalized(value, law.getMin(), law.getMax());
            EXPECT_TRUE(std::isfinite(position)) << id << " " << value;
            // Only the upper bound is checked, as a small value such as 0 may give a negative
            // position.
            EXPECT_LE(position, 1.0) << id << " " << value;
        }
        for (const double position : {0.0, 0.001, 0.5, 0.999, 1.0}) {
            const float value = law.fromNormalized(position, law.getMin(), law.getMax(), 0.0f);
            // The way back is stricter: for a position from 0 to 1 the value must be finite and
            // inside the range, both ends included.
            EXPECT_TRUE(std::isfinite(value)) << id << " " << position;
            EXPECT_GE(value, law.getMin()) << id << " " << position;
            EXPECT_LE(value, law.getMax()) << id << " " << position;
        }
    }
    // The ends must be met exactly, without the rounding of a logarithm and its inverse. The last
    // argument of 500 has no influence on the result there.
    EXPECT_EQ(0.0f, floatLaw(2708).fromNormalized(0.0, 0.0f, 20000.0f, 500.0f));
    EXPECT_EQ(20000.0f, floatLaw(2708).fromNormalized(1.0, 0.0f, 20000.0f, 500.0f));
}

TEST_F(vellRegistration, ASecondCallReplacesEveryLaw)
{
    // Kept only to compare addresses. Code that holds a law pointer or reference must look it up
    // again after the set is registered anew, since the id then leads to another object.
    const ControlLawBase* before = ControlLawFactory::getControlLaw(2702);
    add_vellControlLaws();
    EXPECT_NE(before, ControlLawFactory::getControlLaw(2702));
    // Registering again replaces the entries under the same ids, so the count stays at 13.
    EXPECT_EQ(13u, ControlLawFactory::getIDMap().size());
}

// The model registers the built-in laws, then the Dorrel set, then this one:
// no id is shared between them.
TEST(ModelLawSets, NoIdIsSharedWithTheBuiltInOrDorrelLaws)
{
    // A plain TEST, because the fixture would already have added this set. The built-in count is
    // taken before the other sets are added, so the check does not depend on how many built-in
    // laws there are.
    ControlLawFactory::startup();
    const std::size_t builtIn = ControlLawFactory::getIDMap().size();
    addDorrelControlLaws();
    add_vellControlLaws();
    // The map holds one entry for each id, so a shared id would make the total smaller than the
    // sum of the three sets.
    EXPECT_EQ(builtIn + 55u + 13u, ControlLawFactory::getIDMap().size());
    EXPECT_EQ(1606, ControlLawFactory::getSVClassID("LinearGain"));
    EXPECT_EQ(106, ControlLawFactory::getSVClassID("DorrelGain"));
    // Names that differ only by a prefix must stay separate: "LinearGain" and "vellLinearGain"
    // lead to different ids.
    EXPECT_EQ(2703, ControlLawFactory::getSVClassID("vellLinearGain"));
    // There is no TearDown() here, so the factory has to be emptied by hand. The checks above are
    // EXPECT and do not leave the test early, so this line is reached even after a failed one.
    ControlLawFactory::shutdown();
}

} // namespace
} // namespace OV2
