// Keys pasted at once at the first open of a page after a start, on the
// whole unit: the model program, the controller on its TCP console through a
// relay that plays a slow model (it keeps the model's lines back from the
// first one about the page's value on, until the test lets them go), and the
// simulated panel, which takes the key lines of one write as the panel
// simulator's key-line port does. The keys act on the page as the same keys
// typed one at a time after the page showed its value; a value that never
// comes leaves the stored one alone.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/utility/DeviceNameEditor.h"
#include "sim/panel/PanelLinePacing.h"
#include "sim/panel/PanelLineReader.h"
#include "tests/program/FrontPanelUnit.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelConsoleClient.h"

namespace {

using ControllerTest::LcdTextReader;

const std::string kDeviceName = "\\\\Node\\SV\\DeviceName";
const std::string kStoredName = "Stage Left";
// The controller's set of the name, up to its value.
const std::string kNameSet = "set \"" + kDeviceName + "\\$\" ";

class PastedKeysEndToEnd : public ControllerTest::FrontPanelUnit {
protected:
    PastedKeysEndToEnd() : FrontPanelUnit("pastedkeys") {}

    void TearDown() override
    {
        FrontPanelUnit::TearDown();
        relay.reset();
    }

    // The model with the stored name, the relay (holding the model's lines
    // from the first about the name on, when asked), the controller on it
    // and Home on the LCD.
    void StartUnit(bool slowModel)
    {
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        console = std::make_unique<ControllerTest::ModelConsoleClient>(model.consolePort());
        ASSERT_TRUE(console->connected());
        console->set(kDeviceName, kStoredName);
        ASSERT_EQ(kStoredName, console->get(kDeviceName));
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        if (slowModel)
            relay->holdModelLinesFrom("DeviceName");
        StartController(relay->port());
        ASSERT_TRUE(ViewerOpen());
        ASSERT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                        return reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font);
                    }).has_value())
            << LastTexts() << Read("controller.log");
    }

    // The key lines, one a line, in one write: each is run once the
    // controller has taken the one before, as the key-line port runs them.
    void Paste(const std::string& lines)
    {
        Platform::PanelLineReader reader;
        reader.feed(lines.data(), lines.size(), [this](const std::string& line) {
            std::string error;
            EXPECT_TRUE(pacing.run(line, error)) << line << ": " << error;
        });
    }

    // The key lines one by one, each once the screen shows what the one
    // before did: after the line that opens the page, the page with the
    // stored name.
    void TypeSlowly(const std::vector<std::string>& lines, std::size_t opening)
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string error;
            ASSERT_TRUE(pacing.run(lines[i], error)) << lines[i] << ": " << error;
            if (i == opening) {
                ASSERT_TRUE(FrameShowing({"tage Left"}, Font8x16Font)) << LastTexts();
            }
        }
    }

    // The names the controller has sent the model so far.
    std::vector<std::string> NamesSent() { return relay->linesWith(kNameSet); }
    // A mute key's set, which the controller sends after any line it sent
    // before: once it is recorded, so is every earlier line. Each time
    // another mute's key, whose LED the panel need not wait for.
    ::testing::AssertionResult EarlierLinesRecorded()
    {
        const char* const keys[] = {"MuteHighR", "MuteHighL", "MuteMidR", "MuteMidL"};
        if (markers >= sizeof keys / sizeof keys[0])
            return ::testing::AssertionFailure() << "no mute key left for a marker";
        const auto mutesSet = [this] {
            std::size_t count = 0;
            for (const std::string& line : relay->linesWith("OutputMute"))
                count += line.rfind("set ", 0) == 0 ? 1 : 0;
            return count;
        };
        const std::size_t before = mutesSet();
        Paste(std::string(keys[markers++]) + "\n");
        if (Within(std::chrono::seconds(60), [&] { return mutesSet() > before; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the mute's set never came";
    }

    // The utility menu, in a frame after those read so far.
    bool UtilityMenuAgain()
    {
        return FrameWhere([](const LcdTextReader& reader) {
                   return reader.Find("UTILITY MENU", Font5x8Font).has_value() &&
                          !reader.Find("Edit Device Name", Font7x13Font).has_value();
               })
            .has_value();
    }

    Platform::PanelLinePacing pacing{panel};
    std::size_t markers = 0;
    std::unique_ptr<ControllerTest::ModelConsoleClient> console;
    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
};

struct PasteCase {
    const char* tag; // the test's name
    const char* name;
    std::vector<std::string> keys; // from Home; keys[2] opens the page
    std::string saved;             // as the same keys typed slowly save it
};

// Five steps down the utility menu is DEVICE NAME. The page opens moving
// the cursor: one step moves it and changes nothing; three steps to the
// "g", Select to change it and one step make it an "h".
const PasteCase kPasteCases[] = {
    {"NameKept", "the cursor moved: the name kept", {"Utility", "5", "Select", "1", "Utility", "Utility"}, "Stage Left"},
    {"OneLetterChanged", "one letter changed", {"Utility", "5", "Select", "3", "Select", "1", "Utility", "Utility"}, "Stahe Left"},
};

std::string OneWrite(const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys)
        text += key + "\n";
    return text;
}

class PastedDeviceName : public PastedKeysEndToEnd, public ::testing::WithParamInterface<PasteCase> {
protected:
    // Back on the utility menu, the case's name sent once, and the model
    // holding it.
    void ExpectSavedOnce(const PasteCase& c)
    {
        ASSERT_TRUE(UtilityMenuAgain()) << LastTexts();
        ASSERT_TRUE(EarlierLinesRecorded());
        const std::vector<std::string> expected = {kNameSet + "\"" + c.saved + "\"\n"};
        EXPECT_EQ(expected, NamesSent()) << c.name;
        EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return console->get(kDeviceName) == c.saved; }))
            << c.name << ": " << console->get(kDeviceName);
    }
};

TEST_P(PastedDeviceName, TypedSlowlyTheKeysSaveTheName)
{
    const PasteCase& c = GetParam();
    StartUnit(false);
    TypeSlowly(c.keys, 2);
    ExpectSavedOnce(c);
}

TEST_P(PastedDeviceName, PastedBeforeTheNameCameTheKeysSaveWhatTypedSlowlyTheySave)
{
    const PasteCase& c = GetParam();
    StartUnit(true);
    Paste(OneWrite(c.keys));
    // Every key has been taken; the page shows, without the name, the
    // model's answer still held back.
    const auto page = FrameWhere(Showing({"Edit Device Name"}, Font7x13Font));
    ASSERT_TRUE(page.has_value()) << LastTexts();
    EXPECT_FALSE(LcdTextReader(*page).Find("tage Left", Font8x16Font).has_value());
    ASSERT_TRUE(relay->holdingModelLines());
    relay->releaseModelLines();
    ExpectSavedOnce(c);
}

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

std::string CaseTag(const ::testing::TestParamInfo<PasteCase>& param) { return param.param.tag; }

INSTANTIATE_TEST_SUITE_P(FirstOpenAfterAStart, PastedDeviceName, ::testing::ValuesIn(kPasteCases), CaseTag);

TEST_F(PastedKeysEndToEnd, ANameThatNeverCameIsUnknownAndItsSaveSendsNothing)
{
    StartUnit(true);
    const auto pasted = std::chrono::steady_clock::now();
    Paste(OneWrite(kPasteCases[0].keys));
    // The held keys act once the page has given up on the name: the save
    // closes the page and sends nothing.
    ASSERT_TRUE(FrameShowing({"Edit Device Name"}, Font7x13Font)) << LastTexts();
    ASSERT_TRUE(UtilityMenuAgain()) << LastTexts();
    EXPECT_GE(std::chrono::steady_clock::now() - pasted, std::chrono::milliseconds(DeviceNameEditor::kNameWaitMs));
    // The page again, the name still held back: it says so once the wait
    // is over, and a save then sends nothing either.
    ASSERT_TRUE(EarlierLinesRecorded());
    EXPECT_TRUE(NamesSent().empty()) << NamesSent().front();
    Paste("Select\n");
    ASSERT_TRUE(FrameShowing({"NAME UNKNOWN - NOT SAVED"}, Font3x5Font)) << LastTexts();
    Paste("Utility\n");
    ASSERT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("NAME UNKNOWN - NOT SAVED", Font3x5Font).has_value() &&
                           reader.Find("Press <UTILITY> to", Font5x8Font).has_value();
                }).has_value())
        << LastTexts();
    Paste("Utility\n");
    ASSERT_TRUE(UtilityMenuAgain()) << LastTexts();
    ASSERT_TRUE(EarlierLinesRecorded());
    EXPECT_TRUE(NamesSent().empty()) << NamesSent().front();
    // The name coming late changes nothing either.
    relay->releaseModelLines();
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return !relay->holdingModelLines(); }));
    EXPECT_EQ(kStoredName, console->get(kDeviceName));
}

} // namespace
