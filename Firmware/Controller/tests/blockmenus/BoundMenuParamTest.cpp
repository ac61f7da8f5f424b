// Records bound to a model state variable: what a set and a bump send
// (aspect 10 as the proxy's own, the kind of number), nothing stored
// locally, the saturating read, the model's texts and the enumeration index
// of ints, enumerations and floats, refresh, and a proxy whose console went
// being bound again to a new one.
#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <string>

#include "menus/blocks/BlockMenuFamilies.h"
#include "menus/blocks/BoundMenuParam.h"
#include "modes/StateMutex.h"
#include "tests/menus/ProxyTestRig.h"

using ControllerTest::eventually;
using MenuTest::ProxyRig;

namespace {

// The path has to agree with the parts BindBound passes to create: "Preset", "Low Outputs PEQ" and
// the variable's name. If one side changes alone, the proxy is bound to a variable that the fake
// console was not given.
const std::string kBoundTypePath = "\\\\Preset\\Low Outputs PEQ\\SV\\Band_1_Type";
const std::string kBoundGainPath = "\\\\Preset\\Low Outputs PEQ\\SV\\Band_1_Gain";

// No enumerators are needed: with int as the fixed underlying type, any int can be cast to it,
// including -1 and the largest int used below.
enum eBoundTestType : int {};

using BoundTypeRecord = BoundMenuParam<CPEQMenuParam<eBoundTestType>, unsigned int, int>;
using BoundGainRecord = BoundMenuParam<CPEQMenuParam<float>, float, float>;
using BoundIntRecord = BoundMenuParam<CCompMenuParam<int>, int, int>;

// The type has a list of three texts, counted from 0, so index 1 is "Bell" and index 2 "High
// Shelf". The gain's list is empty, which makes every lookup in it miss.
void AddBoundVariables(ControllerTest::FakeModelConsole& fake)
{
    fake.addVariable(kBoundTypePath, {"Bell", 1, 50, "1", {"Low Shelf", "Bell", "High Shelf"}});
    fake.addVariable(kBoundGainPath, {"2.9 dB", 2.9, 60, "2.9", {}});
}

// Binds under the state mutex. SV_ASPECT_UNITS becomes the proxy's own aspect, which is why a call
// with SV_ASPECT_OWN goes out with "\f" in the tests below.
template <class T>
void BindBound(CSVParam<T>& proxy, std::string const& sv, bool meter)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    proxy.create("Preset", "Low Outputs PEQ", sv, meter, [](T) { return true; }, Junctra::SV_ASPECT_UNITS);
}

struct FloatIndexCase {
    float v;
    unsigned int index;
};

TEST(BoundMenuParamTest, TheEnumerationIndexOfEachKind)
{
    // Fractions are cut off, negatives and NaN give 0, and values too large stop at 4294967295.
    // Converting such floats directly to unsigned would be undefined. 4294967040 is the largest
    // float below 2^32 and must come through unchanged, so the upper limit may not cut in early.
    const FloatIndexCase floats[] = {{2.99f, 2},
                                     {2.0f, 2},
                                     {0.99f, 0},
                                     {-0.5f, 0},
                                     {-7.0f, 0},
                                     {std::numeric_limits<float>::quiet_NaN(), 0},
                                     {5e9f, 4294967295u},
                                     {std::numeric_limits<float>::infinity(), 4294967295u},
                                     {4294967040.0f, 4294967040u}};
    for (FloatIndexCase const& c : floats)
        EXPECT_EQ(c.index, BoundGainRecord::EnumIndex(c.v)) << c.v;
    // Negative ints and enumerations are not raised to 0 as floats are: -1 becomes 4294967295, far
    // past any list, so its text is "EMPTY" and not that of entry 0.
    EXPECT_EQ(4294967295u, BoundIntRecord::EnumIndex(-1));
    EXPECT_EQ(3u, BoundIntRecord::EnumIndex(3));
    EXPECT_EQ(4294967295u, BoundTypeRecord::EnumIndex(static_cast<eBoundTestType>(-1)));
    EXPECT_EQ(2u, BoundTypeRecord::EnumIndex(static_cast<eBoundTestType>(2)));
}

TEST(BoundMenuParamTest, SetsAndBumpsGoToTheModelAndNothingIsStored)
{
    // Proxies come first, then the records that refer to them, then the rig. Destruction runs in
    // reverse, so the console goes before the proxies bound to it.
    CSVParam<unsigned int> svType;
    CSVParam<float> svGain;
    BoundTypeRecord type(svType);
    BoundGainRecord gain(svGain);
    ProxyRig rig;
    AddBoundVariables(rig.fake);
    BindBound(svType, "Band_1_Type", false);
    BindBound(svGain, "Band_1_Gain", false);
    // Waits for both the type's list and the gain's report, since the lookups and the 2.9 expected
    // below depend on them having arrived.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return type.Display(static_cast<eBoundTestType>(2)) == "HIGH SHELF" && gain.Display() == "2.9 dB";
    }));
    // Drops the lines sent while binding. Otherwise the list request seen at the end could be the
    // one from binding and not the one from refresh.
    rig.fake.clearLines();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // The limits are set below what is sent, so local clamping would show: 25 would leave as
        // 10. The local value 1.0 differs from the model's 2.9, which tells the record's field and
        // the proxy's value apart.
        type.max = static_cast<eBoundTestType>(1);
        gain.max = 10.0f;
        gain.value = 1.0f;
        type.BumpValue(static_cast<eBoundTestType>(-1), SV_ASPECT_OWN);
        gain.SetValue(25.0f, SV_ASPECT_OWN);
        gain.BumpValue(-0.5f, Junctra::SV_ASPECT_STEP);
        gain.SetValue(40.0f, Junctra::SV_ASPECT_NORMALISED);
        EXPECT_EQ(1.0f, gain.value) << "the record keeps its value";
        EXPECT_EQ(2.9f, gain.GetValue()) << "until the model answers";
    }
    EXPECT_TRUE(rig.fake.waitForLine("bump \"" + kBoundTypePath + "\\f\" \"-1\"\n"))
        << "an enumeration's step travels as a signed integer, at the proxy's aspect";
    EXPECT_TRUE(rig.fake.waitForLine("set \"" + kBoundGainPath + "\\f\" \"25\"\n")) << "not clamped locally";
    EXPECT_TRUE(rig.fake.waitForLine("bump \"" + kBoundGainPath + "\\step\" \"-0.5\"\n")) << "aspect 8 as given";
    EXPECT_TRUE(rig.fake.waitForLine("set \"" + kBoundGainPath + "\\%\" \"40\"\n")) << "aspect 2 as given";

    // A unique_lock, because the mutex has to be released before the last wait; a lock_guard would
    // hold it to the end of the test.
    std::unique_lock<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ("BELL", type.Display(static_cast<eBoundTestType>(1)));
    EXPECT_EQ("EMPTY", type.Display(static_cast<eBoundTestType>(3))) << "past the list";
    EXPECT_EQ("EMPTY", type.Display(static_cast<eBoundTestType>(-1)));
    EXPECT_EQ("EMPTY", gain.Display(2.7f)) << "the gain has no list";
    type.refresh();
    guard.unlock();
    EXPECT_TRUE(rig.fake.waitForLine("lc \"" + kBoundTypePath + "\\EN\"\n"));
}

TEST(BoundMenuParamTest, ReadsSaturateAndTextsFollowTheUnitRule)
{
    // The proxies outlive the console, as the menus' globals do.
    CSVParam<int> svSlope;
    BoundIntRecord slope(svSlope);
    CSVParam<unsigned int> svType;
    BoundTypeRecord type(svType);
    ProxyRig rig;
    AddBoundVariables(rig.fake);
    BindBound(svSlope, "Band_1_Gain", false);
    BindBound(svType, "Band_1_Type", false);
    struct ReadCase {
        const char* pushed;
        int slope;
        eBoundTestType type;
        const char* text;
    };
    // Both proxies get the same push, but the type's proxy is unsigned: -2.9 reads as -2 for the
    // slope and 0 for the type. 1e12 stops at the largest int for both. A text that is no number
    // reads as 0 and is still shown as sent.
    const ReadCase cases[] = {
        {"2.7", 2, static_cast<eBoundTestType>(2), "2.7"},
        {"-2.9", -2, static_cast<eBoundTestType>(0), "-2.9"},
        {"1e12", std::numeric_limits<int>::max(), static_cast<eBoundTestType>(std::numeric_limits<int>::max()),
         "1E12"},
        {"Left", 0, static_cast<eBoundTestType>(0), "Left"},
    };
    for (ReadCase const& c : cases) {
        SCOPED_TRACE(c.pushed);
        rig.fake.pushChange(kBoundGainPath, c.pushed);
        rig.fake.pushChange(kBoundTypePath, c.pushed);
        // Each row's text differs from the row before, so the wait cannot end on an old report.
        // Both texts are awaited, as the two variables are reported separately.
        EXPECT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return slope.Display() == c.text && type.Display() == c.text;
        })) << slope.Display();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(c.slope, slope.GetValue());
        EXPECT_EQ(c.type, type.GetValue());
    }
}

TEST(BoundMenuParamTest, AMeterBindingAsksForNoList)
{
    CSVParam<float> svMeter;
    BoundGainRecord meter(svMeter);
    ProxyRig rig;
    AddBoundVariables(rig.fake);
    BindBound(svMeter, "Band_1_Gain", true);
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        meter.refresh();
        // The set is sent after the refresh and serves as a marker: once its line has arrived, a
        // list request made by the refresh would already be among the lines counted.
        meter.SetValue(1.0f, SV_ASPECT_OWN);
    }
    ASSERT_TRUE(rig.fake.waitForLine("set \"" + kBoundGainPath + "\\f\" \"1\"\n"));
    EXPECT_EQ(0u, rig.LinesOf("lc ").size()) << "neither at binding nor on refresh";
}

// A proxy bound through a console that has gone is bound again to the
// next one, and reports from it arrive.
TEST(BoundMenuParamTest, AProxyOutlivingItsConsoleCanBeBoundAgain)
{
    CSVParam<float> svGain;
    BoundGainRecord gain(svGain);
    {
        // The inner scope destroys the console while svGain is still bound to it, which is the
        // state the second binding has to cope with.
        ProxyRig first;
        AddBoundVariables(first.fake);
        BindBound(svGain, "Band_1_Gain", false);
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return gain.GetValue() == 2.9f;
        }));
    }
    ProxyRig second;
    AddBoundVariables(second.fake);
    // -6 differs from the 2.9 left over from the first console, so the final wait can only be met
    // by a report from the second.
    second.fake.pushChange(kBoundGainPath, "-6");
    EXPECT_NO_THROW(BindBound(svGain, "Band_1_Gain", false));
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return gain.GetValue() == -6.0f;
    }));
}

} // namespace
