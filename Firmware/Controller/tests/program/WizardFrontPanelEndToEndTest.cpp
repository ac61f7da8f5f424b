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
        ASSERT_TRUE(OpenViewer());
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
        std::string shown = Highlighted(LcdTextReader(last));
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
        const auto deadline = std::chrono::steady_clock::now() + seconds(update ? 3 : 20);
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
    ASSERT_EQ("RUN ALL SETUP", Highlighted(LcdTextReader(last)));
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
    EXPECT_FALSE(Shows(LcdTextReader(last), "Missing")) << "the message is shown in capitals";

    // SELECT ends the wizard; the list that started it is back.
    ASSERT_TRUE(SelectLeaving(1));
    EXPECT_TRUE(ModelStateBecomes(0)) << model.log();
    EXPECT_TRUE(InOrder({2, 3, 5, 1, 0}, ReportedStates())) << Joined(ReportedStates());
    EXPECT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("RUN SETUP WIZARD", Font5x8Font) && Highlighted(reader) == "RUN ALL SETUP";
                }).has_value())
        << LastTexts();
}

} // namespace
