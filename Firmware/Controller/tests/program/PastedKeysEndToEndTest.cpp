// Keys pasted at once at the first open of a page after a start, on the
// whole unit: the model program, the controller on its TCP console through a
// relay that plays a slow model (it keeps the model's lines back from the
// first one about the page's value on, or only those about it, until the
// test lets them go), and the simulated panel, which takes the key lines of
// one write as the panel simulator's key-line port does. The keys act on the
// page as the same keys typed one at a time after the page showed its value;
// a value that never comes leaves the stored one alone. Held keys act on no
// other page: the page's close by the home time-out or a model report drops
// them; without the model a page holds nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "fonts/Fonts.h"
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

// The pages' wait for their values, as the controller is started with.
// Long where the model's report must end the hold however slowly the keys
// come on a loaded machine: each check of what the keys did after the
// report waits well under it (60 s). Short where the value never comes.
constexpr unsigned kLongHoldMs = 300000;
constexpr unsigned kShortHoldMs = 2000;
// Past the unit's own wait (5 s) and well under the long one: a controller
// that kept the unit's wait would have let the held keys act by then.
constexpr std::chrono::seconds kPastTheUnitsWait{8};

// A value the model holds before the controller starts.
struct Setting {
    std::string path;
    std::string value;
    std::string aspect; // read back at this aspect ("\\f" for a number)
};

class PastedKeysEndToEnd : public ControllerTest::FrontPanelUnit {
protected:
    PastedKeysEndToEnd() : FrontPanelUnit("pastedkeys")
    {
        evidence.addPart([this] { return relay ? relay->describe() : std::string(); });
    }

    void TearDown() override
    {
        FrontPanelUnit::TearDown();
        relay.reset();
    }

    // The model with the stored name, the relay (holding the model's lines
    // from the first about the name on, when asked), the controller on it
    // (its pages waiting holdMs for their values, 0 the unit's wait) and
    // Home on the LCD.
    void StartUnit(bool slowModel, unsigned holdMs = 0)
    {
        StartUnitWith({{kDeviceName, kStoredName, ""}}, slowModel ? "DeviceName" : "", holdMs);
    }

    // The model holding the settings, the relay holding the model's lines
    // from the first that names holdFrom on (none when empty), the
    // controller on it (its pages waiting holdMs for their values, 0 the
    // unit's wait) and Home on the LCD.
    // holdAlone: only the model's lines that name holdFrom are held back.
    void StartUnitWith(const std::vector<Setting>& settings, const std::string& holdFrom, unsigned holdMs = 0,
                       bool holdAlone = false)
    {
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        console = std::make_unique<ControllerTest::ModelConsoleClient>(model.consolePort());
        ASSERT_TRUE(console->connected());
        for (const Setting& setting : settings) {
            console->set(setting.path, setting.value);
            ASSERT_EQ(setting.value, console->get(setting.path + setting.aspect)) << setting.path;
        }
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        if (!holdFrom.empty() && holdAlone)
            relay->holdModelLinesWith(holdFrom);
        else if (!holdFrom.empty())
            relay->holdModelLinesFrom(holdFrom);
        std::map<std::string, std::string> controllerSettings;
        if (holdMs != 0)
            controllerSettings["PELKO_PAGE_KEY_HOLD_MS"] = std::to_string(holdMs);
        StartController(relay->port(), controllerSettings);
        ASSERT_TRUE(ViewerOpen());
        ASSERT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                        return reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font);
                    }).has_value())
            << LastTexts() << Read("controller.log");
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

    // The controller's settings file, before the start (the mutes as the
    // settings' defaults leave them).
    void WriteControllerSettings(const std::string& elements)
    {
        std::ofstream(root + "/PelkoController.xml") << "<Pelko>" << elements << "</Pelko>";
    }
    // How many held keys the controller's log says it dropped as their page
    // closed (-1: none told).
    int KeysDroppedAsTheirPageClosed()
    {
        const std::string log = Read("controller.log");
        const std::string tail = " events dropped, their page closed";
        const std::size_t end = log.find(tail);
        const std::string head = "Held keys: ";
        const std::size_t start = end == std::string::npos ? end : log.rfind(head, end);
        if (start == std::string::npos)
            return -1;
        return std::stoi(log.substr(start + head.size(), end - start - head.size()));
    }
    static bool ShowsHome(const LcdTextReader& reader)
    {
        return ProgramTest::HomeHeader(reader, "1", "USER") || ProgramTest::HomeHeader(reader, "1", "EDIT");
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
        return ::testing::AssertionFailure() << "the mute's set never came" << LastTexts();
    }

    // The utility menu, in a frame after those read so far, within the limit.
    bool UtilityMenuAgain(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return FrameWhere(
                   [](const LcdTextReader& reader) {
                       return reader.Find("UTILITY MENU", Font5x8Font).has_value() &&
                              !reader.Find("Edit Device Name", Font7x13Font).has_value();
                   },
                   limit)
            .has_value();
    }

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
            << c.name << ": " << console->get(kDeviceName) << LastTexts();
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
    StartUnit(true, kLongHoldMs);
    Paste(OneWrite(c.keys));
    // Every key has been taken; the page shows, without the name, the
    // model's answer still held back.
    const auto page = FrameWhere(Showing({"Edit Device Name"}, Font7x13Font));
    ASSERT_TRUE(page.has_value()) << LastTexts();
    EXPECT_FALSE(LcdTextReader(*page).Find("tage Left", Font8x16Font).has_value());
    // Nothing acts before the name comes, also past the unit's wait.
    EXPECT_FALSE(UtilityMenuAgain(kPastTheUnitsWait)) << LastTexts();
    ASSERT_TRUE(relay->holdingModelLines());
    relay->releaseModelLines();
    // The name's report ended the hold: the keys act within the bounds of
    // these waits, well before the page's wait could run out.
    ExpectSavedOnce(c);
}

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

std::string CaseTag(const ::testing::TestParamInfo<PasteCase>& param) { return param.param.tag; }

INSTANTIATE_TEST_SUITE_P(FirstOpenAfterAStart, PastedDeviceName, ::testing::ValuesIn(kPasteCases), CaseTag);

TEST_F(PastedKeysEndToEnd, ANameThatNeverCameIsUnknownAndItsSaveSendsNothing)
{
    StartUnit(true, kShortHoldMs);
    // The page opens, and its wait for the name starts, after this.
    const auto pasted = std::chrono::steady_clock::now();
    Paste(OneWrite(kPasteCases[0].keys));
    // The held keys act once the page has given up on the name: the save
    // closes the page and sends nothing.
    ASSERT_TRUE(FrameShowing({"Edit Device Name"}, Font7x13Font)) << LastTexts();
    ASSERT_TRUE(UtilityMenuAgain()) << LastTexts();
    EXPECT_GE(std::chrono::steady_clock::now() - pasted, std::chrono::milliseconds(kShortHoldMs));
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
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return !relay->holdingModelLines(); })) << LastTexts();
    EXPECT_EQ(kStoredName, console->get(kDeviceName));
}

// The block pages whose rows follow a type: the room EQ's band 1 a shelf,
// whose slope row stands where a bell's Q row does, and the compressor's
// one-knob type, whose local MORE row stands where the hand-set type's
// threshold does. The model's lines are held from its first about the type.
const std::string kRoomEq = "\\\\Preset\\RoomEQ\\SV\\";
const std::string kCompressor = "\\\\Preset\\Compressor\\SV\\";

struct KeyStep {
    std::string line;
    std::vector<std::string> shows; // typed slowly, what the screen shows once it acted (3 x 5 font)
};

struct BlockPasteCase {
    const char* tag;
    const char* name;
    std::vector<Setting> settings;
    const char* holdFrom;
    std::vector<KeyStep> keys; // from Home; keys[1] is the first the open page takes
    const char* title;         // the open page's
    sFont const* titleFont;
    const char* row;           // the row the keys edit and its value, as typed slowly
    const char* value;
    std::vector<Setting> held; // what the model then holds
    bool holdAlone = false;    // only the lines that name holdFrom are held back
};

const BlockPasteCase kBlockCases[] = {
    {"PeqShelfSlope",
     "a shelf's slope stepped up",
     {{kRoomEq + "Band_1_Type", "1", "\\f"}},
     "RoomEQ\\SV\\Band_1_Type",
     {{"PEQ", {}}, {"Select", {"FLATTEN"}}, {"5", {"BAND1 SLOPE"}}, {"Select", {}}, {"1", {}}, {"Select", {}}},
     "FLATTEN",
     &Font3x5Font,
     "BAND1 SLOPE",
     "3.15",
     {{kRoomEq + "Band_1_Type", "1", "\\f"}, {kRoomEq + "Band_1_Q", "1", "\\f"}}},
    {"CompressorMore",
     "the one-knob amount raised",
     {{kCompressor + "CompressorType", "1", "\\f"}, {kCompressor + "Threshold", "-20", "\\f"}},
     "CompressorType",
     {{"Compressor", {"COMPRESSOR"}}, {"1", {"MORE"}}, {"Select", {}}, {"5", {}}, {"Select", {}}},
     "COMPRESSOR MENU",
     &Font5x8Font,
     "MORE",
     "5",
     {{kCompressor + "CompressorType", "1", "\\f"}, {kCompressor + "Threshold", "-20", "\\f"}}},
    // The last band's type alone held back, the others reported: the page
    // holds for that band too.
    {"PeqLastBandAloneShelfSlope",
     "the last band's type alone held back: its shelf's slope stepped up",
     {{kRoomEq + "Band_8_Type", "1", "\\f"}},
     "RoomEQ\\SV\\Band_8_Type",
     {{"PEQ", {}}, {"Select", {"FLATTEN"}}, {"33", {"BAND8 SLOPE"}}, {"Select", {}}, {"1", {}}, {"Select", {}}},
     "FLATTEN",
     &Font3x5Font,
     "BAND8 SLOPE",
     "3.15",
     {{kRoomEq + "Band_8_Type", "1", "\\f"}, {kRoomEq + "Band_8_Q", "1", "\\f"}},
     true},
};

// The first band's type alone held back: the first case's keys, which typed
// slowly edit what that case's typed run shows.
BlockPasteCase FirstBandAlone()
{
    BlockPasteCase c = kBlockCases[0];
    c.tag = "PeqFirstBandAloneShelfSlope";
    c.name = "the first band's type alone held back: its shelf's slope stepped up";
    c.holdAlone = true;
    return c;
}

class PastedBlockKeys : public PastedKeysEndToEnd, public ::testing::WithParamInterface<BlockPasteCase> {
protected:
    // The edited row shows the case's value, and the model holds the
    // case's values once every line the keys made has reached it.
    void ExpectEdited(const BlockPasteCase& c)
    {
        ASSERT_TRUE(RowShowsValue(c));
        ExpectModelHolds(c);
    }
    // The model holds the case's values once every line the keys made has
    // reached it.
    void ExpectModelHolds(const BlockPasteCase& c)
    {
        ASSERT_TRUE(EarlierLinesRecorded());
        for (const Setting& held : c.held)
            EXPECT_EQ(held.value, console->get(held.path + held.aspect)) << c.name << ": " << held.path;
    }
    // The case's keys in one write before the model's type has come; they
    // act once it has, within the bounds of the waits here, long before the
    // page's wait could run out.
    void PasteBeforeTheType(const BlockPasteCase& c);
    // A frame shows the edited row with the case's value.
    ::testing::AssertionResult RowShowsValue(const BlockPasteCase& c)
    {
        const std::string row = c.row;
        const std::string value = c.value;
        // The value is the row's first word after the label (a unit may follow).
        std::string seen = "(no row)";
        const bool shown = FrameWhere([&](const LcdTextReader& reader) {
                               for (const LcdTextReader::Row& shownRow : reader.Rows(Font3x5Font)) {
                                   const std::string text = shownRow.Text();
                                   if (text.rfind(row + " ", 0) != 0)
                                       continue;
                                   seen = text;
                                   const std::string rest = text.substr(row.size() + 1);
                                   if (rest == value || rest.rfind(value + " ", 0) == 0)
                                       return true;
                               }
                               return false;
                           }).has_value();
        if (shown)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << c.name << ": " << seen;
    }
};

std::vector<std::string> Lines(const std::vector<KeyStep>& keys)
{
    std::vector<std::string> lines;
    for (const KeyStep& key : keys)
        lines.push_back(key.line);
    return lines;
}

TEST_P(PastedBlockKeys, TypedSlowlyTheKeysEditTheRowOfTheType)
{
    const BlockPasteCase& c = GetParam();
    StartUnitWith(c.settings, "");
    for (const KeyStep& key : c.keys) {
        std::string error;
        ASSERT_TRUE(pacing.run(key.line, error)) << key.line << ": " << error;
        if (!key.shows.empty()) {
            ASSERT_TRUE(FrameShowing(key.shows, Font3x5Font)) << key.line << ": " << LastTexts();
        }
    }
    ExpectEdited(c);
}

TEST_P(PastedBlockKeys, PastedBeforeTheTypeCameTheKeysEditWhatTypedSlowlyTheyEdit) { PasteBeforeTheType(GetParam()); }

// The cases whose keys typed slowly are another case's.
class PastedBlockKeysOnly : public PastedBlockKeys {};

TEST_P(PastedBlockKeysOnly, PastedBeforeTheTypeCameTheKeysEditWhatTypedSlowlyTheyEdit)
{
    PasteBeforeTheType(GetParam());
}

void PastedBlockKeys::PasteBeforeTheType(const BlockPasteCase& c)
{
    StartUnitWith(c.settings, c.holdFrom, kLongHoldMs, c.holdAlone);
    Paste(OneWrite(Lines(c.keys)));
    // Every key has been taken, the page is open, the type still held back.
    ASSERT_TRUE(FrameShowing({c.title}, *c.titleFont)) << LastTexts();
    ASSERT_TRUE(relay->holdingModelLines());
    relay->releaseModelLines();
    // The type's report ended the hold: the row shows the value within
    // this wait's bound, well before the page's wait could run out.
    ASSERT_TRUE(RowShowsValue(c));
    ExpectModelHolds(c);
}

TEST_F(PastedKeysEndToEnd, ACompressorTypeThatNeverCameLeavesTheKeysToTheRowsShown)
{
    const BlockPasteCase& c = kBlockCases[1];
    StartUnitWith(c.settings, c.holdFrom, kShortHoldMs);
    // The page opens, and its wait for the type starts, after this.
    const auto pasted = std::chrono::steady_clock::now();
    Paste(OneWrite(Lines(c.keys)));
    // Once the page has given up on the type, the keys act on the hand-set
    // rows it shows: the row below the enable is the threshold.
    const std::string threshold = kCompressor + "Threshold\\f";
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return console->get(threshold) == "-15"; }))
        << console->get(threshold) << LastTexts();
    EXPECT_GE(std::chrono::steady_clock::now() - pasted, std::chrono::milliseconds(kShortHoldMs));
    EXPECT_TRUE(relay->holdingModelLines());
    relay->releaseModelLines();
}

void PrintTo(const BlockPasteCase& c, std::ostream* out) { *out << c.name; }

std::string BlockCaseTag(const ::testing::TestParamInfo<BlockPasteCase>& param) { return param.param.tag; }

INSTANTIATE_TEST_SUITE_P(FirstOpenAfterAStart, PastedBlockKeys, ::testing::ValuesIn(kBlockCases), BlockCaseTag);
INSTANTIATE_TEST_SUITE_P(FirstOpenAfterAStart, PastedBlockKeysOnly, ::testing::Values(FirstBandAlone()), BlockCaseTag);

// A page holds (its value held back, its wait far longer than any of the
// waits here) when it closes by something else than the keys held for it:
// they are dropped, the controller's log says how many, and none acts on
// Home (a Select there would step its view on from the chain). Each page
// that holds: the room EQ's (its first band's type), the compressor's (its
// type) and the device name's, each closed by what closes its menu (the
// utility menu, the device name's, has no home time-out).
struct HoldingPage {
    const char* tag;
    const char* name;
    std::vector<Setting> settings; // the model's before the start
    const char* holdFrom;          // the model's lines that name it are held back
    const char* keys;              // from Home, in one write: the page opens and holds the keys after
    const char* title;             // the open page's
    sFont const* titleFont;
    // At least so many events held: those after the key that opened the
    // page (its release, when it opened on the press), a tap two, a turn one
    // or more (its steps may come together).
    int dropped;
};

const HoldingPage kRoomEqPage = {"RoomEq", "the room EQ's page", {}, "RoomEQ\\SV\\Band_1_Type",
                                 "PEQ\nSelect\n2\nSelect\n", "FLATTEN", &Font3x5Font, 4};
const HoldingPage kCompressorPage = {"Compressor", "the compressor's page",
                                     {{kCompressor + "CompressorType", "1", "\\f"}}, "CompressorType",
                                     "Compressor\n1\nSelect\n", "COMPRESSOR MENU", &Font5x8Font, 4};
// Its page opens on the Select's release.
const HoldingPage kDeviceNamePage = {"DeviceName", "the device name's page", {{kDeviceName, kStoredName, ""}},
                                     "DeviceName", "Utility\n5\nSelect\n3\nSelect\n", "Edit Device Name",
                                     &Font7x13Font, 3};

struct CloseCase {
    const char* tag;
    const char* name;
    const char* homeTimeOut; // the settings file's index: 0 is 10 s, 8 never
    std::function<void(ControllerTest::ModelConsoleClient&)> close;
    const char* preset; // Home's afterwards
};

const CloseCase kHomeTimeOut = {"HomeTimeOut", "the home time-out", "0", [](ControllerTest::ModelConsoleClient&) {},
                                "1"};
const CloseCase kChainRecalled = {
    "ChainRecalled", "a console's recall of another preset, which loads its chain", "8",
    [](ControllerTest::ModelConsoleClient& console) { console.set("\\\\Storage\\Presets\\SV\\Recall", "2"); }, "2"};

const std::tuple<HoldingPage, CloseCase> kClosedPages[] = {
    {kRoomEqPage, kHomeTimeOut},    {kRoomEqPage, kChainRecalled},   {kCompressorPage, kHomeTimeOut},
    {kCompressorPage, kChainRecalled}, {kDeviceNamePage, kChainRecalled},
};

class HeldKeysOfAClosedPage : public PastedKeysEndToEnd,
                              public ::testing::WithParamInterface<std::tuple<HoldingPage, CloseCase>> {};

TEST_P(HeldKeysOfAClosedPage, AreDroppedAndToldAndActOnNoOtherPage)
{
    const HoldingPage& page = std::get<0>(GetParam());
    const CloseCase& c = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(page.name) + ", closed by " + c.name);
    WriteControllerSettings(std::string("<HomeTimeOut>") + c.homeTimeOut + "</HomeTimeOut><HomeView>0</HomeView>");
    StartUnitWith(page.settings, page.holdFrom, kLongHoldMs, true);
    Paste(page.keys);
    ASSERT_TRUE(FrameShowing({page.title}, *page.titleFont)) << LastTexts();
    // The key lines' pacing waits only until the panel's driver has taken
    // each key: the last may still be on its way to the main mode, and would
    // then come after the close (acting on what the close shows, as a key
    // typed after it). A mute, which acts at once, comes after every key
    // before it: once its set is out, they are all held.
    ASSERT_TRUE(EarlierLinesRecorded());
    ASSERT_TRUE(relay->holdingModelLines());
    c.close(*console);
    const std::string preset = c.preset;
    ASSERT_TRUE(FrameWhere([&](const LcdTextReader& reader) {
                    return ProgramTest::HomeHeader(reader, preset, "USER") ||
                           ProgramTest::HomeHeader(reader, preset, "EDIT");
                }).has_value())
        << c.name << ": " << LastTexts();
    EXPECT_TRUE(Within(std::chrono::seconds(30), [&] { return KeysDroppedAsTheirPageClosed() >= page.dropped; }))
        << c.name << ": " << LastTexts();
    // Home still shows the chain: a Select typed now steps it to the meters.
    Paste("Select\n");
    EXPECT_TRUE(FrameShowing({"COMPRESSOR", "HIGH LIMITER"}, Font3x5Font)) << LastTexts();
    EXPECT_TRUE(Within(std::chrono::seconds(30),
                       [&] { return Read("PelkoController.xml").find("<HomeView>1</HomeView>") != std::string::npos; }))
        << Read("PelkoController.xml");
}

void PrintTo(const HoldingPage& page, std::ostream* out) { *out << page.name; }
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

std::string ClosedPageTag(const ::testing::TestParamInfo<std::tuple<HoldingPage, CloseCase>>& param)
{
    return std::string(std::get<0>(param.param).tag) + std::get<1>(param.param).tag;
}

INSTANTIATE_TEST_SUITE_P(DuringAHold, HeldKeysOfAClosedPage,
                         ::testing::ValuesIn(kClosedPages),
                         ClosedPageTag);

// The model goes while the device-name page holds its keys: the name can no
// longer come, so the page gives up at once (its wait is minutes) and the
// keys act; opened again without the model, it holds nothing.
TEST_F(PastedKeysEndToEnd, WithoutTheModelAPageHoldsNoKeys)
{
    StartUnit(true, kLongHoldMs);
    Paste("Utility\n5\nSelect\nUtility\n");
    ASSERT_TRUE(FrameShowing({"Edit Device Name"}, Font7x13Font)) << LastTexts();
    ASSERT_TRUE(relay->holdingModelLines());
    model.stop();
    const auto askedToSave = [](const LcdTextReader& reader) {
        return reader.Find("NAME UNKNOWN - NOT SAVED", Font3x5Font).has_value() &&
               reader.Find("Press <UTILITY> to", Font5x8Font).has_value();
    };
    ASSERT_TRUE(FrameWhere(askedToSave).has_value()) << LastTexts();
    Paste("Utility\n");
    ASSERT_TRUE(UtilityMenuAgain()) << LastTexts();
    Paste("Select\nUtility\n");
    ASSERT_TRUE(FrameWhere(askedToSave).has_value()) << LastTexts();
    Paste("Utility\n");
    ASSERT_TRUE(UtilityMenuAgain()) << LastTexts();
    EXPECT_TRUE(NamesSent().empty()) << NamesSent().front();
}

// A name that comes once the page has given up is not taken on that visit;
// the page opened again (here after a block key left the menu with it open)
// shows it, and its save sends the edited name.
TEST_F(PastedKeysEndToEnd, ANameThatCameAfterThePageGaveUpIsTheNextVisits)
{
    StartUnit(true, kShortHoldMs);
    Paste("Utility\n5\nSelect\n");
    ASSERT_TRUE(FrameShowing({"NAME UNKNOWN - NOT SAVED"}, Font3x5Font)) << LastTexts();
    Paste("GEQ\n");
    ASSERT_TRUE(FrameShowing({"GRAPHIC EQ MENU"}, Font5x8Font)) << LastTexts();
    relay->releaseModelLines();
    Paste("Utility\n");
    ASSERT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                    return reader.Find("tage Left", Font8x16Font).has_value() &&
                           !reader.Find("NAME UNKNOWN - NOT SAVED", Font3x5Font).has_value();
                }).has_value())
        << LastTexts();
    Paste("3\nSelect\n1\nUtility\nUtility\n");
    ASSERT_TRUE(UtilityMenuAgain()) << LastTexts();
    ASSERT_TRUE(EarlierLinesRecorded());
    const std::vector<std::string> expected = {kNameSet + "\"Stahe Left\"\n"};
    EXPECT_EQ(expected, NamesSent());
}

} // namespace
