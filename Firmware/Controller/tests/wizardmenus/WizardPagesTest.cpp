// The wizard pages on the LCD: golden frames of the prompt, picture, level
// knob, fixed-filter count, Fenrix and Tunora pages, the geometry their
// texts, boxes and widgets take, the key results of every page, the timed
// prompt's thread on ticks the test gives, and the pages' encoder rules.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/blocks/PEQMenuParams.h"
#include "menus/wizard/WizardAmpLevelAdjust.h"
#include "menus/wizard/WizardBitmapEditor.h"
#include "menus/wizard/WizardFenrixEditor.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardNextEditor.h"
#include "menus/wizard/WizardParameterEditor.h"
#include "menus/wizard/WizardParameterEditorKnob.h"
#include "menus/wizard/WizardTunoraEditor.h"
#include "modes/StateMutex.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/Watchdog.h"
#include "tests/wizardmenus/WizardPageRig.h"

namespace WizardPagesTest {

using ControllerTest::eventually;
using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using ControllerTest::MatchesGoldenFrame;
using WizardPageTest::DarkBounds;
using WizardPageTest::DrawnFrame;
using WizardPageTest::ManualTickSource;
using WizardPageTest::Measure;
using WizardPageTest::PlacedX;
using StateGuard = std::lock_guard<std::recursive_mutex>;

// Pages that take a result argument hand this back on SELECT. The knob, count, adjustment and
// non-exiting Fenrix pages take none and are expected to return the same value.
constexpr IEditor::eEditorRc kNext = IEditor::eEditorRcClose;
constexpr IEditor::eEditorRc kCancel = IEditor::eEditorRcOther;

// A level parameter of the test's own: the knob page's P.
struct FakeLevel {
    // The fields are set directly by the tests. A bump does not change the value, so what a page
    // shows depends only on what the test put here.
    float min = 0.0f;
    float max = 1.5f;
    float value = 0.0f;
    // Bumps in the order they came. The aspects list runs parallel to it, one entry for each bump.
    std::vector<float> bumps;
    std::vector<Junctra::SV_ASPECT_TYPE> aspects;
    float GetMax() { return max; }
    float GetValue() { return value; }
    void BumpValue(float d, Junctra::SV_ASPECT_TYPE aspect)
    {
        bumps.push_back(d);
        aspects.push_back(aspect);
    }
    std::string Display() { return "LEVEL"; }
};

// A choice parameter of the test's own: the adjustment page's P.
enum eFakeChoice : int {};
// The enum has no enumerators, but its fixed int type lets any int be cast to it, so the fake
// needs no named choices.
struct FakeChoice {
    eFakeChoice min = static_cast<eFakeChoice>(0);
    eFakeChoice max = static_cast<eFakeChoice>(1);
    eFakeChoice value = static_cast<eFakeChoice>(0);
    std::vector<int> bumps;
    eFakeChoice GetMax() { return max; }
    eFakeChoice GetValue() { return value; }
    void BumpValue(eFakeChoice d, Junctra::SV_ASPECT_TYPE) { bumps.push_back(static_cast<int>(d)); }
};

// Labels for the exit choices by index. The adjustment page is given a count of 2, which makes 0
// and 1 the valid indexes; anything else gives a text that would stand out on the page.
std::string RedoExit(unsigned int n) { return n == 0 ? "TRY AGAIN" : n == 1 ? "CANCEL" : "Error"; }
std::string LeftMidTitle() { return "Adjust your left mid amp level."; }

// Common ground for the page tests: the LCD rig is reached and the menu parameters are set up
// before a test body runs.
class WizardPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControllerTest::LcdSingletonRig::Get();
        // The lock ends with SetUp. Test bodies take it themselves where they need it, and those
        // that poll for another thread's work must be able to leave it free.
        StateGuard guard(getStateMutex());
        InitializeWizardMenuParams();
    }
};

// --- Key results ---------------------------------------------------------------------

struct KeyCase {
    const char* page;
    // Returns a new page that the caller owns. A factory is used so that each page lives only
    // during its own case.
    std::function<IEditor*()> make;
    // SELECT is the one key whose result depends on the page. The results of the other keys are
    // the same for every case and stand in the loop.
    IEditor::eEditorRc select;
};

// One page object receives all the keys of a case in turn, so this also shows that an earlier key,
// such as BACK, does not change how the page answers a later one.
TEST_F(WizardPages, EveryPageAnswersTheKeysAsTheFlowEditorExpects)
{
    // Static, so that the lambdas can use them without a capture and the pages can keep pointers
    // to them.
    static FakeLevel level;
    static FakeChoice choice;
    const std::vector<KeyCase> cases = {
        {"plain prompt", [] { return new WizardNextEditor(nullptr, "Text", "PRESS SELECT", kNext); }, kNext},
        {"prompt offering cancel", [] { return new WizardNextEditor(nullptr, "Text", "CANCEL", kCancel); }, kCancel},
        {"titled prompt",
         [] { return new WizardNextEditor(nullptr, "Title", "Body", window::JUSTIFY_LEFT, "PRESS SELECT", kNext); },
         kNext},
        {"generated prompt",
         [] {
             return new WizardNextEditor(
                 nullptr, [] { return std::string("Error"); }, kNext);
         },
         kNext},
        {"speaker-stack prompt",
         [] {
             return new WizardNextEditor(
                 nullptr, [] { return std::string("Checking"); },
                 [] { return static_cast<SpeakerStackWidget::eSpeakerStackConfig>(4); }, "CANCEL", kCancel);
         },
         kCancel},
        {"timed prompt", [] { return new WizardNextEditor(nullptr, "Calculating", "CANCEL", true, kCancel); }, kCancel},
        {"picture page",
         [] {
             return new WizardBitmapEditor(nullptr, static_cast<eBitMapIndex>(104), 80, 0, "Place the mic",
                                           "PRESS SELECT", kNext, window::JUSTIFY_LEFT);
         },
         kNext},
        {"level knob",
         [] { return new WizardParameterEditorKnob<FakeLevel, float>(nullptr, "Match", &level, "PRESS SELECT"); },
         kNext},
        {"fixed-filter count",
         [] {
             return new WizardParameterEditor<FixedFiltersType, int>(nullptr, "Count", &FixedFilters, "PRESS SELECT");
         },
         kNext},
        {"level adjustment",
         [] {
             return new WizardAmpLevelAdjust<FakeChoice, eFakeChoice>(nullptr, LeftMidTitle, &choice, RedoExit, 2,
                                                                      "Preset", "LevelAssist", "AdjustAmountMeter");
         },
         kNext},
        {"Fenrix page", [] { return new WizardFenrixEditor(nullptr, "Text", "PRESS SELECT", false); }, kNext},
        {"Fenrix page that exits", [] { return new WizardFenrixEditor(nullptr, "Text", "", true); },
         IEditor::eEditorRcDone},
        {"Tunora page", [] { return new WizardTunoraEditor(nullptr, "Result", "PRESS SELECT", kNext); }, kNext},
        {"Tunora page with result 5", [] { return new WizardTunoraEditor(nullptr, "Result", "", kCancel); }, kCancel},
    };
    // Held over construction and all the key calls, since some of these pages work on shared
    // parameters such as FixedFilters.
    StateGuard guard(getStateMutex());
    for (KeyCase const& c : cases) {
        // Takes ownership of the factory's page and deletes it at the end of the case, before the
        // next one is made.
        std::unique_ptr<IEditor> page(c.make());
        EXPECT_EQ(IEditor::eEditorRcCancel, page->BackKeyPressed()) << c.page;
        EXPECT_EQ(c.select, page->SelectKeyPressed()) << c.page;
        EXPECT_EQ(IEditor::eEditorRcNone, page->SelectKeyHeld()) << c.page;
        EXPECT_EQ(IEditor::eEditorRcNone, page->MenuKeyPressed()) << c.page;
        EXPECT_EQ(IEditor::eEditorRcDone, page->MenuKeyHeld()) << c.page;
        EXPECT_EQ(0, page->MainEncoder(1, 0)) << c.page;
        EXPECT_EQ(IEditor::eEditorRcNone, page->Event(0, std::any(5u))) << c.page;
    }
}

// --- Prompt page -----------------------------------------------------------------------

TEST_F(WizardPages, PromptBodyStandsInTheMiddleForShortTexts)
{
    // The body has room for three lines of h + 2 rows, and shorter texts move down by half of what
    // they leave free. With h = 13, one line stands at 15, two lines at 7 and 22, and three lines
    // at 0, 15 and 30.
    const int h = Measure("A", Font7x13Font).height;
    struct Case {
        const char* golden;
        const char* text;
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {"wizard-prompt-one-line", "Please wait.", {h + 2}},
        {"wizard-prompt-two-lines", "Connect the mic\nto input 1.", {(h + 2) / 2, (h + 2) / 2 + h + 2}},
        {"wizard-prompt-three-lines", "Turn all of the\namplifiers down\nnow.", {0, h + 2, 2 * (h + 2)}},
    };
    for (Case const& c : cases) {
        WizardNextEditor page(nullptr, c.text, "PRESS SELECT", kNext);
        const LcdFrame frame = DrawnFrame(page);
        EXPECT_TRUE(MatchesGoldenFrame(c.golden, frame));
        // The search stops at row 50 because only the body is wanted, not the prompt at the
        // bottom.
        std::vector<int> rows;
        for (auto const& row : LcdTextReader(frame).Rows(Font7x13Font, rectangle(0, 0, 127, 50)))
            rows.push_back(row.y);
        EXPECT_EQ(c.rows, rows) << c.text;
        // Every body line is centred on x 64.
        for (std::string const& line : page.Lines()) {
            // The expected column comes from the window library drawing the same line on a
            // separate display, so the blank columns at a glyph's edge need no arithmetic here.
            const auto run = LcdTextReader(frame).Find(line, Font7x13Font);
            ASSERT_TRUE(run.has_value()) << line;
            EXPECT_EQ(PlacedX(line, Font7x13Font, 64, window::JUSTIFY_CENTER), run->x) << line;
        }
    }
}

// Checks the box by its dark pixels and not by a golden frame, which ties its edges to the
// measured size of the prompt.
TEST_F(WizardPages, PromptBoxIsCentredAtTheBottomAndAnEmptyPromptDrawsNone)
{
    const std::string prompt = "PRESS SELECT";
    const auto size = Measure(prompt, Font5x8Font);
    WizardNextEditor page(nullptr, "Text", prompt, kNext);
    const LcdFrame frame = DrawnFrame(page);
    const rectangle box = DarkBounds(frame, rectangle(0, 52, 127, 63));
    // The box is a few columns wider than its text on both sides. A text 60 columns wide would
    // give a box from 30 to 95.
    EXPECT_EQ(60 - size.width / 2, box.left);
    EXPECT_EQ(65 + size.width / 2, box.right);
    // The box is two rows taller than the text. The text starts one row below the top edge, at 63
    // - height, and ends on row 62, which leaves row 63 as the lower margin.
    EXPECT_EQ(62 - size.height, box.top);
    EXPECT_EQ(63, box.bottom);
    const auto run = LcdTextReader(frame).Find(prompt, Font5x8Font);
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(run->AllInverted());
    EXPECT_EQ(63 - size.height, run->y);

    WizardNextEditor none(nullptr, "Text", "", kNext);
    // DarkBounds starts from an inverted rectangle, here left 128 and right -1, and returns it
    // unchanged when it finds no dark pixel. The area starts at row 40, below the one-line body.
    const rectangle nothing = DarkBounds(DrawnFrame(none), rectangle(0, 40, 127, 63));
    EXPECT_GT(nothing.left, nothing.right) << "no box";
}

// A body that would run into the prompt box (four lines of the large font
// here) keeps its place in the next smaller font and ends above the box; a
// body that fits keeps the large font.
TEST_F(WizardPages, ABodyTooLongForThePageTakesTheNextSmallerFont)
{
    const std::string prompt = "PRESS SELECT";
    // First row of the prompt box, by the same rule as for any prompt page. The pages below get no
    // prompt argument, but this constructor fills in PRESS SELECT itself.
    const int boxTop = 62 - Measure(prompt, Font5x8Font).height;
    struct Case {
        std::string text;
        sFont const* font;
    } const cases[] = {
        {"Error: Corvane Arc A15_A18S was not found and not defaulted", &Font5x8Font},
        {"Turn all of the\namplifiers down\nnow.", &Font7x13Font},
    };
    for (Case const& c : cases) {
        // The lambda refers to the loop's case, which outlives the page.
        WizardNextEditor page(
            nullptr, [&] { return c.text; }, kNext);
        const LcdFrame frame = DrawnFrame(page);
        ASSERT_FALSE(page.Lines().empty());
        // Looking for the last line in the expected font checks the choice of font as well as the
        // position: the text must be readable in that font.
        const auto last = LcdTextReader(frame).Find(page.Lines().back(), *c.font);
        ASSERT_TRUE(last.has_value()) << c.text;
        // The left side is the last row that the text covers. Three large lines end at 30 + 13 - 1
        // = 42.
        EXPECT_LT(last->y + Measure("A", *c.font).height - 1, boxTop) << c.text;
        // Wrapping has to be done for the font finally chosen, so each line must fit the 128
        // columns when measured in that font.
        for (std::string const& line : page.Lines())
            EXPECT_LE(Measure(line, *c.font).width, 128) << line;
    }
}

TEST_F(WizardPages, TitledPromptCentresItsTitleAndPlacesTheSmallBody)
{
    // Title and body use different fonts, so the body's start depends on the title's height and
    // its spacing on the body's own.
    const int ht = Measure("A", Font7x13Font).height;
    const int h = Measure("A", Font5x8Font).height;
    WizardNextEditor page(nullptr, "Step 2", "Set the mid amp\nto full gain.", window::JUSTIFY_LEFT, "PRESS SELECT",
                          kNext);
    const LcdFrame frame = DrawnFrame(page);
    EXPECT_TRUE(MatchesGoldenFrame("wizard-prompt-titled", frame));
    const auto title = LcdTextReader(frame).ReadAt(PlacedX("Step 2", Font7x13Font, 64, window::JUSTIFY_CENTER), 0,
                                                   Font7x13Font, LcdTextReader::Normal);
    EXPECT_EQ("Step 2", title.text);
    // Two body lines: the half-line offset below the title.
    const int first = ht + 2 + (h + 2) / 2;
    EXPECT_EQ("Set the mid amp", LcdTextReader(frame).ReadAt(0, first, Font5x8Font, LcdTextReader::Normal).text);
    EXPECT_EQ("to full gain.", LcdTextReader(frame).ReadAt(0, first + h + 2, Font5x8Font, LcdTextReader::Normal).text);
}

// For right justification the anchor is the last column, 127, and not the width of the screen.
TEST_F(WizardPages, TitledPromptRightJustifiesAtTheLastColumn)
{
    const int ht = Measure("A", Font7x13Font).height;
    const int h = Measure("A", Font5x8Font).height;
    WizardNextEditor page(nullptr, "Step", "Right", window::JUSTIFY_RIGHT, "", kNext);
    const LcdFrame frame = DrawnFrame(page);
    // A single body line stands one whole line (h + 2) below the start of the body area, where two
    // lines move down by only half a line.
    const auto run = LcdTextReader(frame).ReadAt(PlacedX("Right", Font5x8Font, 127, window::JUSTIFY_RIGHT),
                                                 ht + 2 + h + 2, Font5x8Font, LcdTextReader::Normal);
    EXPECT_EQ("Right", run.text);
}

// Two kinds of generated text are told apart by counting calls: one is fixed when the page is
// made, the other follows its source while the page is shown.
TEST_F(WizardPages, GeneratedTextIsTakenOnceAndSpeakerStackTextsAtEveryDraw)
{
    int textCalls = 0;
    std::string now = "First";
    WizardNextEditor generated(
        nullptr,
        [&] {
            ++textCalls;
            return now;
        },
        kNext);
    // The constructor itself has already asked for the text, before any draw.
    EXPECT_EQ(1, textCalls);
    EXPECT_EQ("PRESS SELECT", generated.Prompt());
    // Changing the source after construction makes a second call visible on the LCD as well as in
    // the counter.
    now = "Second";
    const LcdFrame frame = DrawnFrame(generated);
    EXPECT_EQ(1, textCalls);
    EXPECT_TRUE(LcdTextReader(frame).Find("First", Font7x13Font).has_value());

    int stackCalls = 0;
    // This page shares the text counter with the one above, so its calls are counted on from 1.
    WizardNextEditor stacked(
        nullptr,
        [&] {
            ++textCalls;
            return now;
        },
        [&] {
            ++stackCalls;
            return static_cast<SpeakerStackWidget::eSpeakerStackConfig>(4);
        },
        "CANCEL", kCancel);
    // Nothing is asked of the speaker-stack source before the first draw.
    EXPECT_EQ(0, stackCalls);
    // Drawn only for its calls; the frame is not needed.
    DrawnFrame(stacked);
    now = "Third";
    const LcdFrame again = DrawnFrame(stacked);
    EXPECT_EQ(2, stackCalls);
    // One call from the first page plus one for each of the two draws. A call in this page's
    // constructor would make it 4.
    EXPECT_EQ(3, textCalls);
    EXPECT_TRUE(LcdTextReader(again).Find("Third", Font7x13Font).has_value());
    EXPECT_TRUE(MatchesGoldenFrame("wizard-prompt-speaker-stack", again));
}

// --- Timed prompt ----------------------------------------------------------------------

TEST_F(WizardPages, TimedPromptFillsOneSecondAtATimeAndStaysFull)
{
    // Shared with the page, because the page's thread waits on the source while the test hands out
    // ticks.
    auto ticks = std::make_shared<ManualTickSource>();
    WizardNextEditor page(nullptr, "Calculating...", "CANCEL", true, kCancel);
    // Set before the activation, so that the thread waits on the test's ticks from the start and
    // not on the clock.
    page.SetTickSource(ticks);
    EXPECT_FALSE(page.TimerRunning());
    page.Activate();
    EXPECT_TRUE(page.TimerRunning());
    // Idle is true only when every tick is taken and the thread is back in Wait. By then the
    // thread has finished its work for the last tick, so the count can be read without a race on
    // timing.
    ASSERT_TRUE(eventually([&] { return ticks->Idle(); }));
    EXPECT_EQ(0u, page.ElapsedSeconds());
    EXPECT_TRUE(MatchesGoldenFrame("wizard-prompt-timed-0", DrawnFrame(page)));

    ticks->Tick();
    ASSERT_TRUE(eventually([&] { return ticks->Idle(); }));
    EXPECT_EQ(1u, page.ElapsedSeconds());
    EXPECT_TRUE(MatchesGoldenFrame("wizard-prompt-timed-1", DrawnFrame(page)));
    EXPECT_EQ(kCancel, page.SelectKeyPressed()) << "SELECT answers while the bar fills";

    // Together with the first tick this makes 20, the count at which the bar is full.
    ticks->Tick(19);
    ASSERT_TRUE(eventually([&] { return ticks->Idle(); }));
    EXPECT_EQ(20u, page.ElapsedSeconds());
    const LcdFrame full = DrawnFrame(page);
    EXPECT_TRUE(MatchesGoldenFrame("wizard-prompt-timed-20", full));
    // Five ticks beyond the full bar: the thread still takes them, but neither the count nor the
    // frame may change.
    ticks->Tick(5);
    ASSERT_TRUE(eventually([&] { return ticks->Idle(); }));
    EXPECT_EQ(20u, page.ElapsedSeconds());
    EXPECT_EQ(full, DrawnFrame(page));
    page.Deactivate();
}

// Stops the page while its thread is blocked in a wait, then starts it again on the same tick
// source.
TEST_F(WizardPages, TimedPromptJoinsAtOnceWithTheMutexesHeldAndRestartsFromZero)
{
    auto ticks = std::make_shared<ManualTickSource>();
    WizardNextEditor page(nullptr, "Calculating...", "CANCEL", true, kCancel);
    page.SetTickSource(ticks);
    page.Activate();
    ticks->Tick(3);
    // Waits for the count as well as for the idle thread, so the deactivation below meets a thread
    // that is blocked with three seconds recorded.
    ASSERT_TRUE(eventually([&] { return ticks->Idle() && page.ElapsedSeconds() == 3; }));

    // No tick will come: only the interrupt ends the wait. The caller holds
    // the state mutex, as the flow editor's callers do.
    // A call that never returns ends the run (it cannot be joined).
    MustFinishWithin(std::chrono::seconds(10), "the timed prompt's deactivation", [&] {
        // Taken inside the callable, so that the thread calling Deactivate is the one that holds
        // the mutex. If the page's thread needed this mutex to end, the join would not return.
        StateGuard guard(getStateMutex());
        page.Deactivate();
    });
    EXPECT_FALSE(page.TimerRunning());
    EXPECT_EQ(3u, page.ElapsedSeconds()) << "kept until the next activation";

    page.Activate();
    // The activation itself sets the count back, before any tick is given.
    EXPECT_EQ(0u, page.ElapsedSeconds());
    // One tick must give 1 and not 4. It also shows that the earlier interrupt was cleared:
    // ManualTickSource returns false from Wait for as long as its flag is set, and Restart is what
    // clears it.
    ticks->Tick();
    ASSERT_TRUE(eventually([&] { return ticks->Idle(); }));
    EXPECT_EQ(1u, page.ElapsedSeconds());
    MustFinishWithin(std::chrono::seconds(10), "the timed prompt's second deactivation", [&] { page.Deactivate(); });
}

// No tick source is set here, so the page runs on its own default.
TEST_F(WizardPages, TimedPromptOnTheMonotonicClockStopsAtOnceAndItsDestructorJoinsARunningThread)
{
    // Held by pointer so that the destructor can be run inside the time limit below.
    auto page = std::make_unique<WizardNextEditor>(nullptr, "Calculating...", "CANCEL", true, kCancel);
    page->Activate();
    // The interrupt wakes the one-second wait: the join does not wait for it.
    const auto start = std::chrono::steady_clock::now();
    page->Deactivate();
    // The limit lies under the one-second wait: a join that sat out the tick would take about a
    // full second and fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_FALSE(page->TimerRunning());

    page->Activate();
    // Without a running thread the destructor would have nothing to join and the check after this
    // would prove nothing.
    ASSERT_TRUE(page->TimerRunning());
    // Never deactivated: the destructor stops the thread.
    MustFinishWithin(std::chrono::seconds(10), "the running timed prompt's destructor", [&] { page.reset(); });
}

// --- Picture page ----------------------------------------------------------------------

TEST_F(WizardPages, PicturePagePlacesLinesAndPromptByItsJustification)
{
    // The same justification places the text lines and the prompt box, and the picture goes to the
    // side that the text leaves free.
    const int h = Measure("A", Font7x13Font).height;
    const std::string prompt = "PRESS SELECT";
    const auto size = Measure(prompt, Font5x8Font);
    struct Case {
        window::eJustification justification;
        const char* golden;
        // The left and right boxes are both size.width + 5 columns wide, one starting at column 0
        // and the other ending at 127. The centred one follows the rule of the prompt page.
        rectangle box;
        int pictureX;
    };
    const std::vector<Case> cases = {
        {window::JUSTIFY_LEFT, "wizard-picture-left", rectangle(0, 62 - size.height, size.width + 4, 63), 86},
        {window::JUSTIFY_CENTER, "wizard-picture-centred",
         rectangle(60 - size.width / 2, 62 - size.height, 65 + size.width / 2, 63), 86},
        {window::JUSTIFY_RIGHT, "wizard-picture-right", rectangle(123 - size.width, 62 - size.height, 127, 63), 0},
    };
    for (Case const& c : cases) {
        // Four lines are passed on purpose: three are drawn, and the last is looked for below.
        WizardBitmapEditor page(nullptr, static_cast<eBitMapIndex>(104), static_cast<unsigned>(c.pictureX), 0,
                                "Mic at\npos 1\nnow.\nFour", prompt, kNext, c.justification);
        const LcdFrame frame = DrawnFrame(page);
        if (c.golden) {
            EXPECT_TRUE(MatchesGoldenFrame(c.golden, frame));
        }
        // Measured from the dark pixels in the bottom rows only, so that the picture and the text
        // above do not widen the result.
        const rectangle box = DarkBounds(frame, rectangle(0, 53, 127, 63));
        EXPECT_EQ(c.box.left, box.left) << c.justification;
        EXPECT_EQ(c.box.right, box.right) << c.justification;
        EXPECT_EQ(c.box.top, box.top) << c.justification;
        // The x given to the window library means the left edge, the right edge or the middle of
        // the text, depending on the justification.
        const unsigned anchor = c.justification == window::JUSTIFY_LEFT    ? 0
                                : c.justification == window::JUSTIFY_RIGHT ? 127
                                                                           : 64;
        const int lineX = PlacedX("pos 1", Font7x13Font, anchor, c.justification);
        // Reads the second line, which stands one line pitch down: row 15 for a 13-row font.
        EXPECT_EQ("pos 1", LcdTextReader(frame).ReadAt(lineX, h + 2, Font7x13Font, LcdTextReader::Normal).text)
            << c.justification;
        EXPECT_FALSE(LcdTextReader(frame).Find("Four", Font7x13Font).has_value()) << "a fourth line is not drawn";
    }
}

// Both sources are asked by the constructor, and later draws use what it got.
TEST_F(WizardPages, GeneratedPictureAndTextAreTakenOnce)
{
    // Shared by both lambdas, so 2 stands for one call to each.
    int calls = 0;
    unsigned picture = 105;
    WizardBitmapEditor page(
        nullptr,
        [&] {
            ++calls;
            return static_cast<eBitMapIndex>(picture);
        },
        86, 0,
        [&] {
            ++calls;
            return std::string("Mic 2");
        },
        "PRESS SELECT", kNext, window::JUSTIFY_LEFT);
    EXPECT_EQ(2, calls);
    // A page that asked again at the draw would end up with 106.
    picture = 106;
    DrawnFrame(page);
    EXPECT_EQ(2, calls);
    EXPECT_EQ(105u, static_cast<unsigned>(page.Picture()));
}

// --- Level knob ------------------------------------------------------------------------

TEST_F(WizardPages, LevelKnobShowsThePercentageOfTheLargestValue)
{
    // The last three cases cover the limits: 0.75 of 0.5 would be 150 percent and is held at 100,
    // a negative value is held at 0, and a largest value of 0 gives 0. They have no golden frame,
    // only the percentage.
    struct Case {
        float value;
        float max;
        float percent;
        const char* golden;
    };
    const std::vector<Case> cases = {
        {0.0f, 1.5f, 0.0f, "wizard-knob-0"},
        {0.75f, 1.5f, 50.0f, "wizard-knob-50"},
        {1.5f, 1.5f, 100.0f, "wizard-knob-100"},
        {0.75f, 0.5f, 100.0f, nullptr},
        {-0.2f, 1.5f, 0.0f, nullptr},
        {0.75f, 0.0f, 0.0f, nullptr},
    };
    for (Case const& c : cases) {
        FakeLevel level;
        level.value = c.value;
        level.max = c.max;
        WizardParameterEditorKnob<FakeLevel, float> page(nullptr, "Match your high amp levels to this:", &level,
                                                         "PRESS SELECT");
        const LcdFrame frame = DrawnFrame(page);
        // Read after the draw, and checked for every case, including those without a golden frame.
        EXPECT_FLOAT_EQ(c.percent, page.Knob().GetValuePercent()) << c.value << " of " << c.max;
        if (c.golden) {
            EXPECT_TRUE(MatchesGoldenFrame(c.golden, frame));
        }
        const auto size = Measure("PRESS SELECT", Font5x8Font);
        // Only the left part of the bottom rows is searched, columns 0 to 79, so that the bounds
        // are those of the prompt box.
        const rectangle box = DarkBounds(frame, rectangle(0, 53, 79, 63));
        // The same box as on a left-justified picture page: it starts at column 0 and ends at
        // size.width + 4.
        EXPECT_EQ(rectangle(0, 62 - size.height, size.width + 4, 63).right, box.right);
        EXPECT_EQ(0, box.left);
        EXPECT_EQ(62 - size.height, box.top);
    }
}

// Asks the page itself for its value, without a draw.
TEST_F(WizardPages, LevelKnobOfALargestValueOfZeroReadsZeroPercent)
{
    FakeLevel level;
    level.value = 0.75f;
    level.max = 0.0f;
    WizardParameterEditorKnob<FakeLevel, float> page(nullptr, "Match", &level, "PRESS SELECT");
    EXPECT_EQ(0.0f, page.GetValue()) << "no division by zero";
    // Zero over zero is the second case: a plain division would give NaN, which equals nothing,
    // while 0.75 over zero would give infinity.
    level.value = 0.0f;
    EXPECT_EQ(0.0f, page.GetValue());
}

// Bumps reach the parameter in its own units and as signed steps, whether they come from the
// encoder or from BumpValue.
TEST_F(WizardPages, LevelKnobBumpsTheParameterByWholeSteps)
{
    FakeLevel level;
    WizardParameterEditorKnob<FakeLevel, float> page(nullptr, "Match", &level, "PRESS SELECT");
    page.MainEncoder(3, 0);
    page.MainEncoder(-1, 0);
    // The fraction is cut off, not rounded: 2.7 arrives as 2.
    page.BumpValue(2.7f);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ((std::vector<float>{3.0f, -1.0f, 2.0f}), level.bumps);
    for (auto aspect : level.aspects)
        EXPECT_EQ(Junctra::SV_ASPECT_UNITS, aspect);
    EXPECT_EQ(kNext, page.SelectKeyPressed());
    EXPECT_EQ(3u, level.bumps.size()) << "SELECT writes nothing";
}

// --- Fixed-filter count -----------------------------------------------------------------

class FixedFilterCount : public WizardPages {
protected:
    void SetUp() override
    {
        // The base goes first, so the limits saved and replaced below are those left by the common
        // set-up.
        WizardPages::SetUp();
        // The fake model has the variable, at 4, before create() ties the parameter to the same
        // path.
        proxies.fake.addVariable(path, {"4 FILTERS", 4, 0, "4", {}});
        StateGuard guard(getStateMutex());
        // FixedFilters is shared by the whole test program, so its limits are put back in
        // TearDown.
        savedMin = FixedFilters.min;
        savedMax = FixedFilters.max;
        FixedFilters.min = 0;
        FixedFilters.max = 12;
        svFixedFilters.create(
            "Preset", "Fenrix", "MaxFixedFilters", false, [](int) { return true; }, Junctra::SV_ASPECT_UNITS);
    }
    void TearDown() override
    {
        StateGuard guard(getStateMutex());
        // Ends the registration while the proxy rig still exists: members of the fixture are
        // destroyed only after TearDown.
        svFixedFilters.registration.destroy();
        FixedFilters.min = savedMin;
        FixedFilters.max = savedMax;
    }
    // Waits until the model's value has reached both the number and its text. The mutex is taken
    // anew for each try and is free in between, so that an update from another thread can get in.
    bool Holds(int count)
    {
        return eventually([&] {
            StateGuard guard(getStateMutex());
            return FixedFilters.GetValue() == count && FixedFilters.Display() == std::to_string(count) + " FILTERS";
        });
    }

    // With the escapes resolved this is \\Preset\Fenrix\SV\MaxFixedFilters, built from the same
    // three names that create() gets.
    const std::string path = "\\\\Preset\\Fenrix\\SV\\MaxFixedFilters";
    MenuTest::ProxyRig proxies;
    int savedMin = 0;
    int savedMax = 0;
};

TEST_F(FixedFilterCount, SliderAndValueTextStandBelowTheTitle)
{
    // The page shows what the parameter holds, so the model's 4 must have arrived before anything
    // is drawn.
    ASSERT_TRUE(Holds(4));
    const int h = Measure("A", Font7x13Font).height;
    struct Case {
        const char* title;
        const char* golden;
        int lines;
    };
    for (Case const& c : {Case{"Select the number of FIXED filters.", "wizard-count-titled", 2},
                          Case{"", "wizard-count-untitled", 0}}) {
        // Declared outside the block so that the mutex covers the construction only; DrawnFrame
        // takes it again for the draw.
        std::unique_ptr<WizardParameterEditor<FixedFiltersType, int>> page;
        {
            StateGuard guard(getStateMutex());
            page = std::make_unique<WizardParameterEditor<FixedFiltersType, int>>(nullptr, c.title, &FixedFilters,
                                                                                  "PRESS SELECT");
        }
        ASSERT_EQ(static_cast<std::size_t>(c.lines), page->TitleLines().size());
        // Everything below the title is placed relative to this row. Two title lines of 13 rows
        // give 30, so the slider covers rows 34 to 41 and the text starts at 44. Without a title
        // they are 4 to 11 and 14.
        const int y = c.lines * (h + 2);
        EXPECT_EQ(rectangle(70, y + 4, 124, y + 11).top, page->SliderRect().top);
        EXPECT_EQ(70, page->SliderRect().left);
        EXPECT_EQ(124, page->SliderRect().right);
        EXPECT_EQ(y + 11, page->SliderRect().bottom);
        const LcdFrame frame = DrawnFrame(*page);
        EXPECT_TRUE(MatchesGoldenFrame(c.golden, frame));
        // Column 97 is the middle of the slider, (70 + 124) / 2, so the value text is centred
        // under it.
        EXPECT_EQ("4 FILTERS", LcdTextReader(frame)
                                   .ReadAt(PlacedX("4 FILTERS", Font5x8Font, 97, window::JUSTIFY_CENTER), y + 14,
                                           Font5x8Font, LcdTextReader::Normal)
                                   .text);
    }
    // The other checks follow whatever height the font has. This one ties the layout to an actual
    // row and fails if the font's height changes.
    EXPECT_EQ(2 * (h + 2) + 4, 34) << "a 13-pixel font puts the slider of a two-line title at row 34";
}

// Follows a turn all the way: the page sends a bump, the fake model receives it as a line, and the
// new count comes back to the parameter.
TEST_F(FixedFilterCount, EncoderBumpsTheModelsCountByWholeSteps)
{
    ASSERT_TRUE(Holds(4));
    std::unique_ptr<WizardParameterEditor<FixedFiltersType, int>> page;
    {
        StateGuard guard(getStateMutex());
        page = std::make_unique<WizardParameterEditor<FixedFiltersType, int>>(nullptr, "Count", &FixedFilters,
                                                                              "PRESS SELECT");
        page->MainEncoder(3, 0);
    }
    // Waits without the mutex, which the block above has released. The line carries the signed
    // step, 3, and not the resulting count.
    EXPECT_TRUE(proxies.fake.waitForLine("bump \"" + path + "\\f\" \"3\"\n"));
    {
        StateGuard guard(getStateMutex());
        page->MainEncoder(-1, 0);
    }
    EXPECT_TRUE(proxies.fake.waitForLine("bump \"" + path + "\\f\" \"-1\"\n"));
    // The page keeps no value of its own: it shows what the model echoes.
    EXPECT_TRUE(eventually([&] {
        StateGuard guard(getStateMutex());
        return page->GetValue() == 6.0f;
    }));
}

// --- Fenrix page -----------------------------------------------------------------------

TEST_F(WizardPages, FenrixPageLaysOutGraphTextAndPrompt)
{
    // The graph is 25 rows high in each case. Without a picture, a prompt moves it up by 12 rows,
    // from 39 to 27; with a picture it stays at the bottom although there is a prompt.
    struct Case {
        const char* golden;
        bool picture;
        const char* bottom;
        rectangle graph;
    };
    const std::vector<Case> cases = {
        {"wizard-fenrix-prompt", false, "PRESS SELECT", rectangle(1, 27, 126, 51)},
        {"wizard-fenrix-plain", false, "", rectangle(1, 39, 126, 63)},
        {"wizard-fenrix-picture", true, "PRESS SELECT", rectangle(1, 39, 126, 63)},
    };
    const int h = Measure("A", Font7x13Font).height;
    for (Case const& c : cases) {
        // Held for the whole case because the selected band is shared. DrawnFrame locks the
        // recursive mutex a second time on this thread.
        StateGuard guard(getStateMutex());
        // Set before the page is made and checked after the draw. Bands count from 1 here, while
        // the graph counts its filters from 0.
        FenrixSelectedBand.SetValue(3, Junctra::SV_ASPECT_UNITS);
        std::unique_ptr<WizardFenrixEditor> page =
            c.picture ? std::make_unique<WizardFenrixEditor>(nullptr, "Ring out the\nsystem now.", c.bottom, false,
                                                             static_cast<eBitMapIndex>(112), 88, 0)
                      : std::make_unique<WizardFenrixEditor>(nullptr, "Ring out the\nsystem now.", c.bottom, false);
        const rectangle graph = page->Graph().GetDisplayRect();
        EXPECT_EQ(c.graph.top, graph.top) << c.golden;
        EXPECT_EQ(c.graph.bottom, graph.bottom) << c.golden;
        EXPECT_EQ(c.graph.left, graph.left) << c.golden;
        EXPECT_EQ(c.graph.right, graph.right) << c.golden;
        const LcdFrame frame = DrawnFrame(*page);
        EXPECT_TRUE(MatchesGoldenFrame(c.golden, frame));
        EXPECT_EQ(2, page->Graph().GetSelectedBand()) << "band 3 is filter index 2";
        // Next to a picture the text is left-justified at column 0; without one it is centred on
        // column 64.
        const int x = c.picture ? PlacedX("system now.", Font7x13Font, 0, window::JUSTIFY_LEFT)
                                : PlacedX("system now.", Font7x13Font, 64, window::JUSTIFY_CENTER);
        // Lines on this page are h + 1 rows apart, one row closer than on the prompt page.
        EXPECT_EQ("system now.", LcdTextReader(frame).ReadAt(x, h + 1, Font7x13Font, LcdTextReader::Normal).text)
            << c.golden;
    }
}

// The selection runs from 1 to 12 and does not wrap: 10 turned by 5 stops at 12, and 3 turned by
// -100 stops at 1.
TEST_F(WizardPages, FenrixEncoderClampsTheSelectedFilter)
{
    StateGuard guard(getStateMutex());
    WizardFenrixEditor page(nullptr, "Text", "", false);
    struct Case {
        int from;
        int turn;
        int to;
    };
    for (Case const& c : {Case{1, -1, 1}, Case{10, 5, 12}, Case{5, 2, 7}, Case{3, -100, 1}}) {
        // Each case sets its own start, so the cases do not depend on their order.
        FenrixSelectedBand.SetValue(c.from, Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(0, page.MainEncoder(c.turn, 0));
        EXPECT_EQ(c.to, FenrixSelectedBand.GetValue()) << c.from << " turned " << c.turn;
    }
}

// --- Tunora page -----------------------------------------------------------------------

class TunoraPage : public WizardPages {
protected:
    void SetUp() override
    {
        WizardPages::SetUp();
        for (int n = 1; n <= 8; ++n)
            proxies.fake.addVariable(Path(n, "Freq"), {"0 Hz", 0, 0, "0", {}});
        // Only band 1 gets a gain, a Q and a slope, which the graph check at the end of the
        // loading test reads. The other bands have just a frequency, and all frequencies start at
        // 0.
        proxies.fake.addVariable(Path(1, "Gain"), {"6 dB", 6, 0, "6", {}});
        proxies.fake.addVariable(Path(1, "Q"), {"1.4", 1.4, 0, "1.4", {}});
        proxies.fake.addVariable(Path(1, "Slope"), {"12", 12, 0, "12", {}});
        StateGuard guard(getStateMutex());
        for (int n = 1; n <= 8; ++n)
            Frequencies()[n - 1]->create(
                "Preset", "RoomEQ", Name(n, "Freq"), false, [](float) { return true; }, Junctra::SV_ASPECT_UNITS);
        svPreBand1Gain.create(
            "Preset", "RoomEQ", Name(1, "Gain"), false, [](float) { return true; }, Junctra::SV_ASPECT_UNITS);
        svPreBand1Q.create(
            "Preset", "RoomEQ", Name(1, "Q"), false, [](float) { return true; }, Junctra::SV_ASPECT_UNITS);
        svPreBand1Slope.create(
            "Preset", "RoomEQ", Name(1, "Slope"), false, [](int) { return true; }, Junctra::SV_ASPECT_UNITS);
    }
    void TearDown() override
    {
        // As with the fixed filters, every registration made in SetUp ends here, before the proxy
        // rig is destroyed. A parameter added to SetUp needs its line here too.
        StateGuard guard(getStateMutex());
        for (CSVParam<float>* f : Frequencies())
            f->registration.destroy();
        svPreBand1Gain.registration.destroy();
        svPreBand1Q.registration.destroy();
        svPreBand1Slope.registration.destroy();
    }
    // In band order, so that band n is at index n - 1. Set-up relies on this to pair each
    // parameter with its name.
    static std::vector<CSVParam<float>*> Frequencies()
    {
        return {&svPreBand1Freq, &svPreBand2Freq, &svPreBand3Freq, &svPreBand4Freq,
                &svPreBand5Freq, &svPreBand6Freq, &svPreBand7Freq, &svPreBand8Freq};
    }
    // Used both for create() and within Path, which keeps the parameter and the fake's variable on
    // the same name, for example Band_1_Freq.
    static std::string Name(int n, const char* what) { return "Band_" + std::to_string(n) + "_" + what; }
    static std::string Path(int n, const char* what) { return "\\\\Preset\\RoomEQ\\SV\\" + Name(n, what); }
    // The slope comes from the model, so tests wait for the 12 to arrive before they draw.
    bool Slope12()
    {
        return eventually([] {
            StateGuard guard(getStateMutex());
            return PreBand1Slope.GetValue() == 12;
        });
    }

    MenuTest::ProxyRig proxies;
};

// Takes the page through its states in order: no frequency, one frequency, then all eight with a
// band marked.
TEST_F(TunoraPage, ShowsLoadingUntilABandHasAFrequencyThenTheCurve)
{
    ASSERT_TRUE(Slope12());
    WizardTunoraEditor page(nullptr, "Room EQ result", "PRESS SELECT", kNext);
    // All eight frequencies are still 0 here, and that is what makes the page show its loading
    // text.
    const LcdFrame loading = DrawnFrame(page);
    EXPECT_TRUE(MatchesGoldenFrame("wizard-tunora-loading", loading));
    EXPECT_EQ("Loading...", LcdTextReader(loading)
                                .ReadAt(PlacedX("Loading...", Font7x13Font, 64, window::JUSTIFY_CENTER), 25,
                                        Font7x13Font, LcdTextReader::Normal)
                                .text);

    // One frequency is enough to draw the curve; the room EQ's result has
    // all eight.
    proxies.fake.pushChange(Path(1, "Freq"), "1000");
    // A pushed change takes effect later, so the test polls for it, with the mutex free between
    // tries.
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return PreBand1Freq.GetValue() == 1000.0f;
    }));
    EXPECT_FALSE(LcdTextReader(DrawnFrame(page)).Find("Loading...", Font7x13Font).has_value());
    // Index 0 belongs to band 1, which already has its 1000. The loop starts at band 2, so that
    // band gets 63 and band 8 gets 8000.
    const char* frequencies[] = {"1000", "63", "125", "250", "500", "2000", "4000", "8000"};
    for (int n = 2; n <= 8; ++n)
        proxies.fake.pushChange(Path(n, "Freq"), frequencies[n - 1]);
    // Band 8 is the one waited for because its change is pushed last.
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return PreBand8Freq.GetValue() == 8000.0f;
    }));
    {
        StateGuard guard(getStateMutex());
        // A new page marks no band, so one step marks band 1 for the golden frame.
        page.MainEncoder(1, 0);
    }
    const LcdFrame drawn = DrawnFrame(page);
    EXPECT_TRUE(MatchesGoldenFrame("wizard-tunora-drawn", drawn));
    EXPECT_FALSE(LcdTextReader(drawn).Find("Loading...", Font7x13Font).has_value());
    // bands[0] is band 1. These values are read after the draw and show that the model's numbers
    // reached the graph.
    EXPECT_DOUBLE_EQ(1000.0, page.Graph().bands[0].frequency);
    EXPECT_DOUBLE_EQ(12.0, page.Graph().bands[0].slope) << "the slope reaches the graph as a double";
    EXPECT_DOUBLE_EQ(6.0, page.Graph().bands[0].gain);
    EXPECT_EQ("Room EQ result", LcdTextReader(drawn)
                                    .ReadAt(PlacedX("Room EQ result", Font7x13Font, 64, window::JUSTIFY_CENTER), 4,
                                            Font7x13Font, LcdTextReader::Normal)
                                    .text);
}

// The marker runs from 0 to 8, where 0 means that no band is marked. The selected Fenrix band
// differs in this, as its lowest value is 1.
TEST_F(TunoraPage, ANewPageMarksNoBandAndTheEncoderClampsTheMarker)
{
    StateGuard guard(getStateMutex());
    // A band left over from earlier use; without it the check below could not tell a reset from a
    // value that was 0 already.
    TunoraSelectedBand.SetValue(5, Junctra::SV_ASPECT_UNITS);
    WizardTunoraEditor page(nullptr, "Result", "", kNext);
    EXPECT_EQ(0, TunoraSelectedBand.GetValue());
    page.MainEncoder(3, 0);
    EXPECT_EQ(3, TunoraSelectedBand.GetValue());
    // Sets each end directly before turning past it: 0 - 1 stays 0 and 8 + 1 stays 8.
    TunoraSelectedBand.SetValue(0, Junctra::SV_ASPECT_UNITS);
    page.MainEncoder(-1, 0);
    EXPECT_EQ(0, TunoraSelectedBand.GetValue());
    TunoraSelectedBand.SetValue(8, Junctra::SV_ASPECT_UNITS);
    page.MainEncoder(1, 0);
    EXPECT_EQ(8, TunoraSelectedBand.GetValue());
    // One large turn, 8 - 20, must stop at 0 and not run below it or wrap to the other end.
    page.MainEncoder(-20, 0);
    EXPECT_EQ(0, TunoraSelectedBand.GetValue());
}

} // namespace WizardPagesTest
