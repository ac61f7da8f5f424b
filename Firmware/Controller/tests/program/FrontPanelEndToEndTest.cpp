// The whole front panel from power-up: the controller program beside the
// model program (nodsp, own ports, flash root and shared-memory prefix) and
// the simulated panel. Home shows the current preset and its four views
// (SELECT saves each), every key opens its screen with its LED and BACK
// returns Home with the LED off; a store and a recall through the panel
// reach the model, which the tests ask on a console of their own; a
// configuration change of the model returns Home and reshapes the band
// menus; the encoder scrolls a long name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "tests/program/FrontPanelUnit.h"
#include "tests/support/ChainConfigStrings.h"
#include "tests/support/GeqMarkerReading.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelConsoleClient.h"
#include "tests/support/ModelProgramRig.h"

namespace {

using ProgramTest::HomeHeader;
using ProgramTest::kStoreLed;
using ProgramTest::Within;

const std::string kPresets = "\\\\Storage\\Presets\\SV\\";

class FrontPanelEndToEnd : public ControllerTest::FrontPanelUnit {
protected:
    // A settings file whose output mutes are those that the factory presets
    // hold (all playing), so that applying them at power-up changes nothing.
    // Without a file the power-up mutes every output: preset 1 then holds
    // unsaved changes ("EDIT").
    void WriteSettingsWithTheOutputsPlaying(const std::string& more = {})
    {
        std::string text = "<Pelko>";
        for (const char* mute : {"MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR"})
            text += std::string("<") + mute + ">0</" + mute + ">";
        std::ofstream(root + "/PelkoController.xml") << text << more << "</Pelko>";
    }
    // The model on the simulated DSP, and the controller beside it with its
    // LCD mirror open.
    ::testing::AssertionResult StartOnTheSimulatedDsp()
    {
        if (!model.start(ControllerTest::ModelProgramRig::kWithSimulatedDsp) || !model.waitUntilReady())
            return ::testing::AssertionFailure() << model.log();
        StartController();
        return ViewerOpen();
    }
    // RECALL, one step to preset 2 and RECALL, until the frame shows home.
    ::testing::AssertionResult RecallPresetTwo(ControllerTest::ModelConsoleClient& console, const Predicate& home)
    {
        return RecallPreset(1, "2: " + console.get(kPresets + "Name_2"), home);
    }
};

TEST_F(FrontPanelEndToEnd, HomeItsViewsAndEveryKeysScreenWithItsLed)
{
    WriteSettingsWithTheOutputsPlaying();
    ASSERT_TRUE(model.start()) << model.log();
    StartController();
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ControllerTest::ModelConsoleClient console(model.consolePort());
    ASSERT_TRUE(console.connected()) << model.log();
    const std::string name = console.get(kPresets + "Name_1");
    ASSERT_FALSE(name.empty());
    // Home: preset 1 of the user bank, with its name, and nothing unsaved.
    const auto home = FrameWhere([&](const ControllerTest::LcdTextReader& reader) {
        return HomeHeader(reader, "1", "USER") && reader.Find(name, Font8x16Font).has_value();
    });
    ASSERT_TRUE(home.has_value()) << LastTexts();
    EXPECT_EQ("0", console.get(kPresets + "Changed"));
    EXPECT_FALSE(Led(kStoreLed));

    // SELECT steps through the views and saves each.
    struct ViewStep {
        int view;
        std::vector<std::string> texts;
        sFont const* font;
    };
    const ViewStep views[] = {
        {1, {"COMPRESSOR", "HIGH LIMITER"}, &Font3x5Font},
        {2, {"RTA"}, &Font3x5Font},
        {3, {"Version: 1.2.0.1", "IP: "}, &Font5x8Font},
    };
    for (const ViewStep& step : views) {
        SCOPED_TRACE(step.view);
        const std::string saved = "<HomeView>" + std::to_string(step.view) + "</HomeView>";
        ASSERT_TRUE(Press(KEY_SELECT, [&] {
            return Within(std::chrono::seconds(30),
                          [&] { return Read("PelkoController.xml").find(saved) != std::string::npos; });
        })) << Read("controller.log");
        if (step.view == 3) {
            // The address follows the prefix: find the line by its start.
            EXPECT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                            return reader.Find("Version: 1.2.0.1", Font5x8Font).has_value() &&
                                   reader.Find("IP:", Font5x8Font).has_value();
                        }).has_value());
        } else {
            EXPECT_TRUE(FrameShowing(step.texts, *step.font));
        }
    }
    ASSERT_TRUE(Press(KEY_SELECT, [&] {
        return Within(std::chrono::seconds(30),
                      [&] { return Read("PelkoController.xml").find("<HomeView>0</HomeView>") != std::string::npos; });
    }));

    // Every key opens its screen with its LED; BACK returns Home, LED off.
    struct KeyStep {
        KEY_ID key;
        int led;
        const char* title; // in the 5 x 8 font
    };
    const KeyStep keys[] = {
        {KEY_WIZARD, 0, "WIZARD MENU"},
        {KEY_RECALL, 1, "RECALL PRESET"},
        {KEY_STORE, 2, "Edit Name (Preset1)"},
        {KEY_UTILITY, 3, "UTILITY MENU"},
        {KEY_GEQ, 4, "GRAPHIC EQ MENU"},
        {KEY_XOVER, 5, "CROSSOVER MENU"},
        {KEY_PEQ, 6, "PARAMETRIC EQ MENU"},
        {KEY_FENRIX, 7, "FENRIX MENU"},
        {KEY_COMPRESSOR, 8, "COMPRESSOR MENU"},
        {KEY_DELAY, 9, "DELAY MENU"},
        {KEY_SUBHARMONIC, 10, "SUBHARMONIC SYNTH MENU"},
        {KEY_LIMITER, 11, "LIMITER MENU"},
        {KEY_RTA, 12, "RTA MENU"},
    };
    for (const KeyStep& step : keys) {
        SCOPED_TRACE(step.title);
        EXPECT_TRUE(Press(step.key, [&] { return FrameShowing({step.title}, Font5x8Font); })) << Read("controller.log");
        EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return Led(step.led); }));
        if (step.key == KEY_GEQ) {
            // The last band's row marks the graph's last bar.
            panel.turn(32);
            EXPECT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                            return reader.Find("20.0 kHz", Font3x5Font).has_value() &&
                                   ControllerTest::GeqMarkedBands(reader.Frame()) == std::set<int>{30};
                        }).has_value())
                << LastTexts();
        }
        EXPECT_TRUE(Press(KEY_BACK, [&] {
            return FrameWhere(
                       [](const ControllerTest::LcdTextReader& reader) { return HomeHeader(reader, "1", "USER"); })
                .has_value();
        }));
        EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return !Led(step.led); }));
    }
}

// Without a settings file the power-up mutes every output, which preset 1
// plays: the model reports unsaved changes, Home shows "EDIT" and the STORE
// LED is lit. STORE opens the naming page, SELECT and one encoder step change
// the name's first letter, STORE ends the naming and STORE stores: the model
// takes the new name and clears its mark. RECALL, one step and RECALL recall
// preset 2, and the model's current preset follows.
TEST_F(FrontPanelEndToEnd, AStoreAndARecallThroughThePanelReachTheModel)
{
    ASSERT_TRUE(model.start()) << model.log();
    StartController();
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ControllerTest::ModelConsoleClient console(model.consolePort());
    ASSERT_TRUE(console.connected()) << model.log();
    ASSERT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                    return HomeHeader(reader, "1", "EDIT");
                }).has_value())
        << LastTexts();
    EXPECT_EQ("1", console.get(kPresets + "Changed"));
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return Led(kStoreLed); }));

    const std::string before = console.get(kPresets + "Name_1");
    ASSERT_TRUE(!before.empty() && before[0] >= 'A' && before[0] < 'Z') << before;
    std::string renamed = before;
    renamed[0] = static_cast<char>(renamed[0] + 1);
    ASSERT_TRUE(Press(KEY_STORE, [&] { return FrameShowing({"Edit Name (Preset1)"}, Font5x8Font); }))
        << Read("controller.log");
    // In the Store state SELECT and STORE act when released. SELECT: the
    // encoder now changes the letter under the cursor.
    ASSERT_TRUE(Tap(KEY_SELECT, Showing({"<ROTATE> - MODIFY CHARACTER"}, Font3x5Font))) << LastTexts();
    panel.turn(1);
    ASSERT_TRUE(FrameShowing({renamed}, Font8x16Font)) << LastTexts();
    ASSERT_TRUE(Tap(KEY_STORE, Showing({"STORE PRESET", "1: " + renamed}, Font5x8Font))) << LastTexts();
    ASSERT_TRUE(Tap(KEY_STORE, [&](const ControllerTest::LcdTextReader& reader) {
        return HomeHeader(reader, "1", "USER") && reader.Find(renamed, Font8x16Font).has_value();
    })) << LastTexts();
    EXPECT_EQ(renamed, console.get(kPresets + "Name_1"));
    EXPECT_EQ("0", console.get(kPresets + "Changed"));
    EXPECT_EQ("1", console.get(kPresets + "CurrentPreset"));
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return !Led(kStoreLed); }));

    const std::string second = console.get(kPresets + "Name_2");
    ASSERT_TRUE(RecallPresetTwo(console, [&](const ControllerTest::LcdTextReader& reader) {
        return HomeHeader(reader, "2", "USER") && reader.Find(second, Font8x16Font).has_value();
    }));
    EXPECT_EQ("2", console.get(kPresets + "CurrentPreset"));
    EXPECT_EQ("0", console.get(kPresets + "Changed"));
}

// A recall reloads the chain, which drops every subscription into it, and
// the controller subscribes to the new chain's values anew, also when the
// preset holds the chain already loaded; then a console sets a GEQ band and a
// PEQ gain. The GEQ page and the room EQ's page show the model's values, and
// the six mute LEDs (lit while muted) the model's six mutes: all muted by the
// settings file at power-up, all playing after the recall of factory
// preset 2.
TEST_F(FrontPanelEndToEnd, AfterARecallThePagesAndTheMuteLedsFollowTheModel)
{
    std::string settings = "<Pelko><HomeTimeOut>8</HomeTimeOut>";
    for (const char* mute : {"MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR"})
        settings += std::string("<") + mute + ">1</" + mute + ">";
    std::ofstream(root + "/PelkoController.xml") << settings << "</Pelko>";
    ASSERT_TRUE(StartOnTheSimulatedDsp());
    ControllerTest::ModelConsoleClient console(model.consolePort());
    ASSERT_TRUE(console.connected()) << model.log();
    // Home with the preset's number and name.
    const auto home = [&](const std::string& number) {
        const std::string name = console.get(kPresets + "Name_" + number);
        return [number, name](const ControllerTest::LcdTextReader& reader) {
            const auto shown = reader.Find(number, Font7x13Font);
            return shown && shown->y == 0 && reader.Find(name, Font8x16Font).has_value();
        };
    };
    ASSERT_TRUE(FrameWhere(home("1")).has_value()) << LastTexts();

    // The mute LEDs are LEDs 13 to 18: byte 9 of the image, from bit 0x04.
    const std::string outputs = "\\\\Preset\\OutputGains\\SV\\";
    const char* const mutes[6] = {"LowLeftOutputMute",  "LowRightOutputMute", "MidLeftOutputMute",
                                  "MidRightOutputMute", "HighLeftOutputMute", "HighRightOutputMute"};
    std::string mismatch;
    const auto ledsFollowTheModel = [&](const std::string& wanted) {
        mismatch.clear();
        for (int i = 0; i < 6; ++i) {
            const std::string muted = console.get(outputs + mutes[i] + "\\f");
            const bool lit = (panel.ledImage()[9] & (0x04 << i)) != 0;
            if (muted != wanted || lit != (muted == "1"))
                mismatch += std::string(mutes[i]) + " " + muted + (lit ? " lit; " : " dark; ");
        }
        return mismatch.empty();
    };
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] { return ledsFollowTheModel("1"); })) << mismatch;

    ASSERT_TRUE(RecallPresetTwo(console, home("2")));
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] { return console.get(kPresets + "CurrentPreset") == "2"; }));
    EXPECT_TRUE(Within(std::chrono::seconds(30), [&] { return ledsFollowTheModel("0"); })) << mismatch;

    // The number in a text (the page's and the model's texts of units
    // differ), as one text for both.
    const auto number = [](const std::string& text) {
        const std::size_t start = text.find_first_of("-0123456789");
        return start == std::string::npos ? "(no number in '" + text + "')"
                                          : std::to_string(std::strtod(text.c_str() + start, nullptr));
    };
    // The value of the page's row whose label starts with the text.
    const auto rowValue = [&](const ControllerTest::LcdTextReader& reader, const std::string& label, int valueX) {
        for (int y : {8, 16, 24}) {
            if (reader.ReadAt(10, y, Font3x5Font).text.rfind(label, 0) == 0)
                return number(reader.ReadAt(valueX, y, Font3x5Font).text);
        }
        return std::string("(no row)");
    };
    // The page's row shows what the model holds.
    const auto shows = [&](const std::string& path, const std::string& label, int valueX) {
        const std::string held = number(console.get(path + "\\f"));
        const Predicate showsHeld = [&](const ControllerTest::LcdTextReader& reader) {
            return rowValue(reader, label, valueX) == held;
        };
        if (showsHeld(ControllerTest::LcdTextReader(viewer.lastFrame())) ||
            FrameWhere(showsHeld, std::chrono::seconds(30)).has_value())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << label << ": the model holds " << held << ", the page shows "
               << rowValue(ControllerTest::LcdTextReader(viewer.lastFrame()), label, valueX) << "; " << LastTexts();
    };

    // The GEQ page: its third row is the first band.
    const std::string band = "\\\\Preset\\StereoGEQ\\SV\\20 Hz";
    ASSERT_TRUE(Press(KEY_GEQ, [&] { return FrameShowing({"GRAPHIC EQ MENU"}, Font5x8Font); })) << LastTexts();
    EXPECT_TRUE(shows(band, "20 Hz", 90));
    ASSERT_EQ(0u, console.set(band, console.get(band + "\\f") == "-4.5" ? "3.5" : "-4.5").rfind("setr", 0));
    EXPECT_TRUE(shows(band, "20 Hz", 90));
    ASSERT_TRUE(Press(KEY_BACK, [&] { return FrameWhere(home("2")).has_value(); })) << LastTexts();

    // The room EQ's page, four rows down: band 1's gain.
    const std::string gain = "\\\\Preset\\RoomEQ\\SV\\Band_1_Gain";
    ASSERT_TRUE(Press(KEY_PEQ, [&] { return FrameShowing({"PARAMETRIC EQ MENU"}, Font5x8Font); })) << LastTexts();
    ASSERT_TRUE(Press(KEY_SELECT, [&] { return FrameShowing({"FLATTEN"}, Font3x5Font); })) << LastTexts();
    panel.turn(4);
    ASSERT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                    return reader.Find("BAND1 GAIN", Font3x5Font).has_value();
                }).has_value())
        << LastTexts();
    EXPECT_TRUE(shows(gain, "BAND1 GAIN", 88));
    ASSERT_EQ(0u, console.set(gain, console.get(gain + "\\f") == "-7.5" ? "6" : "-7.5").rfind("setr", 0));
    EXPECT_TRUE(shows(gain, "BAND1 GAIN", 88));
    EXPECT_TRUE(ledsFollowTheModel("0")) << mismatch;
}

// A configuration change of the model while a block menu's page is open:
// "Configuring" and "Please Wait..." show, then Home. The band menus then
// open at the roots of the new shape: crossover layout 0 (the high outputs
// alone) gives the limiter, PEQ and delay menus their one-band shape and the
// crossover menu the high band's page.
TEST_F(FrontPanelEndToEnd, AConfigurationChangeShowsConfiguringThenHomeAndTheMenusOpenAtTheirNewRoots)
{
    WriteSettingsWithTheOutputsPlaying();
    // With the DSP the chain load keeps it muted for 100 ms after the push,
    // so "Configuring" stays up for a few of the display's 50 ms cycles;
    // without it the load takes a few milliseconds and a loaded machine can
    // go Home before the screen was ever drawn.
    ASSERT_TRUE(StartOnTheSimulatedDsp());
    ControllerTest::ModelConsoleClient console(model.consolePort());
    ASSERT_TRUE(console.connected()) << model.log();
    const auto home = [](const ControllerTest::LcdTextReader& reader) {
        return HomeHeader(reader, "1", "USER") || HomeHeader(reader, "1", "EDIT");
    };
    ASSERT_TRUE(FrameWhere(home).has_value()) << LastTexts();
    // The shipped chain has three output bands: the limiter menu lists them.
    // Its low band's page is open when the configuration changes.
    ASSERT_TRUE(Press(KEY_LIMITER, [&] { return FrameShowing({"LOW OUTPUT LIMITER MENU"}, Font3x5Font); }))
        << LastTexts();
    panel.turn(2);
    ASSERT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                    const auto row = reader.Find("LOW OUTPUT LIMITER MENU", Font3x5Font);
                    return row && row->AllInverted();
                }).has_value())
        << LastTexts();
    ASSERT_TRUE(Press(KEY_SELECT, [&] { return FrameShowing({"THRESHOLD", "GLIDEK"}, Font3x5Font); })) << LastTexts();

    const std::string reply =
        console.set("\\\\Node\\Wizard\\SV\\ConfigString", ControllerTest::chainConfigString(true, 0));
    ASSERT_EQ(0u, reply.rfind("set", 0)) << reply;
    EXPECT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                    return reader.Find("Configuring", Font8x16Font) && reader.Find("Please Wait...", Font7x13Font);
                }).has_value())
        << LastTexts();
    ASSERT_TRUE(FrameWhere(home).has_value()) << LastTexts();

    struct RootCase {
        KEY_ID key;
        const char* title; // in the 5 x 8 font
        std::vector<std::string> shown;
        std::vector<std::string> gone;
    };
    const RootCase roots[] = {
        {KEY_LIMITER,
         "LIMITER MENU",
         {"LIMITER", "THRESHOLD", "GLIDEK"},
         {"HIGH OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        {KEY_PEQ, "PARAMETRIC EQ MENU", {"Tunora MENU", "HIGH OUTPUT PEQ MENU"}, {"MID OUTPUT PEQ MENU"}},
        {KEY_DELAY, "DELAY MENU", {"INPUT DELAY MENU", "HIGH OUTPUT DELAY MENU"}, {"MID OUTPUT DELAY MENU"}},
        {KEY_XOVER, "CROSSOVER MENU", {"HP FREQUENCY", "HP TYPE"}, {"HIGH BAND MENU", "MID BAND MENU"}},
    };
    for (const RootCase& menu : roots) {
        SCOPED_TRACE(menu.shown.front());
        const auto frame = [&] {
            std::optional<ControllerTest::LcdFrame> shown;
            Press(menu.key, [&] {
                shown = FrameWhere([&](const ControllerTest::LcdTextReader& reader) {
                    return reader.Find(menu.title, Font5x8Font) && Showing(menu.shown, Font3x5Font)(reader);
                });
                return shown.has_value();
            });
            return shown;
        }();
        ASSERT_TRUE(frame.has_value()) << LastTexts();
        const ControllerTest::LcdTextReader reader(*frame);
        for (const std::string& text : menu.gone)
            EXPECT_FALSE(reader.Find(text, Font3x5Font).has_value()) << text;
        ASSERT_TRUE(Press(KEY_BACK, [&] { return FrameWhere(home).has_value(); })) << LastTexts();
    }
}

// The encoder scrolls a long preset name on Home from one character to the
// next and stops at both ends: past the last character a step back shows the
// last two, past the first a step on shows the name from its second.
TEST_F(FrontPanelEndToEnd, TheEncoderScrollsALongNameAndStopsAtBothEnds)
{
    WriteSettingsWithTheOutputsPlaying();
    ASSERT_TRUE(model.start()) << model.log();
    StartController();
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ControllerTest::ModelConsoleClient console(model.consolePort());
    ASSERT_TRUE(console.connected()) << model.log();
    const std::string name = "Main Hall Evening Programme";
    console.set(kPresets + "Name_1", name);
    const std::string ellipsis = "\x80";
    // The name's place on Home, from its left end.
    const auto nameShows = [](const std::string& start) {
        return [start](const ControllerTest::LcdTextReader& reader) {
            const auto row = reader.Find(start, Font8x16Font);
            return row && row->x == 25 && row->y == 3;
        };
    };
    ASSERT_TRUE(FrameWhere(nameShows(name.substr(0, 4))).has_value()) << LastTexts();
    struct ScrollStep {
        const char* what;
        int steps;
        std::string start;
        bool whole; // the text is all that shows
    };
    const ScrollStep steps[] = {
        {"one step on", 1, ellipsis + name.substr(1, 3), false},
        {"far past the end", 60, ellipsis + name.substr(name.size() - 1), true},
        {"one step back from the end", -1, ellipsis + name.substr(name.size() - 2), true},
        {"far past the start", -60, name.substr(0, 4), false},
        {"one step on from the start", 1, ellipsis + name.substr(1, 3), false},
    };
    for (const ScrollStep& step : steps) {
        SCOPED_TRACE(step.what);
        panel.turn(step.steps);
        const auto frame = FrameWhere(nameShows(step.start));
        ASSERT_TRUE(frame.has_value()) << LastTexts();
        if (step.whole) {
            const auto rows = ControllerTest::LcdTextReader(*frame).Rows(Font8x16Font, rectangle(25, 0, 127, 20));
            ASSERT_EQ(1u, rows.size());
            EXPECT_EQ(step.start, rows[0].Text());
        }
    }
}

} // namespace
