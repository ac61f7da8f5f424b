// The utility settings and the output mutes: their fields after the utility
// menu's initialize, the value texts and row texts, the contrast mapping and
// what reaches the LCD, the contrast page's limits, and the mutes going to
// the model through their proxies without a local change.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "menus/utility/LCDContrastEditor.h"
#include "menus/utility/UtilityParams.h"
#include "modes/BannerSwitch.h"
#include "modes/StateMutex.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/LcdSingletonRig.h"

using ControllerTest::eventually;
using MenuTest::ProxyRig;

namespace {

// Checks the utility settings and output mutes, which are globals shared by the tests, so those
// that rely on their values call InitializeUtilityParams first. Plain settings are checked
// directly through their values and texts, and contrast also by the command bytes captured from
// the LCD. A mute takes a longer path: its request goes through the record and mailbox to a fake
// console, and the answer returns through the record's callback. Records, callbacks and switches
// that refer to a test's locals are released before that test ends.
struct UtilityFieldCase {
    const char* name;
    CMenuParam<int>* param;
    int value, max, min, step;
    const char* label;
    const char* format;
};

// The last n command bytes the LCD took.
std::vector<unsigned char> LastLcdCommands(size_t n)
{
    const std::vector<unsigned char> all = ControllerTest::LcdSingletonRig::Get().CommandBytes();
    // With fewer than n bytes, end minus n would point before the start. The short list returned
    // instead simply fails the caller's comparison.
    if (all.size() < n)
        return all;
    return std::vector<unsigned char>(all.end() - static_cast<long>(n), all.end());
}

} // namespace

TEST(UtilityParamsTest, InitializeGivesEveryFieldItsTableValue)
{
    // Both fields are first given values that differ from the table, 77 against 50 and 0 against
    // 1, so the test cannot pass on values that were already there.
    LcdContrast.value = 77;
    MuteHighR.value = 0;
    InitializeUtilityParams();
    const std::vector<UtilityFieldCase> cases = {
        {"contrast", &LcdContrast, 50, 100, 0, 1, "LCD Contrast", "%d%%"},
        {"time-out", &HomeTimeOut, 2, 8, 0, 1, "Home Screen Timeout", "%d"},
        {"banner", &SalesBannerSetting, 0, 1, 0, 1, "Sales Banner", "%d"},
        {"preset power-up", &PresetPowerup, 0, 1, 0, 1, "Preset Options", "%d"},
        {"mute power-up", &MutesPowerup, 0, 1, 0, 1, "Mute Options", "%d"},
        {"LowL", &MuteLowL, 1, 1, 0, 1, "MuteLowL", "%d"},
        {"LowR", &MuteLowR, 1, 1, 0, 1, "MuteLowR", "%d"},
        {"MidL", &MuteMidL, 1, 1, 0, 1, "MuteMidL", "%d"},
        {"MidR", &MuteMidR, 1, 1, 0, 1, "MuteMidR", "%d"},
        {"HighL", &MuteHighL, 1, 1, 0, 1, "MuteHighL", "%d"},
        {"HighR", &MuteHighR, 1, 1, 0, 1, "MuteHighR", "%d"},
    };
    for (const UtilityFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, c.param->value);
        EXPECT_EQ(c.value, c.param->defaultValue);
        EXPECT_EQ(c.max, c.param->max);
        EXPECT_EQ(c.min, c.param->min);
        EXPECT_EQ(c.step, c.param->step);
        EXPECT_EQ(c.label, c.param->label);
        EXPECT_EQ(c.format, c.param->format);
    }
    EXPECT_EQ(HomeViewMeters, HomeView.value);
    EXPECT_EQ(HomeViewNetwork, HomeView.max);
    EXPECT_EQ("HomeView", HomeView.label);
}

TEST(UtilityParamsTest, ValueTextsAndRowTexts)
{
    InitializeUtilityParams();
    struct TextCase {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The texts are made while this table is built, so the rows show the values just initialized.
    // Out-of-range values do not all give "Error": the banner shows "ON" for 2.
    const std::vector<TextCase> cases = {
        {"time-out -1", HomeTimeOut.Display(-1), "Error"},
        {"time-out 0", HomeTimeOut.Display(0), "10s"},
        {"time-out 2", HomeTimeOut.Display(2), "1min"},
        {"time-out 7", HomeTimeOut.Display(7), "10min"},
        {"time-out 8", HomeTimeOut.Display(8), "DISABLED"},
        {"time-out 9", HomeTimeOut.Display(9), "Error"},
        {"banner 0", SalesBannerSetting.Display(0), "OFF"},
        {"banner 2", SalesBannerSetting.Display(2), "ON"},
        {"mutes 1", MutesPowerup.Display(1), "MUTE ALL"},
        {"mutes 2", MutesPowerup.Display(2), "Error"},
        {"presets 0", PresetPowerup.Display(0), "CURRENT"},
        {"presets 1", PresetPowerup.Display(1), "STORED"},
        {"presets -1", PresetPowerup.Display(-1), "Error"},
        {"contrast", LcdContrast.Display(), "50%"},
        {"contrast row", LcdContrastGenerator("LCD CONTRAST : "), "LCD CONTRAST : 50%"},
        {"time-out row", HomeTimeOutGenerator("TIME OUT : "), "TIME OUT : 1min"},
        {"banner row", SalesBannerGenerator("SALES BANNER : "), "SALES BANNER : OFF"},
        {"mutes row", MutesPowerupGenerator("MUTES POWERUP : "), "MUTES POWERUP : CURRENT"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, c.text) << c.name;
    // Ties the text to the time: setting 2 reads "1min" and its entry is 60000 ms. Entry 8, shown
    // as "DISABLED", is 0.
    EXPECT_EQ(60000, timerValues[HomeTimeOut.value]);
    EXPECT_EQ(0, timerValues[8]);
}

TEST(UtilityParamsTest, TheTimeOutStopsAtDisabledWithoutWrapping)
{
    InitializeUtilityParams();
    // 2 + 20 would be 22 and is held at the maximum, 8. The single step after it starts on the
    // limit, where wrapping would show.
    HomeTimeOut.BumpValue(20, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(8, HomeTimeOut.value);
    HomeTimeOut.BumpValue(1, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ("DISABLED", HomeTimeOut.Display());
}

TEST(UtilityParamsTest, ContrastCommandValues)
{
    // The points fit 20 + setting * 18 / 100, rounded down: 94 adds 16.92 and gives 36, 95 adds
    // 17.1 and gives 37. A setting of 150 is held at the value for 100.
    const int points[][2] = {{0, 20}, {5, 20}, {6, 21}, {50, 29}, {94, 36}, {95, 37}, {99, 37}, {100, 38}, {150, 38}};
    for (const auto& p : points)
        EXPECT_EQ(p[1], LcdContrastType::CommandValue(p[0], 100)) << "setting " << p[0];
    // Before the utility menu's initialize the maximum is 0: no division by it.
    EXPECT_EQ(20, LcdContrastType::CommandValue(50, 0));
}

TEST(UtilityParamsTest, UpdateSendsTheContrastCommandToTheLcd)
{
    ControllerTest::LcdSingletonRig::Get();
    InitializeUtilityParams();
    // The second byte is the mapped value in hexadecimal: setting 50 maps to 29, which is 0x1D.
    const std::pair<int, unsigned char> cases[] = {{0, 0x14}, {50, 0x1D}, {100, 0x26}};
    for (const auto& c : cases) {
        LcdContrast.Update(c.first);
        EXPECT_EQ((std::vector<unsigned char>{0x81, c.second}), LastLcdCommands(2)) << "setting " << c.first;
    }
    // The last Update was given 100, yet the setting keeps its initial 50.
    EXPECT_EQ(50, LcdContrast.value) << "Update stores nothing";
}

TEST(UtilityParamsTest, TheContrastPageStopsAtItsLimitsAndAppliesEachStep)
{
    ControllerTest::LcdSingletonRig::Get();
    InitializeUtilityParams();
    LCDContrastEditor editor(nullptr);
    EXPECT_EQ(50.0f, editor.GetValue());
    // 50 - 80 is held at 0. The editor's float, the stored setting and the LCD must all follow.
    editor.BumpValue(-80.0f);
    EXPECT_EQ(0.0f, editor.GetValue());
    EXPECT_EQ(0, LcdContrast.value);
    EXPECT_EQ((std::vector<unsigned char>{0x81, 0x14}), LastLcdCommands(2));
    editor.BumpValue(250.0f);
    EXPECT_EQ(100.0f, editor.GetValue());
    EXPECT_EQ(100, LcdContrast.value);
    EXPECT_EQ((std::vector<unsigned char>{0x81, 0x26}), LastLcdCommands(2));
    // 100 - 49.5 leaves 50.5 in the editor, while the integer setting keeps 50.
    editor.BumpValue(-49.5f);
    EXPECT_EQ(50, LcdContrast.value) << "a part step is cut toward zero";
    EXPECT_EQ("50.5%", editor.GetValueText(50.5f));
}

TEST(UtilityParamsTest, AnUnboundMuteIsSilent)
{
    // Nothing here creates a record for this mute. Its own field keeps the initial 1 through the
    // set, the bump and the refresh, while GetValue() reads 0 from the unbound record.
    InitializeUtilityParams();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    MuteMidR.SetValue(0, SV_ASPECT_OWN);
    MuteMidR.BumpValue(1, SV_ASPECT_OWN);
    MuteMidR.refresh();
    EXPECT_EQ(1, MuteMidR.value);
    EXPECT_EQ(0, MuteMidR.GetValue());
    EXPECT_EQ("0", MuteMidR.Display());
    EXPECT_EQ("EMPTY", MuteMidR.Display(0));
}

TEST(UtilityParamsTest, AMuteGoesToTheModelAndChangesNothingUntilItAnswers)
{
    // Declared first so that it is destroyed last, after the guard and the callback's target, and
    // so the driver is published before the record is created.
    ProxyRig rig;
    InitializeUtilityParams();
    const std::string path = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";
    rig.fake.addVariable(path, {"Muted", 1, 1, "1", {"Unmuted", "Muted"}});
    // Atomic because the callback may run on another thread than the polling. The -1 is neither
    // mute state, so a first report can't be mistaken for it.
    std::atomic<int> reported{-1};
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // The name in outputMutes[0] has to match the end of the path given to the fake, or the
        // record would ask for a variable the fake does not have.
        svMuteLowL.create("Preset", "OutputGains", outputMutes[0].svName, false, [&](int v) {
            reported = v;
            return true;
        }, Junctra::SV_ASPECT_UNITS);
    }
    ASSERT_TRUE(eventually([&] { return reported.load() == 1; }));
    // The reported value does not show that the state names are in too, so they get a wait of
    // their own. "UNMUTED" for 0 can only come from the fake's list.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return MuteLowL.Display(0) == "UNMUTED";
    }));
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ("MUTED", MuteLowL.Display());
        EXPECT_EQ("EMPTY", MuteLowL.Display(-1));
        // Sets the field to 1 so that a SetValue(0) writing it locally would show.
        MuteLowL.value = 1;
        MuteLowL.SetValue(0, SV_ASPECT_OWN);
        EXPECT_EQ(1, MuteLowL.value) << "the field waits for the model's report";
    }
    // First the request must reach the fake, then its answer must come back through the callback
    // as 0.
    EXPECT_TRUE(eventually([&] { return !rig.LinesOf("set \"" + path + "\\f\" \"0\"").empty(); }));
    EXPECT_TRUE(eventually([&] { return reported.load() == 0; }));
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The callback refers to the local variable reported, so the registration has to end before
    // that goes out of scope.
    svMuteLowL.registration.destroy();
}

TEST(UtilityParamsTest, TheBannerSettingSwitchesTheBanner)
{
    InitializeUtilityParams();
    std::vector<std::pair<bool, bool>> switched;
    // Records each call as an (on, atOnce) pair in a local list, so the switch must be taken out
    // before the test returns.
    InstallSalesBannerSwitch([&](bool on, bool atOnce) { switched.emplace_back(on, atOnce); });
    SalesBannerSetting.BumpValue(1, Junctra::SV_ASPECT_UNITS); // the editor's step: on at once
    EXPECT_EQ(1, SalesBannerSetting.value);
    // 5 is held at 1, the value already set, yet the switch is called again: this is the second
    // {true, true}.
    SalesBannerSetting.SetValue(5, Junctra::SV_ASPECT_UNITS); // clamped
    EXPECT_EQ(1, SalesBannerSetting.value);
    SalesBannerSetting.Update(0); // the loaded setting: off, stores nothing
    EXPECT_EQ(1, SalesBannerSetting.value);
    SalesBannerSetting.Update(1); // on after the idle wait
    // With no switch installed the next SetValue must add nothing, so the list ends at four pairs.
    InstallSalesBannerSwitch(nullptr);
    SalesBannerSetting.SetValue(0, Junctra::SV_ASPECT_UNITS);
    const std::vector<std::pair<bool, bool>> expected = {{true, true}, {true, true}, {false, false}, {true, false}};
    EXPECT_EQ(expected, switched);
}
