// The setup wizard on the whole unit: the controller program on the
// simulated front panel, on the TCP console of the model program (nodsp,
// own ports, shared-memory prefix and a copy of the repository's flash tree
// with its speaker-tuning and amplifier files as flash root). A relay between
// the two records what the controller sends and every wizard state the
// model reports; a second console client reads the model's values. Keys and
// encoder turns go through the panel; every step waits for the model's state
// and the page on the LCD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/program/FrontPanelUnit.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/GoldenFrame.h"

namespace {

using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using std::chrono::seconds;

const std::string kWizard = "\\\\Node\\Wizard\\SV\\";
const std::string kChoices = "\\\\Node\\SetupWizardCurrentChoices\\SV\\";

// Every font the wizard pages write with.
bool Shows(const LcdTextReader& reader, const std::string& text)
{
    for (sFont const* font : {&Font7x13Font, &Font5x8Font, &Font3x5Font, &Font8x16Font})
        if (reader.Find(text, *font))
            return true;
    return false;
}

bool ShowsAll(const LcdTextReader& reader, const std::vector<std::string>& texts)
{
    return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) { return Shows(reader, text); });
}

// The list row drawn highlighted (light text on a dark bar), empty if none.
std::string Highlighted(const LcdTextReader& reader)
{
    for (sFont const* font : {&Font5x8Font, &Font3x5Font})
        for (const auto& row : reader.Rows(*font))
            if (!row.Text().empty() && row.Inverted())
                return row.Text();
    return std::string();
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class WizardFrontPanel : public ControllerTest::FrontPanelUnit {
protected:
    WizardFrontPanel() : FrontPanelUnit("wizardpanel") { model.copyWholeFlashTree(); }

    void TearDown() override
    {
        FrontPanelUnit::TearDown();
        console.reset();
        relay.reset();
    }

    // Model, relay, controller on the relay, viewer, Home on the LCD.
    void StartUnit()
    {
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        relay->watchModelLines("WizardState");
        console = std::make_unique<GeqMenuTest::GeqRawConsole>(model.consolePort());
        ASSERT_TRUE(console->LoggedIn());
        StartController(relay->port());
        ASSERT_TRUE(viewer.open());
        ASSERT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                        return reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font);
                    }).has_value())
            << LastTexts() << Read("controller.log");
    }

    std::string ModelValue(const std::string& path) { return GeqMenuTest::GeqRawConsole::ValueOf(console->Ask("get \"" + path + "\"")); }
    long ModelState()
    {
        const std::string text = ModelValue(kWizard + "WizardState");
        return text.empty() ? -1 : std::strtol(text.c_str(), nullptr, 10);
    }
    bool ModelStateBecomes(long state, seconds limit = seconds(90))
    {
        return Within(limit, [&] { return ModelState() == state; });
    }
    // A client's jump of the model's wizard to a state.
    void JumpModelTo(long state)
    {
        console->Ask("set \"" + kWizard + "WizardState\" \"" + std::to_string(state) + "\"");
    }
    // The wizard states the model reported to the controller, in order.
    std::vector<long> ReportedStates()
    {
        std::vector<long> states;
        for (const std::string& line : relay->modelLines()) {
            const std::string value = GeqMenuTest::GeqRawConsole::ValueOf(line);
            if (!value.empty() && std::isdigit(static_cast<unsigned char>(value.front())))
                states.push_back(std::strtol(value.c_str(), nullptr, 10));
        }
        return states;
    }
    static bool InOrder(const std::vector<long>& wanted, const std::vector<long>& seen)
    {
        auto at = seen.begin();
        for (long state : wanted) {
            at = std::find(at, seen.end(), state);
            if (at == seen.end())
                return false;
            ++at;
        }
        return true;
    }
    static std::string Joined(const std::vector<long>& states)
    {
        std::string out;
        for (long state : states)
            out += std::to_string(state) + " ";
        return out;
    }

    // The model in the state and its page on the LCD.
    std::optional<LcdFrame> Page(long state, const std::vector<std::string>& texts)
    {
        if (!ModelStateBecomes(state))
            return std::nullopt;
        return FrameWhere([&](const LcdTextReader& reader) { return ShowsAll(reader, texts); });
    }
    // SELECT held until the model has left the state.
    bool SelectLeaving(long state)
    {
        return Press(KEY_SELECT, [&] { return Within(seconds(90), [&] { return ModelState() != state; }); });
    }
    bool PressShowing(KEY_ID key, const std::vector<std::string>& texts)
    {
        return Press(key, [&] {
            return FrameWhere([&](const LcdTextReader& reader) { return ShowsAll(reader, texts); }).has_value();
        });
    }
    // Single encoder detents until the highlighted list row reads the text.
    bool TurnTo(const std::string& row, int direction = 1, int most = 12)
    {
        std::string shown = Highlighted(LcdTextReader(viewer.lastFrame()));
        for (int step = 0; step <= most; ++step) {
            if (shown == row)
                return true;
            const std::string before = shown;
            panel.turn(direction);
            const auto moved = FrameWhere(
                [&](const LcdTextReader& reader) {
                    const std::string now = Highlighted(reader);
                    return !now.empty() && now != before;
                },
                seconds(20));
            if (!moved)
                return false;
            shown = Highlighted(LcdTextReader(*moved));
        }
        return false;
    }
    // The page's frames once the predicate holds: it passes as soon as one
    // equals the golden frame (what the page draws from the model may come a
    // frame later); else the last one is compared, for the failure's picture.
    // With PELKO_UPDATE_GOLDEN=1 the last frame of a quiet spell is written.
    testing::AssertionResult GoldenPage(const std::string& name, const std::vector<std::string>& texts)
    {
        const auto holds = [&](const LcdTextReader& reader) { return ShowsAll(reader, texts); };
        auto frame = FrameWhere(holds);
        if (!frame)
            return testing::AssertionFailure() << name << ": page not shown\n" << LastTexts();
        const char* update = std::getenv("PELKO_UPDATE_GOLDEN");
        std::ifstream in(std::string(PELKO_TEST_DATA_DIR) + "/golden/" + name + ".frame", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto deadline = std::chrono::steady_clock::now() + seconds(update ? 8 : 20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!update && bytes.size() == LcdFrame::kBytes && *frame == LcdFrame(bytes))
                return testing::AssertionSuccess();
            const auto next = FrameWhere(holds, seconds(update ? 2 : 5));
            if (!next)
                break; // a quiet screen: this frame stays
            frame = next;
        }
        return ControllerTest::MatchesGoldenFrame(name, *frame);
    }
    bool OpenWizardMenu()
    {
        return PressShowing(KEY_WIZARD, {"WIZARD MENU", "RUN ALL WIZARDS"});
    }

    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
    std::unique_ptr<GeqMenuTest::GeqRawConsole> console;
};

TEST_F(WizardFrontPanel, HoldingWizardOnTheTunoraChoiceExitsThroughTheTunoraExitAndClosesTheFlowEditor)
{
    StartUnit();
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_TRUE(TurnTo("RUN Tunora/LEVEL ASSIST")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");
    ASSERT_TRUE(Page(45, {"Select", "wizard", "option."}).has_value()) << LastTexts() << Joined(ReportedStates());

    relay->clearLines();
    EXPECT_TRUE(Press(KEY_WIZARD, [&] {
        return relay->waitForLine("set \"" + kWizard + "WizardEvent\\f\" \"3\"\n", std::chrono::seconds(30));
    })) << Read("controller.log");
    EXPECT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(Within(seconds(30), [&] { return InOrder({45, 44, 0}, ReportedStates()); }))
        << Joined(ReportedStates());
    // The flow editor is gone: the list it was opened from is back, on the
    // row that opened it.
    EXPECT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("WIZARD MENU", Font5x8Font) && Highlighted(reader) == "RUN Tunora/LEVEL ASSIST";
                }).has_value())
        << LastTexts();
}

TEST_F(WizardFrontPanel, WithoutSpeakerTuningsCurrentSettingsLeadToTheErrorPageAndSelectEndsTheWizard)
{
    // The flash root's speaker-tuning files are gone: the current choices
    // cannot be resolved.
    for (const auto& entry : std::filesystem::directory_iterator(root + "/pelkoftp/SpeakerTunings"))
        std::filesystem::remove(entry.path());
    StartUnit();
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_TRUE(TurnTo("RUN SETUP WIZARD")) << LastTexts();
    ASSERT_TRUE(PressShowing(KEY_SELECT, {"RUN ALL SETUP", "RUN INPUT SETUP"})) << LastTexts();
    ASSERT_EQ("RUN ALL SETUP", Highlighted(LcdTextReader(viewer.lastFrame())));
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");
    ASSERT_TRUE(Page(3, {"Choose", "CURRENT SETTINGS", "NEW SETTINGS"}).has_value())
        << LastTexts() << Joined(ReportedStates());
    EXPECT_EQ("Setup", ModelValue(kWizard + "WizardRunAll"));
    ASSERT_TRUE(TurnTo("CURRENT SETTINGS", -1)) << LastTexts();
    ASSERT_TRUE(SelectLeaving(3)) << model.log();

    // The model's error state: its message, upper-cased, and the prompt.
    ASSERT_TRUE(ModelStateBecomes(1)) << model.log();
    const std::string status = ModelValue(kWizard + "LastLoadStatus");
    ASSERT_NE(std::string::npos, status.find("Missing speaker")) << status;
    std::vector<std::string> words{"PRESS SELECT"};
    std::istringstream split(Upper(status));
    for (std::string word; split >> word;)
        words.push_back(word);
    ASSERT_TRUE(FrameWhere([&](const LcdTextReader& reader) { return ShowsAll(reader, words); }).has_value())
        << status << "\n" << LastTexts();
    EXPECT_FALSE(Shows(LcdTextReader(viewer.lastFrame()), "Missing")) << "the message is shown in capitals";

    // SELECT ends the wizard; the list that started it is back.
    ASSERT_TRUE(SelectLeaving(1));
    EXPECT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(InOrder({2, 3, 5, 1, 0}, ReportedStates())) << Joined(ReportedStates());
    EXPECT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("RUN SETUP WIZARD", Font5x8Font) && Highlighted(reader) == "RUN ALL SETUP";
                }).has_value())
        << LastTexts();
}

TEST_F(WizardFrontPanel, RunAllWizardsWalksSetupLevelAssistTunoraAndFenrixToTheStoredPreset)
{
    StartUnit();
    ASSERT_TRUE(OpenWizardMenu()) << LastTexts();
    ASSERT_EQ("RUN ALL WIZARDS", Highlighted(LcdTextReader(viewer.lastFrame())));
    ASSERT_TRUE(SelectLeaving(0)) << Read("controller.log");

    // Start: new settings.
    ASSERT_TRUE(ModelStateBecomes(3)) << model.log();
    EXPECT_EQ("Wizards", ModelValue(kWizard + "WizardRunAll"));
    EXPECT_TRUE(GoldenPage("wizard-state-3", {"Choose", "CURRENT SETTINGS", "NEW SETTINGS"}));
    ASSERT_TRUE(TurnTo("NEW SETTINGS")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(3));

    // Input and GEQ.
    ASSERT_TRUE(Page(7, {"Select", "MONO", "STEREO"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(7));
    ASSERT_TRUE(Page(9, {"Select GEQ", "configuration."}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(9));

    // The main speaker by brand, then model.
    ASSERT_TRUE(ModelStateBecomes(13)) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-13", {"Main", "brand.", "Corvane", "Tessik"}));
    ASSERT_TRUE(TurnTo("Corvane")) << LastTexts();
    ASSERT_TRUE(PressShowing(KEY_SELECT, {"Main", "model.", "Corvane"})) << LastTexts();
    ASSERT_TRUE(TurnTo("Arc A10")) << LastTexts();
    EXPECT_TRUE(Within(seconds(30), [&] {
        const std::string speaker = ModelValue(kChoices + "MainSpeaker");
        return speaker.find("Brand='Corvane'") != std::string::npos && speaker.find("Model='A10'") != std::string::npos;
    })) << ModelValue(kChoices + "MainSpeaker");
    ASSERT_TRUE(SelectLeaving(13));
    // A two-way speaker: its mode.
    ASSERT_TRUE(Page(14, {"Select main", "mode."}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(14));
    ASSERT_TRUE(Page(15, {"subs?"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(15));

    // The high amplifier (the Kelvo the new settings chose) and its Kelvo pages.
    ASSERT_TRUE(Page(18, {"high", "brand.", "Ambrel"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(PressShowing(KEY_SELECT, {"high", "model.", "Kelvo K2"})) << LastTexts();
    ASSERT_TRUE(SelectLeaving(18));
    ASSERT_TRUE(Page(22, {"Kelvo setup", "PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(22));
    ASSERT_TRUE(Page(23, {"Kelvo", "input."}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(23));
    ASSERT_TRUE(Page(24, {"Kelvo", "sensitivity"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(24));

    // Apply, then the room measurement: the RTA microphone is there.
    ASSERT_TRUE(Page(39, {"Apply", "YES"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(39));
    ASSERT_TRUE(Page(42, {"Do you have", "YES", "NO"}).has_value()) << LastTexts() << Joined(ReportedStates()) << model.log();
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(42));
    ASSERT_TRUE(Page(49, {"Connect RTA", "as shown.", "PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(49));
    // Without a DSP nothing hears the chirp: the model asks for the
    // microphone. The measurement's outcomes are played by the test as a
    // client's jumps of the model's wizard: the level found (57), a speaker
    // to adjust (64), the Tunora results (85). No measurement has filled the
    // input PEQ, so the results page shows "Loading..." in place of a curve.
    ASSERT_TRUE(Page(51, {"No RTA mic"}).has_value()) << LastTexts() << Joined(ReportedStates());
    JumpModelTo(57);
    ASSERT_TRUE(ModelStateBecomes(57)) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-57", {"Checking", "CANCEL"}));
    JumpModelTo(64);
    ASSERT_TRUE(ModelStateBecomes(64)) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-64", {"Adjust your", "Turn down"}));
    JumpModelTo(85);
    ASSERT_TRUE(ModelStateBecomes(85)) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-85", {"Tunora Results", "SELECT TO CONTINUE"}));
    ASSERT_TRUE(SelectLeaving(85));

    // A run of all wizards goes on with Fenrix.
    ASSERT_TRUE(Page(88, {"Perform", "PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(88));
    ASSERT_TRUE(Page(89, {"Bypass", "PRESS SELECT"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(89));
    ASSERT_TRUE(Page(90, {"Fully lower", "PRESS SELECT"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(90));
    ASSERT_TRUE(Page(91, {"default", "YES"}).has_value()) << LastTexts();
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(91));
    ASSERT_TRUE(Page(93, {"Fenrix", "filter"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(93));
    ASSERT_TRUE(ModelStateBecomes(94)) << model.log();
    EXPECT_TRUE(GoldenPage("wizard-state-94", {"Slowly raise", "mixer outputs."}));
    // No feedback without a DSP: the model asks whether the ring-out is done.
    ASSERT_TRUE(Page(95, {"done", "YES"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(TurnTo("YES")) << LastTexts();
    ASSERT_TRUE(SelectLeaving(95));
    ASSERT_TRUE(Page(97, {"performance", "PRESS SELECT"}).has_value()) << LastTexts() << Joined(ReportedStates());
    ASSERT_TRUE(SelectLeaving(97));
    ASSERT_TRUE(Page(98, {"LIVE", "PRESS SELECT"}).has_value()) << LastTexts();
    ASSERT_TRUE(SelectLeaving(98));
    // The run ends: the model reports it and the screen goes Home.
    ASSERT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font);
                }).has_value())
        << LastTexts();

    // Store as preset: the model's chart has no way into these states of
    // its own; a client's jump opens them, and the wizard screen with them.
    JumpModelTo(100);
    ASSERT_TRUE(Page(100, {"Store as preset?", "YES", "NO"}).has_value()) << LastTexts();
    const std::string presetFile = root + "/pelkoftp/presets/Preset_1.preset";
    ASSERT_TRUE(std::filesystem::remove(presetFile));
    JumpModelTo(101);
    ASSERT_TRUE(Page(101, {"Edit Name (Preset1)"}).has_value()) << LastTexts();
    ASSERT_TRUE(PressShowing(KEY_WIZARD, {"STORE PRESET"})) << LastTexts();
    EXPECT_TRUE(Press(KEY_SELECT, [&] { return Within(seconds(60), [&] { return std::filesystem::exists(presetFile); }); }))
        << model.log();

    EXPECT_TRUE(InOrder({2, 3, 4, 7, 9, 13, 14, 15, 18, 22, 23, 24, 39, 40, 41, 42, 43, 46, 49, 50, 51, 57, 64, 85, 86, 87,
                         88, 89, 90, 91, 93, 94, 95, 97, 98, 99, 0, 100, 101},
                        ReportedStates()))
        << Joined(ReportedStates());
}

} // namespace
