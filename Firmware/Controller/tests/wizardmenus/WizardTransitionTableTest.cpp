// The wizard page table: every state 1 to 101 exactly once, and each
// factory making the page kind of its state with its texts, bound parameter
// or state variable, row count, picture and place, and SELECT result.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/presets/PresetStoreEditor.h"
#include "menus/wizard/WizardAmpChooser.h"
#include "menus/wizard/WizardAmpLevelAdjust.h"
#include "menus/wizard/WizardBitmapEditor.h"
#include "menus/wizard/WizardFenrixEditor.h"
#include "menus/wizard/WizardMenu.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardNextEditor.h"
#include "menus/wizard/WizardPageGenerators.h"
#include "menus/wizard/WizardParameterChooser.h"
#include "menus/wizard/WizardParameterEditor.h"
#include "menus/wizard/WizardParameterEditorKnob.h"
#include "menus/wizard/WizardSpeakerChooser.h"
#include "menus/wizard/WizardTransitionTable.h"
#include "menus/wizard/WizardTunoraEditor.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"

// Named, so its short names cannot meet another test file's in a unity build.
namespace WizardTableTest {

// A model driver that notes every state variable a page binds and gives
// no handle, so the pages stay unbound.
class PathDriver : public IModelDriver {
public:
    virtual ~PathDriver() = default;
    void addListener(IListener*) override {}
    void removeListener(IListener*) override {}
    // Ignores the flag and the data type: the path is noted and an empty handle returned, so a
    // page can be built and drawn with no model behind it.
    std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath& path, bool, OV2::PyxDataType) override
    {
        // Kept in console form, the text in which the tests look for a variable's node and name.
        paths.push_back(path.getPath(Junctra::NetPath::NP_CONSOLE, false));
        return {};
    }
    bool LinkUp() override { return false; }
    // In the order of the requests. It grows until a test clears it, so it has to be cleared just
    // before the factory whose bindings are to be checked.
    std::vector<std::string> paths;
};

// The path driver published, and the wizard's parameters bound to it: they
// stay unbound, whatever connection an earlier test left them on.
struct UnboundParameters {
    std::shared_ptr<PathDriver> driver = std::make_shared<PathDriver>();
    UnboundParameters()
    {
        // Published before reconfig, so that the parameters look up their variables on this driver
        // and not on the one published earlier.
        publishModelDriver(driver);
        // Held for the constructor only; a test takes the mutex itself afterwards.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _WizardMenu.reconfig(nullptr);
    }
    // Withdraws the driver while the member still keeps it alive, so the next test does not find
    // this one published.
    ~UnboundParameters() { publishModelDriver(nullptr); }
};

// What a list page shows of itself.
struct ListFacts {
    // Stays false when the page is not a list of the expected types; the other fields then mean
    // nothing.
    bool isList = false;
    // An untyped address, so that parameters of different classes fit one field and are compared
    // by identity, not by value.
    const void* parameter = nullptr;
    unsigned int rows = 0;
    bool picture = false;
    bool stack = false;
    bool scrollBar = false;
    bool rowsFromMaximum = false;
    std::vector<std::string> title;
};
using ListProbe = ListFacts (*)(IEditor*);

// Each instance is a plain function, which lets a table entry carry the exact page type of its
// state. Both type arguments must match those the factory used; otherwise the cast gives null and
// the facts come back with isList false.
template <class P, class E>
ListFacts ListOf(IEditor* page)
{
    auto* list = dynamic_cast<WizardParameterChooser<P, E>*>(page);
    if (list == nullptr)
        return {};
    // Filled by position, so the order here must follow the fields of ListFacts. Several
    // neighbours are bools, and two of them swapped would still compile.
    return ListFacts{true,
                     list->Parameter(),
                     list->RowsPerPage(),
                     list->HasPicture(),
                     list->HasSpeakerStack(),
                     list->HasScrollBar(),
                     list->RowsFromMaximum(),
                     list->PromptLines()};
}

// Checks the page's type with its parameter type, so a knob page bound to another amplifier's
// level type fails.
template <class P>
bool IsKnobOf(IEditor* page)
{
    return dynamic_cast<WizardParameterEditorKnob<P, float>*>(page) != nullptr;
}

// Chooses the branch of the switch in EachFactoryMakesItsStatesPage. Kinds that share a page class
// also share a branch and differ in one or two checks there.
enum Kind {
    Prompt,
    // A prompt with a heading, which must stand at the very top of the drawn page.
    TitledPrompt,
    // The one kind of prompt whose WaitSeconds is not zero.
    TimedPrompt,
    // The body comes from DisplayErrorTextGenerator, so the entry leaves its text empty.
    GeneratedPrompt,
    // The body comes from OutputLevelCheckGenerator and is renewed on each draw, so the page must
    // be drawn before its lines are read.
    StackPrompt,
    Picture,
    GeneratedPicture,
    Fenrix,
    Tunora,
    Speaker,
    Amplifier,
    // An amplifier chooser that also reports Powered().
    PoweredAmplifier,
    List,
    Knob,
    Count,
    Adjust,
    Store,
};

// Filled by position in the table. The fields from result on have defaults, so an entry names only
// what its kind uses.
struct Entry {
    int state;
    Kind kind;
    std::string text; // body, title or heading; for generated texts, empty
    std::string prompt; // prompt, bottom text, or the state variable a page binds
    // What SelectKeyPressed must return: 1 on most pages, 0 on the speaker and amplifier choosers,
    // 5 on the pages where SELECT cancels.
    int result = 1;
    ListProbe list = nullptr;
    const void* parameter = nullptr;
    // 0 stands for a list that takes its row count from the parameter's maximum.
    unsigned int rows = 0;
    // -1 means that the page has no picture to check.
    int picture = -1; // a fixed picture; -2: the list's picture generator at value 0
    int x = 0;
    int y = 0;
    bool (*knob)(IEditor*) = nullptr;
};

const char* const kSelect = "PRESS SELECT";
// Shared by states 22, 28 and 35, which differ in their headings only. The line break plays no
// part in the comparison, as both sides are packed first.
const char* const kKelvo = "1-Set (Attn) to 0dB.\n2-Set DSP to flat or bypassed.";
const char* const kNoMic = "No RTA mic detected.\nCheck connection.";
const char* const kClip = "RTA Mic Input clip detected.";
const char* const kNotHeard = "Test signal not detected.";
const char* const kNoise = "High background noise level detected.";
const char* const kLow = "Low test signal level detected.";

Entry P(int s, std::string text, std::string prompt = "", int result = 1)
{
    return Entry{s, Prompt, std::move(text), std::move(prompt), result};
}
// Leaves prompt empty and result at 1. For example, state 7 asks for two rows over InputMixing
// and, through -2, for the generator's picture at x 64, y 0.
Entry L(int s, std::string title, ListProbe probe, const void* param, unsigned int rows, int picture = -1, int x = 0,
        int y = 0)
{
    Entry e{s, List, std::move(title), ""};
    e.list = probe;
    e.parameter = param;
    e.rows = rows;
    e.picture = picture;
    e.x = x;
    e.y = y;
    return e;
}
// A list of two rows bound to WizardChoice. These entries share one parameter, so only the title
// tells them apart here; the choice texts of the error pages have their own test below.
Entry Choice(int s, std::string title) { return L(s, std::move(title), ListOf<WizardChoiceType, eWizardChoice>, &WizardChoice, 2); }
// The prompt defaults to kSelect; state 94 passes an empty one because no bottom text is looked
// for there.
Entry Pic(int s, Kind kind, std::string text, int picture, int x, int y, std::string prompt = kSelect)
{
    Entry e{s, kind, std::move(text), std::move(prompt)};
    e.picture = picture;
    e.x = x;
    e.y = y;
    return e;
}
// Only the type check is stored; the title is not compared for knob pages.
Entry K(int s, std::string title, bool (*knob)(IEditor*))
{
    Entry e{s, Knob, std::move(title), kSelect};
    e.knob = knob;
    return e;
}

std::vector<Entry> Expected()
{
    using HS = HighAmplifierSensitivityType;
    using MS = MidAmplifierSensitivityType;
    using LS = LowAmplifierSensitivityType;
    // One entry for each state, in rising order, built anew on each call. The test finds the
    // factory by state number, so the order is for the reader. States 20 and 23 edit the same
    // sensitivity under different titles, as do 26 and 29, and 33 and 36.
    return {
        Entry{1, GeneratedPrompt, "", kSelect},
        P(2, "Running Setup\nWizard..."),
        L(3, "Choose starting point.", ListOf<WizardStartFromType, eWizardStartFrom>, &WizardStartFrom, 2),
        P(4, "Starting from new settings..."),
        P(5, "Starting from current settings..."),
        P(6, "Now setting up\nInput..."),
        L(7, "Select Input configuration.", ListOf<InputMixingType, eInputMixing>, &InputMixing, 2, -2, 64, 0),
        P(8, "Now setting up\nGEQ..."),
        L(9, "Select GEQ configuration.", ListOf<GEQSetupType, eGEQSetup>, &GEQSetup, 2, -2, 77, 29),
        P(10, "Now setting up Compressor.", kSelect),
        P(11, "Trenmo Compressor.", kSelect),
        P(12, "Now setting up Speakers/Amps..."),
        Entry{13, Speaker, "Select Main Speaker", "MainSpeaker", 0},
        L(14, "Select main\nspeaker\nmode.", ListOf<MainSpeakerModeType, int>, &MainSpeakerMode, 2),
        L(15, "Are you using subs?", ListOf<UsingSubSpeakerType, eUsingSubSpeaker>, &UsingSubSpeaker, 2),
        Entry{16, Speaker, "Select Sub Speaker", "SubSpeaker", 0},
        L(17, "Select sub speaker\nconfiguration.", ListOf<SubSpeakerModeType, int>, &SubSpeakerMode, 2),
        Entry{18, Amplifier, "Select high amplifier.", "HighAmplifier", 0},
        Entry{19, PoweredAmplifier, "Powered speaker high amplifier.", "HighAmplifier", 0},
        L(20, "Select high amp sensitivity.", ListOf<HS, int>, &HighAmplifierSensitivity, 0),
        K(21, "Match your high amp levels to this:", IsKnobOf<HighAmplifierLevelType>),
        Entry{22, TitledPrompt, kKelvo, kSelect},
        L(23, "Select Kelvo max analog input.", ListOf<HS, int>, &HighAmplifierSensitivity, 0),
        L(24, "Set Kelvo sensitivity level to this:", ListOf<HighAmplifierLevelType, float>, &HighAmplifierLevel, 3),
        Entry{25, Amplifier, "Select mid amplifier.", "MidAmplifier", 0},
        L(26, "Select mid amp sensitivity.", ListOf<MS, int>, &MidAmplifierSensitivity, 0),
        K(27, "Match your mid amp levels to this:", IsKnobOf<MidAmplifierLevelType>),
        Entry{28, TitledPrompt, kKelvo, kSelect},
        L(29, "Select Kelvo max analog input.", ListOf<MS, int>, &MidAmplifierSensitivity, 0),
        L(30, "Set Kelvo sensitivity level to this:", ListOf<MidAmplifierLevelType, float>, &MidAmplifierLevel, 3),
        Entry{31, Amplifier, "Select low amplifier.", "LowAmplifier", 0},
        Entry{32, PoweredAmplifier, "Powered speaker low amplifier.", "LowAmplifier", 0},
        L(33, "Select low amp sensitivity.", ListOf<LS, int>, &LowAmplifierSensitivity, 0),
        K(34, "Match your low amp levels to this:", IsKnobOf<LowAmplifierLevelType>),
        Entry{35, TitledPrompt, kKelvo, kSelect},
        L(36, "Select Kelvo max analog input.", ListOf<LS, int>, &LowAmplifierSensitivity, 0),
        L(37, "Set Kelvo sensitivity level to this:", ListOf<LowAmplifierLevelType, float>, &LowAmplifierLevel, 3),
        L(38, "Select low amp\nbridge mode.", ListOf<LowAmplifierBridgeModeType, int>, &LowAmplifierBridgeMode, 2, -2,
          74, 16),
        Choice(39, "Apply the current changes?"),
        P(40, "Applying setup changes.\nPlease Wait..."),
        P(41, "Setup complete..."),
        Choice(42, "Do you have an RTA mic?"),
        P(43, "Please Wait..."),
        P(44, "Please Wait..."),
        L(45, "Select wizard option.", ListOf<TunoraChoiceType, eTunoraChoice>, &TunoraChoice, 3),
        P(46, "Running Level Assist..."),
        P(47, "Running Tunora..."),
        L(48, "Select number of RTA mic measurements.", ListOf<TunoraMeasurementsType, eTunoraMeasurements>,
          &TunoraMeasurements, 3),
        Pic(49, Picture, "Connect RTA mic and place it\nas shown.", 104, 80, 12),
        P(50, "Setting test tone level...", "PRESS SELECT TO CANCEL", 5),
        Choice(51, kNoMic),
        Choice(52, kClip),
        Choice(53, kNotHeard),
        Choice(54, kNoise),
        Choice(55, kNoise),
        Choice(56, kLow),
        Entry{57, StackPrompt, "", "CANCEL", 5},
        Choice(58, kNoMic),
        Choice(59, kClip),
        Choice(60, kNotHeard),
        Choice(61, kNoise),
        Choice(62, kNoise),
        Choice(63, kLow),
        Entry{64, Adjust, "", "SingleSpeakerAdjustAmountMeter"},
        Entry{65, StackPrompt, "", "CANCEL", 5},
        Choice(66, kNoMic),
        Choice(67, kClip),
        Choice(68, kNotHeard),
        Choice(69, kNoise),
        Choice(70, kNoise),
        Choice(71, kLow),
        Entry{72, Adjust, "", "AdjustAmountMeter"},
        P(73, "Level Assist complete..."),
        Pic(74, GeneratedPicture, "", -2, 80, 12),
        P(75, "Measuring...", "PRESS SELECT TO CANCEL", 5),
        Choice(76, kNoMic),
        Choice(77, kClip),
        Choice(78, kNotHeard),
        Choice(79, "Left output not detected."),
        Choice(80, "Right output not detected."),
        Choice(81, kNoise),
        Choice(82, kNoise),
        Choice(83, kLow),
        Entry{84, TimedPrompt, "Calculating\nTunora...", ""},
        Entry{85, Tunora, "Tunora Results", "SELECT TO CONTINUE"},
        P(86, "Tunora Wizard Complete..."),
        P(87, "Running Fenrix Wizard..."),
        P(88, "Perform sound check and setup rough mix for all mics.", kSelect),
        P(89, "Bypass any active noise gates.", kSelect),
        Pic(90, Picture, "Fully lower mixer outputs.", 108, 88, 24),
        Choice(91, "Use default number of 6 FIXED filters?"),
        Entry{92, Count, "Select the number of FIXED filters.", kSelect},
        L(93, "Select Fenrix filter type (width).", ListOf<FenrixTypeType, eFenrixType>, &FenrixType, 3, -2, 88, 22),
        Pic(94, Fenrix, "Slowly raise\nmixer outputs.", 112, 88, 0, ""),
        Choice(95, "Are you done setting FIXED filters?"),
        P(96, "Fixed filters set...\nStop raising mixer outputs."),
        Pic(97, Picture, "Lower mixer outputs to performance level.", 113, 88, 24),
        Entry{98, Fenrix, "Fenrix LIVE filters now active.", kSelect},
        P(99, "Fenrix Wizard complete..."),
        Choice(100, "Store as preset?"),
        Entry{101, Store, "", ""},
    };
}

// The text without its blanks and line breaks: how a page breaks a text
// into lines is the page's business, the characters are the table's.
std::string Packed(std::string const& text)
{
    // "Running Setup\nWizard..." becomes "RunningSetupWizard...", whichever way a page has wrapped
    // it. Case and punctuation still count.
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\n')
            packed += c;
    return packed;
}
std::string Packed(std::vector<std::string> const& lines)
{
    // Joining without a separator loses nothing, since blanks are dropped afterwards: the lines
    // "Running" and "Setup Wizard..." pack to the same text as the unbroken sentence.
    std::string joined;
    for (std::string const& line : lines)
        joined += line;
    return Packed(joined);
}

ControllerTest::LcdFrame DrawnFrame(IEditor& page)
{
    // All pages draw on one shared screen; without this, pixels of the page before could be
    // counted as this one's.
    ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
    page.Draw();
    LcdDisplay& lcd = LcdDisplay::getInstance();
    // Marks the full 128 by 64 area, corners included, so that the flush brings the whole screen
    // into the frame and not just the parts drawn last.
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return ControllerTest::LcdSingletonRig::Get().LastFrame();
}

// Share of the picture's ink, drawn alone at (x, y), that the page shows.
double PictureShown(ControllerTest::LcdFrame const& shown, unsigned int picture, int x, int y)
{
    // The picture's ink is found by comparing two displays, an empty one and one with only the
    // picture. Both use the same colours, so the pixels that differ are exactly those the picture
    // sets.
    ControllerTest::ReferenceDisplay blank;
    window clear(blank, rectangle(0, 0, 127, 63), false);
    clear.foreground = 0;
    clear.background = 1;
    clear.Clear();
    const ControllerTest::LcdFrame paper = blank.Frame();
    ControllerTest::ReferenceDisplay alone;
    window w(alone, rectangle(0, 0, 127, 63), false);
    w.foreground = 0;
    w.background = 1;
    w.Clear();
    // Drawn at the expected place, so a page that shows the right picture somewhere else scores
    // low.
    w.DrawMonoBmp(x, y, BitMapsFont, picture);
    const ControllerTest::LcdFrame ink = alone.Frame();
    int total = 0;
    int same = 0;
    // Pixels outside the ink are skipped, so the page's texts count only where they cross the
    // picture.
    for (int py = 0; py < ControllerTest::LcdFrame::kHeight; ++py)
        for (int px = 0; px < ControllerTest::LcdFrame::kWidth; ++px)
            if (ink.Pixel(px, py) != paper.Pixel(px, py)) {
                ++total;
                if (shown.Pixel(px, py) == ink.Pixel(px, py))
                    ++same;
            }
    // A picture without ink gives 0 instead of a division by zero, and so fails the tests' limit
    // of 0.9. With 500 ink pixels of which 460 match, the share is 0.92.
    return total == 0 ? 0.0 : static_cast<double>(same) / total;
}

// The expected picture for the entries marked -2. The lists are asked at value 0, which is what
// their parameters must hold while the page is drawn.
unsigned int PictureOf(int state)
{
    switch (state) {
    case 7:
        return StaticInputMixingBitmapGenerator(0);
    case 9:
        return StaticGEQSetupBitmapGenerator(0);
    case 38:
        return StaticLowAmplifierBridgeBitmapGenerator(0);
    case 93:
        return StaticFenrixTypeBitmapGenerator(0);
    default:
        // Of the entries marked -2, only state 74 comes here; its generator takes no value.
        return TunoraMicPositionBitmapGenerator();
    }
}

TEST(WizardTransitionTableTest, EveryStateFrom1To101HasOneEntry)
{
    ASSERT_EQ(101, GetWizardTransitionTableSize());
    // A set drops duplicates. With 101 entries, 101 different states, the smallest 1 and the
    // largest 101, no number in between can be absent.
    std::set<int> states;
    for (int i = 0; i < GetWizardTransitionTableSize(); ++i) {
        states.insert(GetWizardTransitionTable()[i].state);
        EXPECT_TRUE(static_cast<bool>(GetWizardTransitionTable()[i].factory)) << i;
    }
    EXPECT_EQ(101u, states.size()) << "no two entries share a state";
    EXPECT_EQ(1, *states.begin());
    EXPECT_EQ(101, *states.rbegin());
}

TEST(WizardTransitionTableTest, EachFactoryMakesItsStatesPage)
{
    ControllerTest::LcdSingletonRig::Get();
    // Declared before the lock, so the driver is withdrawn only after the mutex has been released.
    UnboundParameters unbound;
    // A borrowed pointer; unbound owns the driver for the whole test.
    PathDriver* driver = unbound.driver.get();
    MenuTest::TestHost host;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Looks the entries up by state, so the test does not depend on their order in the table. The
    // pointers refer into the table itself.
    std::map<int, WizardEditor::Transition const*> byState;
    for (int i = 0; i < GetWizardTransitionTableSize(); ++i)
        byState[GetWizardTransitionTable()[i].state] = &GetWizardTransitionTable()[i];

    const std::vector<Entry> expected = Expected();
    ASSERT_EQ(101u, expected.size());
    int checked = 0;
    for (Entry const& e : expected) {
        // Adds the state to every failure message of this pass, since the checks below are shared
        // by many states.
        SCOPED_TRACE("state " + std::to_string(e.state));
        // Checked first because operator[] on the map would insert a null pointer for an unknown
        // state, and the factory call would then go through it.
        ASSERT_EQ(1u, byState.count(e.state));
        // From here on the log holds only what this state's page binds, which the checks for
        // exactly one path rely on.
        driver->paths.clear();
        // The factory hands over a raw pointer; the page is deleted at the end of each pass, also
        // when an assertion leaves the test early.
        std::unique_ptr<IEditor> page(byState[e.state]->factory(&host));
        ASSERT_TRUE(page != nullptr);
        IEditor* p = page.get();
        bool selectIsSafe = true;
        switch (e.kind) {
        case Prompt:
        case TitledPrompt:
        case TimedPrompt:
        case GeneratedPrompt:
        case StackPrompt: {
            auto* next = dynamic_cast<WizardNextEditor*>(p);
            ASSERT_NE(nullptr, next);
            EXPECT_EQ(e.prompt, next->Prompt());
            std::string text = e.text;
            if (e.kind == GeneratedPrompt)
                text = DisplayErrorTextGenerator();
            if (e.kind == StackPrompt) {
                // The frame is not needed, only the draw: before it, Lines() need not hold the
                // generated text.
                DrawnFrame(*next); // the text comes with each draw
                text = OutputLevelCheckGenerator();
            }
            EXPECT_EQ(Packed(text), Packed(next->Lines()));
            // Compares two truth values, so it also checks that the other prompts have no waiting
            // time.
            EXPECT_EQ(e.kind == TimedPrompt, next->WaitSeconds() != 0);
            if (e.kind == TitledPrompt) {
                // The last branch stands for state 35, the remaining titled prompt.
                const std::string title = e.state == 22 ? "High amp Kelvo setup"
                                          : e.state == 28 ? "Mid amp Kelvo setup"
                                                          : "Low amp Kelvo setup";
                const auto found = ControllerTest::LcdTextReader(DrawnFrame(*next)).Find(title, Font7x13Font);
                ASSERT_TRUE(found.has_value()) << title;
                EXPECT_EQ(0, found->y);
            }
            break;
        }
        case Picture:
        case GeneratedPicture: {
            auto* bitmap = dynamic_cast<WizardBitmapEditor*>(p);
            ASSERT_NE(nullptr, bitmap);
            // A number from the table is used as it is; -2 asks the state's generator.
            const unsigned int picture = e.picture >= 0 ? static_cast<unsigned int>(e.picture) : PictureOf(e.state);
            EXPECT_EQ(picture, static_cast<unsigned int>(bitmap->Picture()));
            EXPECT_EQ(Packed(e.kind == Picture ? e.text : TunoraPromptTextGenerator()), Packed(bitmap->Lines()));
            // The limit leaves room for up to a tenth of the ink to be overdrawn. A wrong place or
            // picture is expected to fall well below it.
            EXPECT_GT(PictureShown(DrawnFrame(*bitmap), picture, e.x, e.y), 0.9) << "placed at " << e.x << ", " << e.y;
            break;
        }
        case Fenrix: {
            auto* fenrix = dynamic_cast<WizardFenrixEditor*>(p);
            ASSERT_NE(nullptr, fenrix);
            EXPECT_EQ(Packed(e.text), Packed(fenrix->Lines()));
            const ControllerTest::LcdFrame frame = DrawnFrame(*fenrix);
            // The two pages of this kind are checked by different halves: state 94 has a picture
            // and no bottom text, state 98 a bottom text and no picture.
            if (e.picture >= 0) {
                EXPECT_GT(PictureShown(frame, static_cast<unsigned int>(e.picture), e.x, e.y), 0.9);
            }
            if (!e.prompt.empty()) {
                EXPECT_TRUE(ControllerTest::LcdTextReader(frame).Find(e.prompt, Font5x8Font).has_value());
            }
            break;
        }
        case Tunora: {
            auto* tunora = dynamic_cast<WizardTunoraEditor*>(p);
            ASSERT_NE(nullptr, tunora);
            EXPECT_EQ(Packed(e.text), Packed(tunora->Lines()));
            EXPECT_TRUE(ControllerTest::LcdTextReader(DrawnFrame(*tunora)).Find(e.prompt, Font5x8Font).has_value());
            break;
        }
        case Speaker:
        case Amplifier:
        case PoweredAmplifier: {
            // The amplifier chooser must pass this cast too, so the heading and binding checks
            // serve all three kinds.
            auto* chooser = dynamic_cast<WizardSpeakerChooser*>(p);
            ASSERT_NE(nullptr, chooser);
            auto* amp = dynamic_cast<WizardAmpChooser*>(p);
            // Works both ways: a speaker page must not be an amplifier chooser, and an amplifier
            // page must be one.
            EXPECT_EQ(e.kind != Speaker, amp != nullptr);
            if (amp != nullptr) {
                EXPECT_EQ(e.kind == PoweredAmplifier, amp->Powered());
            }
            EXPECT_EQ(e.text, chooser->HeadingText());
            // Exactly one variable may be requested while the page is made. The assertion also
            // guards the access to paths[0] below.
            ASSERT_EQ(1u, driver->paths.size());
            EXPECT_NE(std::string::npos,
                      driver->paths[0].find("Node\\SetupWizardCurrentChoices\\SV\\" + e.prompt));
            break;
        }
        case List: {
            // Runs the cast stored in the entry. Everything after the next line relies on it
            // having succeeded.
            const ListFacts facts = e.list(p);
            ASSERT_TRUE(facts.isList);
            // Compares addresses, so a list bound to another parameter of the same type would
            // fail.
            EXPECT_EQ(e.parameter, facts.parameter);
            EXPECT_EQ(Packed(e.text), Packed(facts.title));
            EXPECT_EQ(e.rows, facts.rows);
            EXPECT_EQ(e.picture == -2, facts.picture);
            // The sensitivity lists are the entries with 0 rows: they show as many rows as the
            // maximum, and that is expected to be 0 while the parameters are unbound.
            const bool sensitivity = e.rows == 0;
            // Three rows alone do not mark a level list, since states 45, 48 and 93 have three as
            // well; the speaker stack picture tells them apart.
            const bool levelList = e.rows == 3 && facts.stack;
            EXPECT_EQ(sensitivity, facts.rowsFromMaximum);
            EXPECT_EQ(levelList, facts.scrollBar) << "only the Kelvo level lists scroll";
            if (e.picture == -2) {
                EXPECT_GT(PictureShown(DrawnFrame(*p), PictureOf(e.state), e.x, e.y), 0.9);
            }
            break;
        }
        case Knob:
            EXPECT_TRUE(e.knob(p));
            break;
        case Count: {
            auto* count = dynamic_cast<WizardParameterEditor<FixedFiltersType, int>*>(p);
            ASSERT_NE(nullptr, count);
            EXPECT_EQ(Packed(e.text), Packed(count->TitleLines()));
            break;
        }
        case Adjust: {
            // States 64 and 72 make the same page type, so the title and the meter's path have to
            // be checked to know the page.
            auto* adjust = dynamic_cast<WizardAmpLevelAdjust<WizardChoiceType, eWizardChoice>*>(p);
            ASSERT_NE(nullptr, adjust);
            EXPECT_EQ(Packed(ReferenceAdjustGenerator()), Packed(adjust->TitleLines()));
            ASSERT_EQ(1u, driver->paths.size());
            // The name must follow "SV\" directly. "AdjustAmountMeter" is therefore not found
            // inside "SingleSpeakerAdjustAmountMeter", though the longer name ends with it.
            EXPECT_NE(std::string::npos, driver->paths[0].find("Preset\\LevelAssist\\SV\\" + e.prompt));
            EXPECT_EQ(std::string::npos, driver->paths[0].find("Single" + e.prompt)) << "the other meter";
            break;
        }
        case Store:
            EXPECT_NE(nullptr, dynamic_cast<PresetStoreEditor*>(p));
            selectIsSafe = false; // SELECT there stores
            break;
        }
        if (selectIsSafe) {
            // SELECT is pressed last, so that nothing the key does can influence the checks above.
            EXPECT_EQ(e.result, p->SelectKeyPressed());
        }
        ++checked;
    }
    // Each pass counts once, at its end, so 101 means that every entry went through all its
    // checks.
    EXPECT_EQ(101, checked);
}

// The error lists' second choice: "CONTINUE ANYWAY" on the first of each
// noise pair and on three of the low-signal pages, "CANCEL" elsewhere.
TEST(WizardTransitionTableTest, TheErrorListsOfferTheirSecondChoice)
{
    UnboundParameters unbound;
    MenuTest::TestHost host;
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    std::map<int, WizardEditor::Transition const*> byState;
    for (int i = 0; i < GetWizardTransitionTableSize(); ++i)
        byState[GetWizardTransitionTable()[i].state] = &GetWizardTransitionTable()[i];
    // The seven states here and the nineteen in the next set make up the 26 error lists visited
    // below.
    const std::set<int> goOn = {54, 56, 61, 69, 71, 81, 83};
    const std::set<int> stop = {51, 52, 53, 55, 58, 59, 60, 62, 63, 66, 67, 68, 70, 76, 77, 78, 79, 80, 82};
    // The gaps are pages of other kinds: 57 and 65 are prompts and 64 is the level adjustment,
    // while 72 to 75 lie between the last two groups.
    for (int state : {51, 52, 53, 54, 55, 56, 58, 59, 60, 61, 62, 63, 66, 67, 68, 69, 70, 71, 76, 77, 78, 79, 80, 81,
                      82, 83}) {
        // Looks the state up without a check and so relies on the table having an entry for each
        // of these states.
        std::unique_ptr<IEditor> page(byState[state]->factory(&host));
        auto* list = dynamic_cast<WizardParameterChooser<WizardChoiceType, eWizardChoice>*>(page.get());
        ASSERT_NE(nullptr, list) << state;
        // Value 1 is the second row of the list; the texts are asked for directly, so nothing
        // needs to be drawn.
        const std::string second = list->GetValueText(1.0f);
        // The first choice is the same on all these pages, so it is compared with one generator
        // before the two groups part.
        EXPECT_EQ(list->GetValueText(0.0f), StaticWizardChoiceRedoExitGenerator(0)) << state;
        if (goOn.count(state)) {
            EXPECT_EQ(StaticWizardChoiceRedoContGenerator(1), second) << state;
        } else {
            EXPECT_EQ(StaticWizardChoiceRedoExitGenerator(1), second) << state;
        }
        // The sum is 1 only when the state is in exactly one set: 0 would mean that it was
        // forgotten, 2 that it was listed twice.
        EXPECT_TRUE(goOn.count(state) + stop.count(state) == 1) << state;
    }
    // If both generators gave the same second text, the comparisons above would pass whichever one
    // a page used.
    EXPECT_NE(StaticWizardChoiceRedoContGenerator(1), StaticWizardChoiceRedoExitGenerator(1));
}

} // namespace WizardTableTest
