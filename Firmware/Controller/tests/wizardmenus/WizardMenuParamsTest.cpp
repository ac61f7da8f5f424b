// The wizard parameters: bound ones forward sets and bumps to the model at
// the binding's aspect and keep nothing, read the model's value saturated,
// name values by the model's list; the configuration and local ones clamp
// and step here; the default value text fits the unit's 20-byte buffer.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "menus/wizard/WizardMenuParams.h"
#include "modes/StateMutex.h"
#include "tests/wizardmenus/WizardTestRig.h"

using WizardTest::ChoicesPath;
using WizardTest::SetLine;
using WizardTest::WizardPath;
using WizardTest::WizardRig;

namespace {

using ParamsGuard = std::lock_guard<std::recursive_mutex>;

// The two proxies are built here and bound to no model variable, so a set, a bump and a refresh
// must all come back without a console behind them.
TEST(WizardMenuParamsTest, UnboundParametersAreInertButSafe)
{
    ParamsGuard guard(getStateMutex());
    // No rig: whatever an earlier test bound has no console behind it now,
    // so rebind nothing and look at fresh proxies.
    CSVParam<unsigned int> svLone;
    WizardUnsignedRecord lone(svLone);
    CSVParam<int> svLoneSensitivity;
    WizardSensitivityRecord sensitivity(svLoneSensitivity);
    lone.SetValue(7, SV_ASPECT_OWN);
    lone.BumpValue(1, SV_ASPECT_OWN);
    lone.refresh();
    // The set of 7 and the bump of 1 leave no trace: an unbound parameter has no model value to
    // read and holds no copy of what was written.
    EXPECT_EQ(0u, lone.GetValue());
    EXPECT_EQ("0", lone.Display());
    // Display with an argument looks that number up in the list of names and finds none, while
    // Display without one gives the parameter's own value as text, here "0".
    EXPECT_EQ("EMPTY", lone.Display(0u));
    // A sensitivity takes its maximum from the size of its list, so without a list it is 0.
    EXPECT_EQ(0, sensitivity.GetMax());
}

TEST(WizardMenuParamsTest, SetsGoToTheModelAtTheBindingsAspectAndKeepNothing)
{
    WizardRig rig;
    ASSERT_TRUE(rig.WaitForState(0));
    {
        ParamsGuard guard(getStateMutex());
        // A known starting value, so that the check after the writes can tell whether one of them
        // reached this field.
        WizardState.value = 0;
        WizardState.SetValue(7, SV_ASPECT_OWN);
        // The normalised aspect goes out with \% added to the path, which is how the two sets of 7
        // can be told apart in the lines below.
        WizardState.SetValue(7, Junctra::SV_ASPECT_NORMALISED);
        WizardEvent.SetValue(WizardEventExit, Junctra::SV_ASPECT_UNITS);
        LowAmplifierLevel.BumpValue(-2.5f, SV_ASPECT_OWN);
        EXPECT_EQ(0u, WizardState.value) << "the value field is the menu's, not the write's";
    }
    // The guard's block has ended by now, so the wait for the console's lines does not keep the
    // state mutex from other threads.
    EXPECT_TRUE(rig.proxies.fake.waitForLine(SetLine(WizardPath("WizardState"), "7")))
        << "aspect 10 is the binding's own, aspect 1, and nothing clamps it to the maximum 1";
    EXPECT_TRUE(rig.proxies.fake.waitForLine(SetLine(WizardPath("WizardState"), "7", "\\%")));
    EXPECT_TRUE(rig.proxies.fake.waitForLine(SetLine(WizardPath("WizardEvent"), "3")));
    // A bump is a command of its own with \f after the path, and it carries the step, -2.5, not a
    // resulting level.
    EXPECT_TRUE(rig.proxies.fake.waitForLine("bump \"" + ChoicesPath("LowAmplifierLevel") + "\\f\" \"-2.5\"\n"));
}

TEST(WizardMenuParamsTest, ReadsAndTextsFollowTheModel)
{
    WizardRig rig;
    // These three choices join the fake model after the rig is built, so their lists are not yet
    // known to the parameters.
    rig.Add(ChoicesPath("MidAmplifierSensitivity"), {"0", 0, 0, "0", {"+4 dBu", "0 dBV", "-10 dBV"}});
    rig.Add(ChoicesPath("LowAmplifierLevel"), {"0 %", 0, 0, "0", {"Zero", "One", "Two", "Three"}});
    rig.Add(ChoicesPath("MainSpeakerMode"), {"Two Way", 0, 0, "0", {"Full Range", "Two Way"}});
    {
        ParamsGuard guard(getStateMutex());
        EXPECT_EQ(0, MidAmplifierSensitivity.GetMax()) << "no list has arrived yet";
        // The maximum is still 0 just before this call; the polls below then expect the names of
        // the added lists.
        _WizardMenu.reconfig(nullptr);
    }
    rig.proxies.fake.pushChange(WizardPath("WizardEvent"), "3");
    rig.proxies.fake.pushChange(WizardPath("LastLoadStatus"), "Preset 4 failed");
    rig.proxies.fake.pushChange(ChoicesPath("HighAmplifierLevel"), "57.9");
    EXPECT_TRUE(rig.WaitForText([] { return MidAmplifierSensitivity.Display(2); }, "-10 dBV"))
        << "a text with a unit word keeps its case";
    EXPECT_TRUE(rig.WaitForText([] { return LowAmplifierLevel.Display(3.0f); }, "THREE"));
    EXPECT_TRUE(rig.WaitForText([] { return MainSpeakerMode.Display(0); }, "FULL RANGE"));
    EXPECT_TRUE(rig.WaitForText([] { return LastLoadStatus.Display(); }, "PRESET 4 FAILED"));
    EXPECT_TRUE(rig.WaitForText([] { return std::to_string(WizardEvent.GetValue()); }, "3"));
    // std::to_string prints six decimals of the nearest float to 57.9, hence the trailing 2; a
    // double would give 57.900000.
    EXPECT_TRUE(rig.WaitForText([] { return std::to_string(HighAmplifierLevel.GetValue()); }, "57.900002"));
    // Taken only after the polls and declared after the rig, so it is released before the rig is
    // torn down.
    ParamsGuard guard(getStateMutex());
    // The list has three names at indexes 0 to 2, and the maximum reads 3.
    EXPECT_EQ(3, MidAmplifierSensitivity.GetMax()) << "the list's size";
    EXPECT_EQ(0, HighAmplifierSensitivity.GetMax()) << "a sensitivity whose list is empty";
    EXPECT_EQ(0u, LastLoadStatus.GetValue()) << "a text reads as the number 0";
    EXPECT_EQ(1, MainSpeakerMode.GetMax()) << "every other parameter keeps its maximum";

    struct LevelCase {
        float v;
        const char* text;
    };
    // A float is cut toward zero before the lookup: 2.9 gives index 2, "TWO". A negative float
    // gives index 0, unlike the negative int further down, and 4.0 is one past the four names.
    for (LevelCase const& c : {LevelCase{2.9f, "TWO"}, LevelCase{-1.0f, "ZERO"}, LevelCase{3.0f, "THREE"},
                               LevelCase{4.0f, "EMPTY"}})
        EXPECT_EQ(c.text, LowAmplifierLevel.Display(c.v)) << c.v;
    EXPECT_EQ("TWO WAY", MainSpeakerMode.Display(1));
    EXPECT_EQ("EMPTY", MainSpeakerMode.Display(-1)) << "a negative int is past every list";
    EXPECT_EQ("EMPTY", MainSpeakerMode.Display(2));
}

TEST(WizardMenuParamsTest, ReportsReachTheirHandlersAsUnsignedNumbers)
{
    WizardRig rig;
    // Reading state 0 first shows that the model is answering before the changes whose order
    // matters are pushed.
    ASSERT_TRUE(rig.WaitForState(0));
    // One connection keeps the order: the three choices, then the marker.
    rig.proxies.fake.pushChange(ChoicesPath("HighAmplifierLevel"), "57.9");
    rig.proxies.fake.pushChange(ChoicesPath("MidAmplifierLevel"), "-3");
    rig.proxies.fake.pushChange(ChoicesPath("LowAmplifierBridgeMode"), "-1");
    rig.proxies.fake.pushChange(WizardPath("WizardStartFrom"), "1");
    // Waiting for the marker is enough: it was pushed last, so once it is seen the three choices
    // before it have been reported too.
    ASSERT_TRUE(ControllerTest::eventually([&] { return rig.handler.Saw("startfrom 1"); }));
    const std::vector<std::string> reports = rig.handler.Reports();
    std::size_t marker = 0;
    // The search needs no end check, because the assertion above has already found the marker
    // among the reports.
    while (reports[marker] != "startfrom 1")
        ++marker;
    // The index is unsigned, so with fewer than three reports before the marker the subtractions
    // below would wrap and read outside the vector.
    ASSERT_GE(marker, 3u);
    // Counting back from the marker keeps the check independent of how many reports came earlier.
    EXPECT_EQ("choice 57", reports[marker - 3]) << "a float is cut toward zero";
    EXPECT_EQ("choice 0", reports[marker - 2]) << "a negative float gives 0";
    EXPECT_EQ("choice 4294967295", reports[marker - 1]) << "an int passes by its bit pattern";

    // Each of these four variables has its own kind of report. They are looked for one at a time,
    // so their order is not tested.
    rig.proxies.fake.pushChange(WizardPath("WizardExit"), "1");
    rig.proxies.fake.pushChange(WizardPath("WizardRunAll"), "2");
    rig.proxies.fake.pushChange(WizardPath("WizardEvent"), "4");
    rig.proxies.fake.pushChange(WizardPath("WizardState"), "44");
    for (const char* report : {"exit 1", "runall 2", "event 4", "state 44"})
        EXPECT_TRUE(ControllerTest::eventually([&] { return rig.handler.Saw(report); })) << report;
}

TEST(WizardMenuParamsTest, ConfigurationAndLocalParametersClampHere)
{
    ParamsGuard guard(getStateMutex());
    // Sets the ranges and values from the table first, because the clamping below works on each
    // parameter's minimum and maximum, which another test may have left changed.
    InitializeWizardMenuParams();
    struct ConfigCase {
        CWizardMenuParam<unsigned int>* param;
        unsigned int v;
        const char* text;
    };
    // CrossoverConfig's last name is at index 4; 5 has no name and gives "Error", where the
    // model's lists give "EMPTY".
    for (ConfigCase const& c : {ConfigCase{&CrossoverConfig, 4, "2X6"}, ConfigCase{&CrossoverConfig, 5, "Error"},
                                ConfigCase{&InputConfig, 0, "MONO"}, ConfigCase{&GEQConfig, 1, "DUAL MONO"}})
        EXPECT_EQ(c.text, c.param->Display(c.v)) << c.param->label << " " << c.v;
    InputConfig.value = 0;
    EXPECT_EQ("MONO", InputConfig.Display());

    GEQConfig.value = 1;
    // The cast turns -2 into 4294967294. Added to 1 as unsigned it would be 4294967295 and end at
    // the upper limit, so the step has to be taken as signed: 1 - 2 = -1, raised to 0.
    GEQConfig.BumpValue(static_cast<unsigned int>(-2), Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0u, GEQConfig.value) << "a step below the minimum gives the minimum";
    CrossoverConfig.SetValue(9, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(4u, CrossoverConfig.value);

    // Both ends of the range 1 to 12 are crossed: 11 + 3 = 14 becomes 12, then 12 - 20 = -8
    // becomes 1.
    FenrixSelectedBand.value = 11;
    FenrixSelectedBand.BumpValue(3, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(12, FenrixSelectedBand.GetValue());
    FenrixSelectedBand.BumpValue(-20, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(1, FenrixSelectedBand.GetValue());
}

TEST(WizardMenuParamsTest, InitializeSetsTheTablesValues)
{
    ParamsGuard guard(getStateMutex());
    // The three values differ from those in the table, so the checks pass only if the call really
    // overwrites them.
    CrossoverConfig.value = 0;
    TunoraChoice.value = static_cast<eTunoraChoice>(0);
    FenrixSelectedBand.value = 7;
    InitializeWizardMenuParams();
    EXPECT_EQ(4u, CrossoverConfig.value);
    EXPECT_EQ(1, static_cast<int>(TunoraChoice.value));
    EXPECT_EQ(1, FenrixSelectedBand.value);
    // Maximum, label and format come from the same table as the values, for bound parameters as
    // well as local ones.
    EXPECT_EQ(12, FenrixSelectedBand.max);
    EXPECT_EQ(8, TunoraSelectedBand.max);
    EXPECT_EQ(100.0f, HighAmplifierLevel.max);
    EXPECT_EQ("Run All Complete", WizardExit.label);
    EXPECT_EQ("%d", LowAmplifierBridgeMode.format);
    EXPECT_EQ(4, static_cast<int>(WizardEvent.max));
}

TEST(WizardMenuParamsTest, TheDefaultValueTextFitsTheBuffer)
{
    // A fresh parameter outside the table, so its text depends on nothing but the format given
    // here and the number.
    CWizardMenuParam<int> plain;
    plain.format = "%d";
    EXPECT_EQ("5", plain.Display(5));
    plain.format = "band number %d of the set";
    // 19 characters and the closing null fill the 20 bytes; a longer text is cut without an error.
    EXPECT_EQ("band number 5 of th", plain.Display(5)) << "cut at 19 characters";
    CWizardMenuParam<float> level;
    // The doubled percent sign prints as one, so a percent unit in a format string has to be
    // written twice.
    level.format = "%0.1f %%";
    EXPECT_EQ("2.5 %", level.Display(2.5f));
}

} // namespace
