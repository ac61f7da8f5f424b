// Menu parameters: clamping, bumping without wrap (unsigned too), formats,
// the array variant's index guard, and model-bound entries that go to
// their proxy and store nothing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "menus/framework/CMenuParam.h"
#include "menus/framework/CMenuParamArray.h"
#include "menus/framework/SVMenuParam.h"
#include "modes/StateMutex.h"
#include "tests/menus/ProxyTestRig.h"

using ControllerTest::eventually;
using MenuTest::ProxyRig;

namespace {

// Writes the fields directly and so bypasses the clamping in SetValue. That is how a case can
// start from a value outside its range, such as 120 in 0 to 100.
template <class T>
void SetRange(CMenuParam<T>& p, T value, T min, T max)
{
    p.value = value;
    p.min = min;
    p.max = max;
}

struct IntBumpCase {
    const char* what;
    int value, min, max, delta, result;
};

TEST(MenuParamTest, IntBumpsStopAtTheLimitsAndBringOutsideValuesBack)
{
    // A value loaded outside the range lands on the nearer limit whichever way it is bumped: 120 -
    // 1 = 119 is still above 100 and gives 100. In the last row the plain sum does not fit an int,
    // and signed overflow is undefined, so the limit has to be reached without it.
    const IntBumpCase cases[] = {
        {"inside", 2, 0, 3, 1, 3},
        {"at max, up", 3, 0, 3, 1, 3},
        {"at min, down", 0, 0, 3, -1, 0},
        {"past max, up", 2, 0, 3, 5, 3},
        {"past min, down", 2, 0, 3, -5, 0},
        {"loaded above max, up", 120, 0, 100, 1, 100},
        {"loaded above max, down", 120, 0, 100, -1, 100},
        {"loaded below min, up", -5, 0, 100, 1, 0},
        {"loaded below min, down", -5, 0, 100, -1, 0},
        {"overflow of the sum", std::numeric_limits<int>::max() - 1, 0, std::numeric_limits<int>::max(),
         std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
    };
    for (const IntBumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new parameter for each case, so no value carries over.
        CMenuParam<int> p;
        SetRange(p, c.value, c.min, c.max);
        p.BumpValue(c.delta, Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(c.result, p.GetValue());
    }
}

TEST(MenuParamTest, UnsignedAndFloatBumps)
{
    struct UnsignedCase {
        unsigned value;
        int delta;
        unsigned result;
    };
    for (const UnsignedCase& c : {UnsignedCase{5, -10, 0}, UnsignedCase{5, -3, 2}, UnsignedCase{95, 10, 100},
                                  UnsignedCase{0, -1, 0}}) {
        SCOPED_TRACE(c.value);
        CMenuParam<unsigned> p;
        SetRange(p, c.value, 0u, 100u);
        // As an unsigned number, -10 becomes 4294967286. The bump has to take it as a step down,
        // so 5 ends at 0; taken as a huge step up it would end at 100.
        p.BumpValue(static_cast<unsigned>(c.delta), Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(c.result, p.GetValue()) << "no wrap to the maximum";
    }
    CMenuParam<float> f;
    // These values are exact in binary, so they can be compared with EXPECT_EQ. The second bump
    // gives 0.5 - 2.0 = -1.5, which is raised to 0.
    SetRange(f, 1.0f, 0.0f, 10.0f);
    f.BumpValue(-0.5f, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0.5f, f.GetValue());
    f.BumpValue(-2.0f, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0.0f, f.GetValue());
}

TEST(MenuParamTest, SetValueClampsAndMinWinsOverMax)
{
    // The delta column is not used here and stays 0. In the last row 5 is above the maximum of 3
    // and below the minimum of 10, and the result must be 10.
    const IntBumpCase cases[] = {
        {"above", 150, 0, 100, 0, 100}, {"below", -1, 0, 100, 0, 0}, {"inside", 42, 0, 100, 0, 42},
        {"min above max", 5, 10, 3, 0, 10},
    };
    for (const IntBumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMenuParam<int> p;
        SetRange(p, 0, c.min, c.max);
        p.SetValue(c.value, Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(c.result, p.GetValue());
    }
}

enum eTestChoice { TestChoiceA = 0, TestChoiceB = 1, TestChoiceC = 2 };

// Every local record with its own format and value type: a format that
// does not fit its type fails here, not on a screen. Later menus add their
// records to this table.
struct FormatRecord {
    // The fit is worked out when the table is built, with the record's own value type, and is
    // checked before display is called.
    const char* name;
    std::string format;
    bool fits;
    std::function<std::string()> display;
    std::string shown;
};

TEST(MenuParamTest, EveryRecordFormatsWithItsOwnType)
{
    // The records are static so that the lambdas in the table can use them without capturing
    // anything.
    static CMenuParam<int> intRecord;
    intRecord.format = "%d";
    intRecord.value = 42;
    static CMenuParam<float> floatRecord;
    floatRecord.format = "%0.1f dB";
    // -3.25 is exact in binary and lies halfway between two results. It is rounded to the even
    // digit, which gives -3.2 and not -3.3.
    floatRecord.value = -3.25f;
    static CMenuParam<unsigned> unsignedRecord;
    unsignedRecord.format = "%u ms";
    // Larger than the highest 32-bit int, 2147483647, so it would come out negative if it were
    // formatted as signed.
    unsignedRecord.value = 4000000000u;
    static CMenuParam<eTestChoice> enumRecord;
    enumRecord.format = "%d";
    enumRecord.value = TestChoiceC;
    static CMenuParam<bool> boolRecord;
    boolRecord.format = "%d";
    boolRecord.value = true;
    static CMenuParamArray<float, 3> arrayRecord;
    arrayRecord.format = "%+0.2f";
    // Only element 1 is set, so a display that read another element would show +0.00.
    arrayRecord.value[1] = 1.5f;
    const std::vector<FormatRecord> records = {
        {"int", intRecord.format, MenuFormat::fitsType<int>(intRecord.format), [] { return intRecord.Display(); },
         "42"},
        {"float", floatRecord.format, MenuFormat::fitsType<float>(floatRecord.format),
         [] { return floatRecord.Display(); }, "-3.2 dB"},
        {"unsigned", unsignedRecord.format, MenuFormat::fitsType<unsigned>(unsignedRecord.format),
         [] { return unsignedRecord.Display(); }, "4000000000 ms"},
        {"enum", enumRecord.format, MenuFormat::fitsType<eTestChoice>(enumRecord.format),
         [] { return enumRecord.Display(); }, "2"},
        {"bool", boolRecord.format, MenuFormat::fitsType<bool>(boolRecord.format),
         [] { return boolRecord.Display(); }, "1"},
        {"array", arrayRecord.format, MenuFormat::fitsType<float>(arrayRecord.format),
         [] { return arrayRecord.Display(1); }, "+1.50"},
    };
    for (const FormatRecord& r : records) {
        SCOPED_TRACE(r.name);
        // Stops before display, because printing with a format that does not match its argument is
        // undefined.
        ASSERT_TRUE(r.fits) << r.format;
        EXPECT_EQ(r.shown, r.display());
    }
}

TEST(MenuParamTest, TheFormatCheckRefusesMismatches)
{
    // A format fits when it has exactly one conversion and that conversion matches the type. A
    // doubled percent sign is plain text and does not count, while the star in %*d asks for a
    // second argument.
    const std::pair<const char*, bool> intFormats[] = {
        {"%d", true}, {"%3d Hz", true}, {"%f", false}, {"%s", false}, {"%ld", false},
        {"%d %d", false}, {"no value", false}, {"100%% %d", true}, {"%*d", false},
    };
    for (const auto& f : intFormats) {
        SCOPED_TRACE(f.first);
        EXPECT_EQ(f.second, MenuFormat::fitsType<int>(f.first));
    }
    EXPECT_TRUE(MenuFormat::fitsType<float>("%0.1f dB"));
    EXPECT_FALSE(MenuFormat::fitsType<float>("%d"));
    EXPECT_TRUE(MenuFormat::fitsType<unsigned>("%u"));
    EXPECT_FALSE(MenuFormat::fitsType<unsigned>("%d"));
}

TEST(MenuParamTest, DisplayIsNotCutAtTwentyCharacters)
{
    CMenuParam<int> p;
    p.format = "%d and a long unit text";
    // The result has 22 characters. The argument is what gets formatted, not the value the
    // parameter holds.
    EXPECT_EQ("7 and a long unit text", p.Display(7));
}

TEST(MenuParamTest, ArrayElementsFollowTheScalarRulesAndIgnoreIndexesPastTheEnd)
{
    CMenuParamArray<int, 3> a;
    // One pair of limits applies to all elements.
    a.min = -10;
    a.max = 10;
    a.format = "%d";
    // 50 is cut to 10. Element 1 goes from -3 to -23 with the bump and is raised to -10.
    a.SetValue(0, 50);
    a.SetValue(1, -3);
    a.BumpValue(1, -20, Junctra::SV_ASPECT_UNITS);
    // Valid indexes are 0 to 2, so this write and the bump after it must change nothing.
    a.SetValue(3, 5);
    a.BumpValue(3, 1, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(10, a.GetValue(0));
    EXPECT_EQ(-10, a.GetValue(1));
    // Still at its initial value, so the calls with index 3 did not spill into the last element.
    EXPECT_EQ(0, a.GetValue(2));
    EXPECT_EQ(0, a.GetValue(3));
    EXPECT_EQ("", a.Display(3));
    EXPECT_EQ("-10", a.Display(1));
}

// Each pair of backslashes in the source is one in the path, which therefore begins with two.
const std::string kParamMutePath = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";

TEST(MenuParamTest, AModelBoundEntryGoesToItsProxyAndStoresNothing)
{
    ProxyRig rig;
    rig.fake.addVariable(kParamMutePath, {"off", 0, 0, "0", {"off", "on", "12 ms"}});
    // Declared before the menu entry that is bound to it, so it is destroyed after it.
    CSVParam<int> svMute;
    SVMenuParam<CMenuParam<int>, int> mute(svMute);
    {
        // The proxy is touched only with the state mutex held. The block ends before the wait
        // below, so the lock is free for the answers to be taken in.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Unbound: silent.
        mute.SetValue(1, SV_ASPECT_OWN);
        EXPECT_EQ("EMPTY", mute.Display(0));
        EXPECT_EQ(0, mute.GetValue());
        svMute.create("Preset", "OutputGains", "LowLeftOutputMute", false, [](int) { return true; },
                      Junctra::SV_ASPECT_UNITS);
    }
    // The list of names arrives some time after create, so the check is repeated and takes the
    // lock afresh each time. The names off and on are shown in capitals, 12 ms as it is listed.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return mute.Display(2) == "12 ms" && mute.Display() == "OFF";
    }));
    // A unique_lock, because the mutex has to be released and taken again by hand further down.
    std::unique_lock<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ("ON", mute.Display(1));
    EXPECT_EQ("EMPTY", mute.Display(3)) << "past the list";
    EXPECT_EQ("EMPTY", mute.Display(-1)) << "a negative index is past every list";
    // Set to 0 beforehand, so a 1 stored by SetValue and not taken back would be noticed.
    mute.value = 0;
    mute.SetValue(1, SV_ASPECT_OWN);
    mute.BumpValue(-1, SV_ASPECT_OWN);
    EXPECT_EQ(0, mute.value) << "nothing is stored locally";
    // Released before waiting, so that the lines can go out while this thread is blocked.
    guard.unlock();
    EXPECT_TRUE(rig.fake.waitForLine("set \"" + kParamMutePath + "\\f\" \"1\"\n"));
    EXPECT_TRUE(rig.fake.waitForLine("bump \"" + kParamMutePath + "\\f\" \"-1\"\n"));
    // Without this, an equal line sent earlier could satisfy the wait after refresh.
    rig.fake.clearLines();
    guard.lock();
    mute.refresh();
    guard.unlock();
    EXPECT_TRUE(rig.fake.waitForLine("lc \"" + kParamMutePath + "\\EN\"\n"));
}

} // namespace
