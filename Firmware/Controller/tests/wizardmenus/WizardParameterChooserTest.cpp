// The wizard's list page: encoder steps as one truncated bump at aspect 1,
// the key results, scrolling that keeps the model's value in view, the list
// ending at the parameter's largest value, rows from the maximum, the
// highlight and text columns with and without the scroll bar, the pictures
// chosen by the current value, and following a wizard that starts.
#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/wizard/CWizardMenuParam.h"
#include "menus/wizard/WizardEditor.h"
#include "menus/wizard/WizardEnums.h"
#include "menus/wizard/WizardParameterChooser.h"
#include "modes/StateMutex.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/wizardmenus/WizardPageRig.h"
#include "tests/wizardmenus/WizardTestRig.h"

namespace {

using ChooserGuard = std::lock_guard<std::recursive_mutex>;

// A parameter that records what the page asks of it.
template <class T>
class ChooserTestParam : public CWizardMenuParam<T> {
public:
    // Sets the inherited maximum and value directly, so a test can start a parameter anywhere
    // without a bump being recorded.
    ChooserTestParam(T maximum, T current)
    {
        this->max = maximum;
        this->value = current;
    }
    void BumpValue(T delta, Junctra::SV_ASPECT_TYPE aspect) override
    {
        // The delta goes through double, so whole, enum and float steps all print with six
        // decimals: 3 at aspect 1 becomes "3.000000@1". The value is left alone, so every bump in
        // a test meets the same starting value.
        bumps.push_back(std::to_string(static_cast<double>(delta)) + "@" + std::to_string(aspect));
    }
    void refresh() override { ++refreshes; }
    std::vector<std::string> bumps;
    int refreshes = 0;
};

using EnumParam = ChooserTestParam<eTargetCurve>;
using IntParam = ChooserTestParam<int>;
using LevelParam = ChooserTestParam<float>;

// Row texts "value <n>", each request noted.
struct ChooserTexts {
    // Held by shared pointer because the page keeps a function that writes here while the test
    // reads and clears the same vector.
    std::shared_ptr<std::vector<unsigned int>> asked = std::make_shared<std::vector<unsigned int>>();
    std::function<std::string(unsigned int)> Function()
    {
        // The lambda captures its own copy of the pointer and not this struct, so the log lives as
        // long as any function made from it.
        auto log = asked;
        return [log](unsigned int v) {
            log->push_back(v);
            return "VALUE " + std::to_string(v);
        };
    }
};

// Casts without a range check, which lets a test set a value past the maximum, such as 9 where the
// maximum is 4.
eTargetCurve Curve(int v) { return static_cast<eTargetCurve>(v); }

TEST(WizardParameterChooserTest, StepsGoToTheParameterAsOneTruncatedBump)
{
    MenuTest::TestHost host;
    EnumParam param(Curve(4), Curve(0));
    ChooserTexts texts;
    // Declared before the page, so the page is destroyed while the state mutex is still held.
    ChooserGuard guard(getStateMutex());
    WizardParameterChooser<EnumParam, eTargetCurve> page(&host, "Pick", &param, texts.Function(), 2u);
    EXPECT_EQ(1, param.refreshes) << "the list is fetched anew";
    // Three encoder steps must arrive as one bump of 3, not as three bumps of 1; the 0 returned
    // keeps the page open.
    EXPECT_EQ(0, page.MainEncoder(3, 0));
    page.BumpValue(2.7f);
    page.BumpValue(-2.7f);
    page.BumpValue(0.5f);
    // Truncation is toward zero: 2.7 gives 2 and -2.7 gives -2, not -3. A step of 0.5 becomes 0
    // and is still passed on as a bump.
    EXPECT_EQ((std::vector<std::string>{"3.000000@1", "2.000000@1", "-2.000000@1", "0.000000@1"}), param.bumps);

    LevelParam level(100.0f, 2.7f);
    WizardParameterChooser<LevelParam, float> levelPage(&host, "Level", &level, texts.Function(), 3u);
    levelPage.BumpValue(-1.9f);
    // Even a float parameter gets whole steps: -1.9 arrives as -1.
    EXPECT_EQ(std::vector<std::string>{"-1.000000@1"}, level.bumps);
    // Only steps and row numbers are truncated. The value itself keeps its fraction, while its
    // text is asked for row 2.
    EXPECT_EQ(2.7f, levelPage.GetValue());
    EXPECT_EQ("VALUE 2", levelPage.GetValueText(2.7f));

    struct KeyCase {
        const char* key;
        int expected;
        int rc;
    };
    // The keys are pressed while this braced list is built, in the order written; the loop body
    // merely compares the stored results.
    for (KeyCase const& c : {KeyCase{"select", 1, page.SelectKeyPressed()}, KeyCase{"back", 2, page.BackKeyPressed()},
                             KeyCase{"menu", 0, page.MenuKeyPressed()}, KeyCase{"menu held", 3, page.MenuKeyHeld()},
                             KeyCase{"select held", 0, page.SelectKeyHeld()}})
        EXPECT_EQ(c.expected, c.rc) << c.key;
    // The four bumps are the encoder step and the three BumpValue calls above.
    EXPECT_EQ(4u, param.bumps.size()) << "keys write nothing";
}

TEST(WizardParameterChooserTest, StepsSaturateForWholeNumbers)
{
    using Page = WizardParameterChooser<IntParam, int>;
    // 1e12 does not fit an int, and converting such a float directly is undefined behaviour, so
    // the step has to be limited before the cast.
    EXPECT_EQ(2147483647, Page::StepOf(1e12f));
    // Spelled as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be written as one int literal.
    EXPECT_EQ(-2147483647 - 1, Page::StepOf(-1e12f));
    // NaN compares false with both limits, so clamping alone would not catch it; it has to come
    // out as no step.
    EXPECT_EQ(0, Page::StepOf(std::numeric_limits<float>::quiet_NaN()));
    // Rows are unsigned: a negative value maps to row 0 instead of wrapping to a huge row number.
    EXPECT_EQ(0u, Page::RowOf(-3.5f));
    EXPECT_EQ(2u, Page::RowOf(2.7f));
}

// One value and what a draw must then show. The cases run on a single page, so each starts from
// the top row the case before it left.
struct ScrollCase {
    int value;
    unsigned int top;
    std::vector<unsigned int> rows; // the rows whose text was drawn
};

TEST(WizardParameterChooserTest, TheListFollowsTheValueAndEndsAtTheMaximum)
{
    ControllerTest::LcdSingletonRig::Get();
    MenuTest::TestHost host;
    EnumParam param(Curve(4), Curve(0));
    ChooserTexts texts;
    ChooserGuard guard(getStateMutex());
    WizardParameterChooser<EnumParam, eTargetCurve> page(&host, "Pick", &param, texts.Function(), 2u);
    // With two rows in view, value 3 scrolls down just far enough to be the last row (top 2), and
    // value 1 scrolls up until it is the first (top 1). Value 9 moves the top to 8, but rows 8 and
    // 9 lie past the maximum of 4, so no text is requested.
    const ScrollCase cases[] = {
        {3, 2, {2, 3}}, {1, 1, {1, 2}}, {4, 3, {3, 4}}, {0, 0, {0, 1}}, {9, 8, {}},
    };
    for (ScrollCase const& c : cases) {
        param.value = Curve(c.value);
        // Emptied before each draw so that the comparison covers the requests of this draw alone.
        texts.asked->clear();
        page.Draw();
        EXPECT_EQ(c.top, page.TopRow()) << c.value;
        EXPECT_EQ(c.rows, *texts.asked) << "no row past the maximum, value " << c.value;
    }

    // A maximum of 1 means the two values 0 and 1; the third row stays empty and its text is never
    // asked for.
    EnumParam two(Curve(1), Curve(0));
    WizardParameterChooser<EnumParam, eTargetCurve> shortList(&host, "Pick", &two, texts.Function(), 3u);
    texts.asked->clear();
    shortList.Draw();
    EXPECT_EQ((std::vector<unsigned int>{0, 1}), *texts.asked) << "two values on three rows";
}

// Below a title of three lines a list has room for two rows: it starts one
// row higher, so that its second row is whole, shows two rows and scrolls
// the value into them. A list that fits stays where it stands.
TEST(WizardParameterChooserTest, AListBelowALongTitleStartsOneRowHigherAndShowsTheRowsThatFit)
{
    ControllerTest::LcdSingletonRig::Get();
    MenuTest::TestHost host;
    ChooserTexts texts;
    ChooserGuard guard(getStateMutex());
    struct Case {
        const char* title;
        int value;
        unsigned int top;
        std::vector<unsigned int> rows;
        // Rows are 10 pixels apart and 8 high. From 46 the second row covers 56 to 63, the last
        // line of the display; starting at 47 would cut it off. Under a title of two lines, three
        // rows from 32 end at 59.
        int firstY;
    } const cases[] = {
        {"Select Fenrix filter type (width).", 0, 0, {0, 1}, 46},
        {"Select Fenrix filter type (width).", 2, 1, {1, 2}, 46},
        {"Select main speaker.", 0, 0, {0, 1, 2}, 32},
    };
    for (Case const& c : cases) {
        // A new parameter and page for each case, so no scroll position carries over.
        EnumParam param(Curve(2), Curve(c.value));
        WizardParameterChooser<EnumParam, eTargetCurve> page(&host, c.title, &param, texts.Function(), 3u);
        texts.asked->clear();
        const ControllerTest::LcdFrame frame = WizardPageTest::DrawnFrame(page);
        EXPECT_EQ(c.top, page.TopRow()) << c.title << " " << c.value;
        EXPECT_EQ(c.rows, *texts.asked) << c.title << " " << c.value;
        const auto first =
            ControllerTest::LcdTextReader(frame).Find("VALUE " + std::to_string(c.rows.front()), Font5x8Font);
        // Stops the test here when the text is not found, because the next line dereferences the
        // result.
        ASSERT_TRUE(first.has_value()) << c.title;
        EXPECT_EQ(c.firstY, first->y) << c.title;
    }
}

TEST(WizardParameterChooserTest, RowsFromTheMaximumAndPicturesFromTheValue)
{
    ControllerTest::LcdSingletonRig::Get();
    MenuTest::TestHost host;
    // Maximum and value are both 3: four values, 0 to 3, on three rows, so the last one is in view
    // only with row 1 at the top.
    IntParam param(3, 3);
    ChooserTexts texts;
    auto stacks = std::make_shared<std::vector<unsigned int>>();
    auto stackOf = [stacks](unsigned int v) {
        stacks->push_back(v);
        return static_cast<SpeakerStackWidget::eSpeakerStackConfig>(v);
    };
    ChooserGuard guard(getStateMutex());
    // No row count is passed here; the page has to take it from the parameter's maximum.
    WizardParameterChooser<IntParam, int> page(&host, "Sensitivity", &param, texts.Function(), stackOf);
    page.Draw();
    EXPECT_EQ(3u, page.RowsPerPage()) << "the maximum itself, not maximum + 1";
    EXPECT_EQ(1u, page.TopRow()) << "scrolled to keep the value in view";
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), *texts.asked);
    // The picture is asked for once per draw, with the current value and not with a row number.
    EXPECT_EQ(std::vector<unsigned int>{3}, *stacks);

    LevelParam level(100.0f, 2.7f);
    WizardParameterChooser<LevelParam, float> levelPage(&host, "Level", &level, texts.Function(), 3u, stackOf, false);
    stacks->clear();
    levelPage.Draw();
    EXPECT_EQ(std::vector<unsigned int>{2}, *stacks) << "a level picks the picture of its whole part";
    EXPECT_EQ(0u, levelPage.TopRow());

    auto pictures = std::make_shared<std::vector<unsigned int>>();
    EnumParam curve(Curve(2), Curve(1));
    WizardParameterChooser<EnumParam, eTargetCurve> picturePage(
        &host, "Input", &curve, texts.Function(), 3u,
        [pictures](unsigned int v) {
            pictures->push_back(v);
            // Any valid index will do, since the test looks only at the value the generator was
            // asked for.
            return static_cast<eBitMapIndex>(0);
        },
        80u, 20u);
    picturePage.Draw();
    EXPECT_EQ(std::vector<unsigned int>{1}, *pictures);
}

// The row y of the first list row and the text width of a row.
struct ChooserGeometry {
    unsigned listY;
    unsigned textWidth;
};

// Computes the expected layout from the page's own window and title lines. It changes the window's
// font and leaves Font5x8Font set, so it is called after the frame has been taken.
template <class Page>
ChooserGeometry GeometryOf(Page& page, std::string const& text)
{
    unsigned w = 0;
    unsigned h = 0;
    page.Window().SetFont(Font7x13Font);
    page.Window().MeasureString(w, h, page.PromptLines().front().c_str());
    // Each title line takes the font height plus 2, with 2 more before the list: a height of 13
    // and one line give 17. The shift of a list below a long title is not covered.
    const unsigned listY = static_cast<unsigned>(page.PromptLines().size()) * (h + 2) + 2;
    page.Window().SetFont(Font5x8Font);
    page.Window().MeasureString(w, h, text.c_str());
    return ChooserGeometry{listY, w};
}

TEST(WizardParameterChooserTest, TheHighlightAndTextColumnsFollowTheScrollBar)
{
    ControllerTest::LcdSingletonRig& lcd = ControllerTest::LcdSingletonRig::Get();
    MenuTest::TestHost host;
    EnumParam param(Curve(2), Curve(1));
    ChooserTexts texts;
    struct ColumnCase {
        bool scrollBar;
        int boxX;
        int textX;
    };
    for (ColumnCase const& c : {ColumnCase{false, 0, 2}, ColumnCase{true, 8, 10}}) {
        ChooserGuard guard(getStateMutex());
        WizardParameterChooser<EnumParam, eTargetCurve> page(&host, "Pick one", &param, texts.Function(), 3u,
                                                             c.scrollBar, false, false, false);
        page.Draw();
        page.Window().InvalidateAndFlush();
        const ControllerTest::LcdFrame frame = lcd.LastFrame();
        const ChooserGeometry g = GeometryOf(page, "VALUE 1");
        const int rowY = static_cast<int>(g.listY) + 10; // value 1 is the second row (8 + 2 high)
        // The bottom right corner lies below the last row and right of the texts, so it gives the
        // background level without assuming whether that is 0 or 1.
        const bool paper = frame.Pixel(127, 63);
        const ControllerTest::LcdTextReader reader(frame);
        EXPECT_EQ("VALUE 0", reader.ReadAt(c.textX, static_cast<int>(g.listY), Font5x8Font).text) << c.scrollBar;
        const ControllerTest::LcdTextReader::Run highlighted = reader.ReadAt(c.textX, rowY, Font5x8Font);
        EXPECT_EQ("VALUE 1", highlighted.text) << c.scrollBar;
        EXPECT_TRUE(highlighted.AllInverted()) << c.scrollBar;
        // The highlight runs one pixel past the text width: a text 35 wide ends it at x 36, or at
        // 44 when the scroll bar shifts it by 8.
        const int right = static_cast<int>(g.textWidth) + 1 + (c.scrollBar ? 8 : 0);
        // Probed one line above the text, where no letter's ink can be taken for the highlight.
        EXPECT_NE(paper, frame.Pixel(c.boxX, rowY - 1)) << "the bar starts at x " << c.boxX;
        EXPECT_NE(paper, frame.Pixel(right, rowY - 1)) << "and ends at x " << right;
        EXPECT_EQ(paper, frame.Pixel(right + 1, rowY - 1));
        if (c.scrollBar) {
            EXPECT_EQ(paper, frame.Pixel(7, rowY - 1)) << "the gap beside the scroll bar";
        }
    }
}

TEST(WizardParameterChooserTest, AnOptionPageOpensAWizardThatStarts)
{
    WizardTest::WizardRig rig;
    MenuTest::TestHost host;
    EnumParam param(Curve(1), Curve(0));
    ChooserTexts texts;
    ChooserGuard guard(getStateMutex());
    auto journal = std::make_shared<MenuTest::Journal>();
    // This first editor makes the stack size telling: 1 means that no wizard was opened, 2 that
    // one was.
    host.OnEditorCreated(new MenuTest::RecordingEditor(&host, journal, "list", 0));
    // The second flag after the row count turns following on; the first one is the scroll bar.
    WizardParameterChooser<EnumParam, eTargetCurve> follower(&host, "Mic", &param, texts.Function(), 2u, false, true,
                                                             false, false);
    WizardParameterChooser<EnumParam, eTargetCurve> page(&host, "Mic", &param, texts.Function(), 2u);
    // State 0 is no running wizard, and event 1 is not the state event even when it carries 12, so
    // neither opens anything.
    EXPECT_EQ(0, follower.Event(0, std::any(0u)));
    EXPECT_EQ(0, follower.Event(1, std::any(12u)));
    EXPECT_EQ(0, page.Event(0, std::any(12u)));
    // A string would make any_cast throw if the page tried to read it as a state, so the plain 0
    // shows that it was not read.
    EXPECT_EQ(0, page.Event(0, std::any(std::string("x")))) << "a page without the option never reads the value";
    EXPECT_EQ(1u, host.stack.Size());
    EXPECT_EQ(0, follower.Event(0, std::any(12u)));
    ASSERT_EQ(2u, host.stack.Size());
    EXPECT_NE(nullptr, dynamic_cast<WizardEditor*>(host.stack.Top())) << "the running wizard's flow editor";
    // The event must carry an unsigned int. std::any matches the exact type, so a plain int 12
    // throws instead of being converted.
    EXPECT_THROW(follower.Event(0, std::any(12)), std::bad_any_cast);
}

} // namespace
