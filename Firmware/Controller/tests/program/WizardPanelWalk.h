#ifndef CONTROLLER_TESTS_PROGRAM_WIZARDPANELWALK_H
#define CONTROLLER_TESTS_PROGRAM_WIZARDPANELWALK_H

// The setup wizard on the whole unit, walked from the front panel: the
// controller program on the simulated front panel, on the TCP console of the
// model program (own ports, shared-memory prefix and a copy of the
// repository's flash tree with its speaker-tuning and amplifier files as
// flash root), nodsp or on the simulated DSP in a room of the test's own
// (PELKO_SIM_ROOM). A relay between the two records what the controller
// sends and every wizard state the model reports; a second console client
// reads the model's values, and never writes into the wizard. Keys and
// encoder turns go through the panel; every step waits for the model's
// state and the page on the LCD.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/program/FrontPanelUnit.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/GoldenFrame.h"

namespace ControllerTest {

// Every font the wizard pages write with.
inline bool Shows(const LcdTextReader& reader, const std::string& text)
{
    for (sFont const* font : {&Font7x13Font, &Font5x8Font, &Font3x5Font, &Font8x16Font})
        if (reader.Find(text, *font))
            return true;
    return false;
}

inline bool ShowsAll(const LcdTextReader& reader, const std::vector<std::string>& texts)
{
    return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) { return Shows(reader, text); });
}

// The list row drawn highlighted (light text on a dark bar), empty if none.
inline std::string Highlighted(const LcdTextReader& reader)
{
    for (sFont const* font : {&Font5x8Font, &Font3x5Font})
        for (const auto& row : reader.Rows(*font))
            if (!row.Text().empty() && row.Inverted())
                return row.Text();
    return std::string();
}

inline std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class WizardPanelWalk : public FrontPanelUnit {
protected:
    using seconds = std::chrono::seconds;

    static constexpr const char* kWizard = "\\\\Node\\Wizard\\SV\\";
    static constexpr const char* kChoices = "\\\\Node\\SetupWizardCurrentChoices\\SV\\";
    static constexpr const char* kChain = "\\\\Preset\\";

    explicit WizardPanelWalk(const std::string& tag = "wizardpanel") : FrontPanelUnit(tag)
    {
        model.copyWholeFlashTree();
        evidence.addPart([this] { return relay ? relay->describe() : std::string(); });
    }

    void TearDown() override
    {
        FrontPanelUnit::TearDown();
        console.reset();
        relay.reset();
    }

    // Model (nodsp), relay, controller on the relay, viewer, Home on the LCD.
    void StartUnit() { StartUnitWith({"nodsp"}); }
    // The same with the model on the simulated DSP in the room the text
    // describes (see Platform/sim/SimRoomFile.h), the outputs playing (the
    // controller's settings hold no mute; without them its power-up mutes
    // every output, and a muted output brings nothing into the room).
    void StartUnitInRoom(const std::string& room)
    {
        std::string settings = "<Pelko>";
        for (const char* mute : {"MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR"})
            settings += std::string("<") + mute + ">0</" + mute + ">";
        std::ofstream(root + "/PelkoController.xml") << settings << "</Pelko>";
        Room(room);
        model.setEnvironment("PELKO_SIM_ROOM", roomFile());
        StartUnitWith(ModelProgramRig::kWithSimulatedDsp);
    }
    std::string roomFile() const { return root + "/room.txt"; }
    // A new room: the simulated DSP reads it at its next measurement.
    void Room(const std::string& text)
    {
        const std::string temporary = roomFile() + ".new";
        std::ofstream(temporary, std::ios::trunc) << text;
        std::rename(temporary.c_str(), roomFile().c_str());
    }

    std::string ModelValue(const std::string& path)
    {
        return GeqMenuTest::GeqRawConsole::ValueOf(console->Ask("get \"" + path + "\""));
    }
    // A model value's number, its unit's prefix applied ("1.2kHz" is 1200).
    double ModelNumber(const std::string& path)
    {
        const std::string text = ModelValue(path);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return end != nullptr && *end == 'k' ? value * 1000.0 : value;
    }
    long ModelState()
    {
        const std::string text = ModelValue(std::string(kWizard) + "WizardState");
        return text.empty() ? -1 : std::strtol(text.c_str(), nullptr, 10);
    }
    bool ModelStateBecomes(long state, seconds limit = seconds(90))
    {
        return Within(limit, [&] { return ModelState() == state; });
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
    // The model's reports reach the controller after the model's own value
    // changed: wait until the reports hold the states, in order.
    bool StatesReportedInOrder(const std::vector<long>& wanted, seconds limit = seconds(30))
    {
        return Within(limit, [&] { return InOrder(wanted, ReportedStates()); });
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

    // The model in the state and its page on the LCD (drawn already, or to come).
    std::optional<LcdFrame> Page(long state, const std::vector<std::string>& texts)
    {
        if (!ModelStateBecomes(state))
            return std::nullopt;
        const auto holds = [&](const LcdTextReader& reader) { return ShowsAll(reader, texts); };
        if (holds(LcdTextReader(Settled())))
            return viewer.lastFrame();
        return FrameWhere(holds);
    }
    // SELECT held until the model has left the state.
    bool SelectLeaving(long state)
    {
        return Press(KEY_SELECT, [&] { return Within(seconds(90), [&] { return ModelState() != state; }); });
    }
    // The key held until a frame drawn after the press shows the texts.
    bool PressShowing(KEY_ID key, const std::vector<std::string>& texts)
    {
        viewer.settle(std::chrono::milliseconds(0)); // what was drawn before counts for nothing
        return Press(key, [&] {
            return FrameWhere([&](const LcdTextReader& reader) { return ShowsAll(reader, texts); }).has_value();
        });
    }
    // The screen once it has stopped changing: the frames drawn until none
    // came for a while (a page may redraw by itself as its lists arrive).
    LcdFrame Settled()
    {
        viewer.settle();
        return viewer.lastFrame();
    }
    // Single encoder detents until the highlighted list row reads the text.
    bool TurnTo(const std::string& row, int direction = 1, int most = 12)
    {
        std::string shown = Highlighted(LcdTextReader(Settled()));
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
            shown = Highlighted(LcdTextReader(Settled()));
        }
        return false;
    }
    // Single encoder detents until the model's value reads the text (a
    // page whose list shows the choice alone, with no highlighted row).
    bool TurnUntil(const std::string& path, const std::string& value, int most = 4)
    {
        for (int step = 0; step <= most; ++step) {
            if (Within(seconds(step == 0 ? 0 : 10), [&] { return ModelValue(path) == value; }) ||
                ModelValue(path) == value)
                return true;
            panel.turn(1);
        }
        return Within(seconds(10), [&] { return ModelValue(path) == value; });
    }
    // Rows a page fills from a measurement whose result varies from run to
    // run (the first and last row, inclusive); they are taken from the golden
    // frame before comparing, and must hold ink of their own.
    struct VaryingRows {
        int first;
        int last;
    };
    static LcdFrame WithRowsOf(const LcdFrame& actual, const LcdFrame& golden, VaryingRows rows)
    {
        auto bytes = actual.Bytes();
        for (int y = rows.first; y <= rows.last; ++y)
            for (int x = 0; x < LcdFrame::kWidth; ++x) {
                auto& byte = bytes[static_cast<std::size_t>((y / 8) * LcdFrame::kWidth + x)];
                const auto bit = static_cast<unsigned char>(1u << (y % 8));
                byte = golden.Pixel(x, y) ? static_cast<unsigned char>(byte | bit)
                                          : static_cast<unsigned char>(byte & ~bit);
            }
        return LcdFrame(bytes);
    }
    static bool RowsDiffer(const LcdFrame& frame, VaryingRows rows)
    {
        for (int y = rows.first; y <= rows.last; ++y)
            for (int x = 2; x < LcdFrame::kWidth - 1; ++x) // inside the strip's frame
                if (frame.Pixel(x, y) != frame.Pixel(1, y))
                    return true;
        return false;
    }
    // The page's frames once the predicate holds: it passes as soon as one
    // equals the golden frame (what the page draws from the model may come a
    // frame later); else the last one is compared, for the failure's picture.
    // With PELKO_UPDATE_GOLDEN=1 the last frame of a quiet spell is written.
    testing::AssertionResult GoldenPage(const std::string& name, const std::vector<std::string>& texts)
    {
        return GoldenPage(name, texts, VaryingRows{0, -1});
    }
    testing::AssertionResult GoldenPage(const std::string& name, const std::vector<std::string>& texts,
                                        VaryingRows varying)
    {
        const auto holds = [&](const LcdTextReader& reader) { return ShowsAll(reader, texts); };
        auto frame = FrameWhere(holds);
        if (!frame)
            return testing::AssertionFailure() << name << ": page not shown\n" << LastTexts();
        const char* update = std::getenv("PELKO_UPDATE_GOLDEN");
        std::ifstream in(std::string(PELKO_TEST_DATA_DIR) + "/golden/" + name + ".frame", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto deadline = std::chrono::steady_clock::now() + seconds(update ? 8 : 20);
        const auto matches = [&](const LcdFrame& shown) {
            if (bytes.size() != LcdFrame::kBytes)
                return false;
            const LcdFrame golden(bytes);
            if (varying.last < varying.first)
                return shown == golden;
            return RowsDiffer(shown, varying) && WithRowsOf(shown, golden, varying) == golden;
        };
        while (std::chrono::steady_clock::now() < deadline) {
            if (!update && matches(*frame))
                return testing::AssertionSuccess();
            const auto next = FrameWhere(holds, seconds(update ? 2 : 5));
            if (!next)
                break; // a quiet screen: this frame stays
            frame = next;
        }
        if (!update && bytes.size() == LcdFrame::kBytes && varying.last >= varying.first && RowsDiffer(*frame, varying))
            return MatchesGoldenFrame(name, WithRowsOf(*frame, LcdFrame(bytes), varying));
        return MatchesGoldenFrame(name, *frame);
    }
    // Tunora cut the room's mode: one of its filters lowers (by more than
    // 3 dB) a frequency within a third of an octave of the mode.
    testing::AssertionResult TunoraCutNear(double hz)
    {
        std::string filters;
        for (int band = 1; band <= 8; ++band) {
            const std::string prefix = kChain + std::string("RoomEQ\\SV\\Band_") + std::to_string(band) + "_";
            const double frequency = ModelNumber(prefix + "Frequency");
            const double gain = ModelNumber(prefix + "Gain");
            filters += std::to_string(frequency) + " Hz " + std::to_string(gain) + " dB; ";
            if (gain < -3.0 && std::fabs(std::log2(frequency / hz)) <= 1.0 / 3)
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "no cut near " << hz << " Hz: " << filters;
    }
    // The texts on the screen now, or on a frame to come.
    bool OnScreen(const std::vector<std::string>& texts)
    {
        const auto holds = [&](const LcdTextReader& reader) { return ShowsAll(reader, texts); };
        return holds(LcdTextReader(viewer.lastFrame())) || FrameWhere(holds).has_value();
    }
    bool OpenWizardMenu() { return PressShowing(KEY_WIZARD, {"WIZARD MENU", "RUN ALL WIZARDS"}); }
    bool Home()
    {
        return FrameWhere([](const LcdTextReader& reader) {
                   return reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font);
               })
            .has_value();
    }

    // A speaker chooser: the brand, SELECT, the model, SELECT.
    testing::AssertionResult ChooseSpeaker(long state, const std::string& brand, const std::string& modelName)
    {
        if (!ModelStateBecomes(state))
            return testing::AssertionFailure() << "not in state " << state << ": " << Joined(ReportedStates());
        if (!OnScreen({"brand."}) || !TurnTo(brand))
            return testing::AssertionFailure() << "brand " << brand << "\n" << LastTexts();
        if (!PressShowing(KEY_SELECT, {"model."}))
            return testing::AssertionFailure() << "no model list\n" << LastTexts();
        if (!TurnTo(modelName))
            return testing::AssertionFailure() << "model " << modelName << " (state " << ModelState() << ")\n"
                                               << LastTexts();
        if (!SelectLeaving(state))
            return testing::AssertionFailure() << "SELECT did not leave " << state;
        return testing::AssertionSuccess();
    }
    // From the first amplifier page to the apply prompt (39), the amplifiers,
    // sensitivities and levels as the new settings chose them: SELECT on
    // each page, twice on a chooser (brand, then model).
    testing::AssertionResult AcceptAmplifierPages()
    {
        const std::set<long> choosers = {18, 19, 25, 31, 32};
        for (int page = 0; page < 30; ++page) {
            if (!Within(seconds(90), [&] {
                    const long state = ModelState();
                    return state >= 18 && state <= 39;
                }))
                return testing::AssertionFailure() << "left the amplifier pages: " << Joined(ReportedStates());
            const long state = ModelState();
            if (state == 39)
                return testing::AssertionSuccess();
            if (choosers.count(state) != 0 && !PressShowing(KEY_SELECT, {"model."}))
                return testing::AssertionFailure() << "chooser " << state << "\n" << LastTexts();
            if (!SelectLeaving(state))
                return testing::AssertionFailure() << "SELECT did not leave " << state;
        }
        return testing::AssertionFailure() << "no apply prompt: " << Joined(ReportedStates());
    }
    // STORE, the name as it stands, STORE into preset 1: the preset's file
    // is written anew.
    testing::AssertionResult StorePresetOne()
    {
        const std::string presetFile = root + "/pelkoftp/presets/Preset_1.preset";
        std::remove(presetFile.c_str());
        if (!Press(KEY_STORE, [&] { return FrameShowing({"Edit Name (Preset1)"}, Font5x8Font); }))
            return testing::AssertionFailure() << "no naming page\n" << LastTexts();
        if (!Tap(KEY_STORE, Showing({"STORE PRESET"}, Font5x8Font)))
            return testing::AssertionFailure() << "no preset list\n" << LastTexts();
        if (!Tap(KEY_STORE, [](const LcdTextReader& reader) { return ProgramTest::HomeHeader(reader, "1", "USER"); }))
            return testing::AssertionFailure() << "not Home after the store\n" << LastTexts();
        if (!Within(seconds(60), [&] { return std::ifstream(presetFile).good(); }))
            return testing::AssertionFailure() << "no preset file\n" << model.log();
        return testing::AssertionSuccess();
    }
    // The level at the microphone that each output plays with when the model
    // sends it 0 dB, less the room's gain: its output gain (the trim) and its
    // crossover band's gain.
    double OutputLevel(const std::string& output, const std::string& band)
    {
        return ModelNumber(std::string(kChain) + "OutputGains\\SV\\" + output + "OutputGain") +
               ModelNumber(std::string(kChain) + "Crossover\\SV\\" + band + "Gain");
    }

    std::unique_ptr<ConsoleRelay> relay;
    std::unique_ptr<GeqMenuTest::GeqRawConsole> console;

private:
    void StartUnitWith(const std::vector<std::string>& arguments)
    {
        ASSERT_TRUE(model.start(arguments)) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        relay = std::make_unique<ConsoleRelay>(model.consolePort());
        relay->watchModelLines("WizardState");
        console = std::make_unique<GeqMenuTest::GeqRawConsole>(model.consolePort());
        ASSERT_TRUE(console->LoggedIn());
        StartController(relay->port());
        ASSERT_TRUE(ViewerOpen());
        ASSERT_TRUE(Home()) << LastTexts() << Read("controller.log");
    }
};

} // namespace ControllerTest

#endif
