// The block-menu records: clamping and stepping (one table, run over three
// menus' families), the bool switch, the 19-character value text that never
// prints a number through a conversion of another kind, the array's index
// guard, and the analyser-graph settings with their settings-file hook.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <string>

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/RtaGraphParams.h"

namespace {

// One row serves int and float records alike: the operands are held as float and RunRecordCase
// casts them to the record's own type. Keep them whole, because a fraction would be cut off in the
// int record and the two kinds would no longer share one expected result.
struct RecordCase {
    const char* what;
    float value, min, max, arg;
    bool bump; // else SetValue
    float result;
};

// Ints and floats step alike where the numbers are whole; the float rows
// with deltas between -1 and 0 step upward (the whole part of the delta
// decides the direction), so a value just above max then only moves by the
// delta, while the final clamp still holds the range.
const RecordCase kRecordCases[] = {
    {"set above max", 5, 0, 10, 12, false, 10},
    {"set below min", 5, 0, 10, -3, false, 0},
    {"set inside", 5, 0, 10, 7, false, 7},
    {"set with min above max", 0, 5, 3, 4, false, 5},
    {"set with min above max, low", 0, 5, 3, -8, false, 5},
    {"bump inside", 5, 0, 10, 3, true, 8},
    {"bump to max", 5, 0, 10, 7, true, 10},
    {"bump to min", 5, 0, 10, -7, true, 0},
    {"bump up from below min", -4, 0, 10, 20, true, 0},
    {"bump down from above max", 14, 0, 10, -20, true, 10},
    {"bump down from below min", -4, 0, 10, -1, true, 0},
    {"bump up from above max", 14, 0, 10, 1, true, 10},
    {"bump down at min", 0, 0, 10, -1, true, 0},
    {"bump up at max", 10, 0, 10, 1, true, 10},
    {"bump zero", 4, 0, 10, 0, true, 4},
    {"bump with min above max", 4, 5, 3, 1, true, 5},
    {"bump down with min above max", 4, 5, 3, -1, true, 5},
};

// Kept apart from RecordCase because these deltas have a fraction: -0.5 cast to int is 0, so the
// same row could not describe an int record. There is no bump flag, as each row is a bump.
struct FloatOnlyCase {
    const char* what;
    float value, min, max, delta, result;
};

// From 5.25 with max 5.0, a delta of -0.5 has the whole part 0 and counts as upward, so the result
// is 5.25 - 0.5 = 4.75. A delta of -1.0 counts as downward, and a downward step from above max
// lands on max itself, giving 5.0 and not 4.25. From 0.75 the step reaches 0.25 and the final
// clamp lifts it to 0.5.
const FloatOnlyCase kFloatStepCases[] = {
    {"small down step inside", 2.0f, 0.5f, 5.0f, -0.5f, 1.5f},
    {"small down step at min ends at min", 0.5f, 0.5f, 5.0f, -0.5f, 0.5f},
    {"small down step just above min", 0.75f, 0.5f, 5.0f, -0.5f, 0.5f},
    {"small down step above max follows the upward rule", 5.25f, 0.5f, 5.0f, -0.5f, 4.75f},
    {"small down step below min goes to min", 0.0f, 0.5f, 5.0f, -0.5f, 0.5f},
    {"minus one is a down step", 5.25f, 0.5f, 5.0f, -1.0f, 5.0f},
};

// The type parameter is a family struct with an Int and a Float member type, not a record. The
// fixture holds no state, so each test builds its own records.
template <class Record>
class BlockRecordTest : public ::testing::Test {};

// Carries both record kinds despite its name. A further family needs the same two member names,
// Int and Float, and a place in BlockFamilies to be run.
struct RtaIntFamily {
    using Int = CRTAMenuParam<int>;
    using Float = CRTAMenuParam<float>;
};
struct CrossoverFamilyOf {
    using Int = CCrossoverMenuParam<int>;
    using Float = CCrossoverMenuParam<float>;
};
struct PeqFamilyOf {
    using Int = CPEQMenuParam<int>;
    using Float = CPEQMenuParam<float>;
};
using BlockFamilies = ::testing::Types<RtaIntFamily, CrossoverFamilyOf, PeqFamilyOf>;
TYPED_TEST_SUITE(BlockRecordTest, BlockFamilies);

// Writes the fields directly instead of through SetValue, so that a case can start outside its
// limits, such as 14 with max 10. SetValue would clamp that start and the out-of-range rows would
// test nothing.
template <class R>
void RunRecordCase(RecordCase const& c)
{
    using T = typename R::ValueType;
    R r;
    r.value = static_cast<T>(c.value);
    r.min = static_cast<T>(c.min);
    r.max = static_cast<T>(c.max);
    // The aspect a caller gives is never passed on by a local record.
    if (c.bump)
        r.BumpValue(static_cast<T>(c.arg), Junctra::SV_ASPECT_NORMALISED);
    else
        r.SetValue(static_cast<T>(c.arg), Junctra::SV_ASPECT_TEXT);
    // Exact equality holds for the float records too, since the table's small whole numbers have
    // exact float forms.
    EXPECT_EQ(static_cast<T>(c.result), r.GetValue());
}

TYPED_TEST(BlockRecordTest, ClampAndStepTable)
{
    for (RecordCase const& c : kRecordCases) {
        SCOPED_TRACE(c.what);
        RunRecordCase<typename TypeParam::Int>(c);
        RunRecordCase<typename TypeParam::Float>(c);
    }
}

TYPED_TEST(BlockRecordTest, FloatDeltasBetweenMinusOneAndZero)
{
    // Only the Float member of each family runs here. All values are multiples of 0.25, which
    // floats hold exactly, so no rounding blurs the difference between 4.75 and 5.0.
    for (FloatOnlyCase const& c : kFloatStepCases) {
        SCOPED_TRACE(c.what);
        typename TypeParam::Float r;
        r.value = c.value;
        r.min = c.min;
        r.max = c.max;
        r.BumpValue(c.delta, Junctra::SV_ASPECT_UNITS);
        EXPECT_FLOAT_EQ(c.result, r.GetValue());
    }
}

// A bump always stores through the virtual SetValue with aspect 1.
class SetRecordingRecord : public CRTAMenuParam<int> {
public:
    // Notes the arguments as they arrive, before any clamping, and then forwards to the base so
    // that the record still stores the value.
    void SetValue(int v, Junctra::SV_ASPECT_TYPE aspect) override
    {
        seen = v;
        seenAspect = aspect;
        CRTAMenuParam<int>::SetValue(v, aspect);
    }
    // Both start values differ from what the test expects (5 and SV_ASPECT_UNITS), so the checks
    // fail if the bump bypasses this override.
    int seen = -1;
    Junctra::SV_ASPECT_TYPE seenAspect = Junctra::SV_ASPECT_TEXT;
};

TEST(BlockRecordBehaviourTest, BumpStoresThroughTheVirtualSetWithTheValueAspect)
{
    SetRecordingRecord r;
    r.max = 10;
    r.value = 2;
    // The step aspect is given on purpose: the override must see SV_ASPECT_UNITS, which shows that
    // BumpValue replaces the caller's aspect. The stored value is 2 + 3 = 5, inside max 10.
    r.BumpValue(3, Junctra::SV_ASPECT_STEP);
    EXPECT_EQ(5, r.seen);
    EXPECT_EQ(Junctra::SV_ASPECT_UNITS, r.seenAspect);
}

// The fixed underlying type makes the cast of -1 to this enumeration well defined, which the
// downward step below depends on.
enum eBlockTestChoice : int { kChoiceA, kChoiceB, kChoiceC };

TEST(BlockRecordBehaviourTest, EnumerationsStepWithoutWrapAndBoolsSwitchBySign)
{
    CLimiterMenuParam<eBlockTestChoice> e;
    e.min = kChoiceA;
    e.max = kChoiceC;
    e.value = kChoiceC;
    // The delta is passed in the enumeration's own type. From 2 a step of 1 would give 3, and the
    // clamp to max returns 2 where a wrap would give 0.
    e.BumpValue(static_cast<eBlockTestChoice>(1), Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(kChoiceC, e.GetValue());
    e.value = kChoiceA;
    e.BumpValue(static_cast<eBlockTestChoice>(-1), Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(kChoiceA, e.GetValue());

    CGEQMenuParam<bool> b;
    b.min = false;
    b.max = true;
    b.value = true;
    b.BumpValue(false, Junctra::SV_ASPECT_UNITS);
    EXPECT_FALSE(b.GetValue()) << "a step that is not positive switches off, even from on";
    b.BumpValue(true, Junctra::SV_ASPECT_UNITS);
    EXPECT_TRUE(b.GetValue());
    b.BumpValue(true, Junctra::SV_ASPECT_UNITS);
    EXPECT_TRUE(b.GetValue()) << "on stays on";
    // With max at false the switch-on is still clamped, so true becomes false just as a number
    // above max becomes max.
    b.max = false;
    b.BumpValue(true, Junctra::SV_ASPECT_UNITS);
    EXPECT_FALSE(b.GetValue()) << "the switch keeps the limits";
}

TEST(BlockRecordBehaviourTest, UpdateAndGetMaxLeaveTheValue)
{
    CCompMenuParam<int> r;
    r.max = 3;
    // The start of 7 lies above max 3 on purpose: neither Update nor a read pulls a directly
    // written value back into range.
    r.value = 7;
    r.Update(1);
    EXPECT_EQ(7, r.GetValue());
    EXPECT_EQ(3, r.GetMax());
}

// Each format is given to an int and a float record. An empty expected text means that the format
// does not fit that kind, so the record shows nothing instead of misreading its value.
struct DisplayCase {
    const char* what;
    std::string format;
    std::string intText;   // the int record's text of 3
    std::string floatText; // the float record's text of 2.5
};

TEST(BlockRecordBehaviourTest, DisplayPrintsAtMostNineteenCharactersOfTheRightKind)
{
    // The limit counts the finished text: "3", a blank and the 17 letters a to q make 19. With
    // "%30.1f" the number 2.5 is padded by 27 blanks on the left, so the first 19 characters are
    // all blank and the digits are lost.
    const DisplayCase cases[] = {
        {"int format", "%d", "3", ""},
        {"float format with unit", "%0.1f sec", "", "2.5 sec"},
        {"text format of a model-only record", "%s", "", ""},
        {"no conversion", "DONE", "", ""},
        {"two conversions", "%d %d", "", ""},
        {"length modifier", "%ld", "", ""},
        {"star width", "%*d", "", ""},
        {"percent sign kept", "%d%%", "3%", ""},
        {"cut to nineteen", "%d abcdefghijklmnopqrstuvwxyz", "3 abcdefghijklmnopq", ""},
        {"wide float cut to nineteen", "%30.1f", "", std::string(19, ' ')},
    };
    for (DisplayCase const& c : cases) {
        SCOPED_TRACE(c.what);
        CDelayMenuParam<int> i;
        i.format = c.format;
        i.value = 3;
        EXPECT_EQ(c.intText, i.Display());
        CSubHMenuParam<float> f;
        f.format = c.format;
        f.value = 2.5f;
        EXPECT_EQ(c.floatText, f.Display());
    }
    CFenrixMenuParam<eBlockTestChoice> e;
    e.format = "%d";
    e.value = kChoiceC;
    EXPECT_EQ("2", e.Display());
}

// Display() goes through the virtual Display(T), so a class that names its
// values also changes the row text.
TEST(BlockRecordBehaviourTest, DisplayUsesTheClassesOwnTextOfAValue)
{
    RtaGraphTypeType r;
    r.value = 5;
    EXPECT_EQ("OPT6", r.Display());
}

TEST(BlockRecordBehaviourTest, ArrayElementsAreIndependentAndOutOfRangeIsInert)
{
    // Limits and format are set once for the whole array, while each element has its own value: 20
    // stored in element 3 becomes 12 and the others stay 0.
    CGEQMenuParamArray<float, 31> a;
    a.min = -12.0f;
    a.max = 12.0f;
    a.format = "%0.1f";
    a.SetValue(3, 20.0f);
    EXPECT_EQ(12.0f, a.GetValue(3));
    for (unsigned i = 0; i < 31; ++i) {
        if (i != 3) {
            EXPECT_EQ(0.0f, a.GetValue(i)) << i;
        }
    }
    a.BumpValue(4, -2.0f, Junctra::SV_ASPECT_STEP);
    EXPECT_EQ(-2.0f, a.GetValue(4));
    EXPECT_EQ("-2.0", a.Display(4));
    EXPECT_EQ("1.5", a.Display(30, 1.5f));

    // Index 31 is one past the last element, 30. Writes there are dropped, reads give 0 and the
    // text is empty, even when the value to show is passed in.
    a.SetValue(31, 5.0f);
    a.BumpValue(31, 1.0f, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0.0f, a.GetValue(31));
    EXPECT_EQ("", a.Display(31));
    EXPECT_EQ("", a.Display(31, 1.5f));
    // The largest unsigned index catches a guard that adds 1 before comparing, as that sum wraps
    // to 0 and would pass.
    EXPECT_EQ("", a.Display(std::numeric_limits<unsigned>::max(), 1.5f));

    // A second size shows that the guard follows the array's own length: 12 is refused here,
    // though the 31-element array would accept it.
    CFenrixMenuParamArray<float, 12> f;
    f.max = 100.0f;
    f.SetValue(11, 50.0f);
    f.SetValue(12, 60.0f);
    EXPECT_EQ(50.0f, f.GetValue(11));
    EXPECT_EQ(0.0f, f.GetValue(12));
}

TEST(RtaGraphSettingsTest, TypeNamesItsSixGraphsAndKeepsItsRange)
{
    RtaGraphTypeType r;
    // The names count from 1 while the values count from 0. The values 6 and -1 lie just outside
    // the list on either side and must give "ERROR", not an index past the names.
    const std::pair<int, const char*> names[] = {{0, "OPT1"}, {1, "OPT2"}, {2, "OPT3"}, {3, "OPT4"},
                                                 {4, "OPT5"}, {5, "OPT6"}, {6, "ERROR"}, {-1, "ERROR"}};
    for (auto const& [v, text] : names)
        EXPECT_EQ(text, r.Display(v)) << v;
    r.value = 5;
    r.BumpValue(1, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(5, r.GetValue());
    r.value = 0;
    r.BumpValue(-1, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0, r.GetValue());
}

TEST(RtaGraphSettingsTest, HoldShowsSecondsAndStaysWithinHalfToFiveSeconds)
{
    RtaGraphHoldType r;
    EXPECT_EQ("0.5 sec", r.Display());
    // A step of -0.5 takes the upward rule, so it is the final clamp that turns 0.5 - 0.5 = 0 back
    // into 0.5.
    r.BumpValue(-0.5f, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0.5f, r.GetValue());
    r.value = 5.0f;
    r.BumpValue(0.5f, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(5.0f, r.GetValue());
    r.value = 2.5f;
    EXPECT_EQ("2.5 sec", r.Display());
}

struct LoadCase {
    const char* what;
    std::optional<int> type;
    std::optional<float> hold;
    int typeResult;
    float holdResult;
};

// The settings file's hook works from program start, before the menu's
// initialize has run: the limits are there already.
TEST(RtaGraphSettingsTest, LoadedSettingsAreClampedAndMissingOnesDefault)
{
    // An empty optional stands for a setting that is absent from the file. NaN needs its own row
    // because it compares false with both limits, so a plain pair of comparisons would let it
    // through.
    const LoadCase cases[] = {
        {"stored", 3, 2.0f, 3, 2.0f},
        {"above the range", 9, 7.5f, 5, 5.0f},
        {"below the range", -2, 0.0f, 0, 0.5f},
        {"missing", std::nullopt, std::nullopt, 0, 0.5f},
        {"hold not a number", 1, std::nanf(""), 1, 0.5f},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.what);
        RtaGraphTypeType type;
        RtaGraphHoldType hold;
        // 4 and 3.0 match no expected result in the table, so a row passes only if LoadSetting
        // really stored something.
        type.value = 4;
        hold.value = 3.0f;
        type.LoadSetting(c.type);
        hold.LoadSetting(c.hold);
        EXPECT_EQ(c.typeResult, type.GetValue());
        EXPECT_EQ(c.holdResult, hold.GetValue());
    }
}

// Checks labels, defaults, limits and step but not the current values, because these globals are
// shared by the whole program and other tests may move their values.
TEST(RtaGraphSettingsTest, TheGlobalRecordsStartComplete)
{
    EXPECT_EQ("GRAPH TYPE", RtaGraphType.label);
    EXPECT_EQ(0, RtaGraphType.defaultValue);
    EXPECT_EQ(5, RtaGraphType.GetMax());
    EXPECT_EQ("GRAPH HOLD", RtaGraphHold.label);
    EXPECT_EQ(0.5f, RtaGraphHold.min);
    EXPECT_EQ(5.0f, RtaGraphHold.GetMax());
    EXPECT_EQ(0.5f, RtaGraphHold.step);
}

} // namespace
