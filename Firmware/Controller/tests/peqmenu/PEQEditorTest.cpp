// The band-list page of a PEQ block against the recording fake model
// console: the rows each band's type shows, the page as read off the LCD,
// browsing and the block key, what each row's edit sends at which aspect,
// rows built again on a type report (the selection kept inside a list that
// shrinks), the marked band and the graph's data, the DONE-row variant.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/blocks/PEQEditor.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/peqmenu/PeqMenuRig.h"
#include "tests/support/LcdTextReader.h"

using BlockMenuTest::BlockMenuDriver;
using BlockMenuTest::MarkedBefore;
using ControllerTest::eventually;
using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using MenuTest::ProxyRig;
using PeqMenuTest::AddPeqVariables;
using PeqMenuTest::PeqPath;
using PeqMenuTest::PeqRecordingHandler;
using PeqMenuTest::ResetPeqMenu;

namespace {

// The three rows of a PEQ page (LCD y 8, 16, 24) as "label|value", inverted
// stretches in [ ].
std::vector<std::string> PeqPageRows(LcdFrame const& frame)
{
    const LcdTextReader reader(frame);
    std::vector<std::string> rows;
    for (int y : {8, 16, 24}) {
        const std::string label = MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 87);
        const std::string value = MarkedBefore(reader.ReadAt(88, y, Font3x5Font), 128);
        rows.push_back(label + "|" + value);
    }
    return rows;
}

// The kinds of the shown rows of band (1 to 8), in order.
std::vector<PeqKind> PeqBandRows(PEQEditor const& page, unsigned int band)
{
    std::vector<PeqKind> kinds;
    for (unsigned int position : page.VisibleIndex())
        if (PeqBandAt(position) == band)
            kinds.push_back(PeqKindAt(position));
    return kinds;
}

// The Tunora page open over the full list, the fake's bands of the room
// EQ typed as given.
class PEQEditorTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPeqMenu(); }
    void TearDown() override
    {
        rig.reset();
        ResetPeqMenu();
    }

    PEQEditor* OpenTunora(std::vector<int> const& preTypes = {})
    {
        rig = std::make_unique<ProxyRig>();
        AddPeqVariables(rig->fake, {{}, {}, {}, preTypes});
        driver.ConfigurationDone();
        const int lastType = preTypes.size() == 8 ? preTypes[7] : 0;
        EXPECT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return static_cast<int>(PreBand8Type.GetValue()) == lastType && PreBand8Slope.GetValue() == 6 &&
                   PrePeqFlatten.Display(static_cast<ePrePeqFlatten>(2)) == "RESTORE" && PrePeqEnable.Display() == "ON";
        }));
        driver.Enter();
        EXPECT_EQ(0, driver.Select());
        rig->fake.clearLines();
        return Page();
    }
    static PEQEditor* Page() { return dynamic_cast<PEQEditor*>(_PEQMenu.TopEditor()); }
    // The line a set or bump of the room EQ's state variable sends.
    static std::string PeqLine(const char* verb, std::string const& sv, const char* suffix, const char* value)
    {
        return std::string(verb) + " \"" + PeqPath(3, sv) + suffix + "\" \"" + value + "\"\n";
    }

    std::unique_ptr<ProxyRig> rig;
    PeqRecordingHandler handler;
    BlockMenuDriver<CPEQMenu> driver{_PEQMenu, handler};
};

struct PeqRowFilterCase {
    const char* name;
    std::vector<int> types;
    std::size_t rows;
    unsigned int band;
    std::vector<PeqKind> bandRows;
};

TEST_F(PEQEditorTest, EachBandShowsQForABellAndSlopeForAShelf)
{
    using K = PeqKind;
    const PeqRowFilterCase cases[] = {
        {"all bells", {0, 0, 0, 0, 0, 0, 0, 0}, 34, 1, {K::Type, K::Freq, K::Gain, K::Q}},
        {"a low shelf", {1, 0, 0, 0, 0, 0, 0, 0}, 34, 1, {K::Type, K::Freq, K::Gain, K::Slope}},
        {"a high shelf", {0, 2, 0, 0, 0, 0, 0, 0}, 34, 2, {K::Type, K::Freq, K::Gain, K::Slope}},
        {"an unknown type", {0, 0, 0, 0, 0, 0, 0, 3}, 35, 8, {K::Type, K::Freq, K::Gain, K::Q, K::Slope}},
    };
    for (PeqRowFilterCase const& c : cases) {
        SCOPED_TRACE(c.name);
        PEQEditor* page = OpenTunora(c.types);
        ASSERT_NE(nullptr, page);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            EXPECT_EQ(c.rows, page->VisibleIndex().size());
            EXPECT_EQ(static_cast<int>(c.rows), page->RowCount());
            EXPECT_EQ(c.bandRows, PeqBandRows(*page, c.band));
            EXPECT_EQ(0u, page->VisibleIndex()[0]);
            EXPECT_EQ(1u, page->VisibleIndex()[1]);
        }
        TearDown();
    }
}

TEST_F(PEQEditorTest, ThePageShowsTitleHeadingAndTheModelsTexts)
{
    ASSERT_NE(nullptr, OpenTunora());
    const LcdFrame frame = driver.Draw();
    const LcdTextReader reader(frame);
    EXPECT_EQ("PARAMETRIC EQ MENU", reader.ReadAt(0, 0, Font5x8Font).text);
    EXPECT_EQ((std::vector<std::string>{"[Tunora]|ON", "FLATTEN|OFF", "BAND1 TYPE|BELL"}), PeqPageRows(frame));
    // The block's name inverted in its box, ending at x 126, the box's
    // corners clear.
    const std::optional<LcdTextReader::Run> box = reader.Find("Tunora", Font3x5Font);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(0, box->y);
    EXPECT_TRUE(box->AllInverted());
    EXPECT_LE(box->right, 126);
    EXPECT_GE(box->right, 124);
    EXPECT_TRUE(frame.Pixel(127, 0)) << "a corner of the box stays clear";
    EXPECT_FALSE(frame.Pixel(127, 1)) << "the box's side";
    // Every block's page has the same heading, whatever its box's width.
    EXPECT_EQ(0, driver.Back());
    driver.Encoder(1, 100);
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ("PARAMETRIC EQ MENU", LcdTextReader(driver.Draw()).ReadAt(0, 0, Font5x8Font).text);
}

TEST_F(PEQEditorTest, BrowsingStopsAtTheEndsAndTheBlockKeyWraps)
{
    PEQEditor* page = OpenTunora();
    ASSERT_NE(nullptr, page);
    struct Move {
        int steps;
        unsigned int selected;
        int top;
    };
    const Move moves[] = {{5, 5, 3}, {-2, 3, 3}, {-100, 0, 0}, {100, 33, 31}};
    for (Move const& m : moves) {
        driver.Encoder(m.steps, 40);
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(m.selected, page->SelectedRow()) << m.steps;
        EXPECT_EQ(m.top, page->TopRow()) << m.steps;
    }
    EXPECT_EQ(0, driver.BlockKeyReleased());
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(0u, page->SelectedRow());
    EXPECT_EQ(0, page->TopRow());
}

struct PeqEditCase {
    const char* what;
    int row; // from the top of an all-bell list
    int steps;
    unsigned long time;
    std::string line;
};

TEST_F(PEQEditorTest, EachRowSendsItsEditAtItsAspect)
{
    const PeqEditCase cases[] = {
        {"enable on for a step up", 0, 1, 40, PeqLine("set", "ParametricEQ", "\\f", "1")},
        {"enable off for no step", 0, 0, 40, PeqLine("set", "ParametricEQ", "\\f", "0")},
        {"enable off for steps down", 0, -3, 40, PeqLine("set", "ParametricEQ", "\\f", "0")},
        {"flatten at the value aspect, fast", 1, 2, 2, PeqLine("bump", "Flatten", "\\f", "2")},
        {"type at the value aspect, fast", 2, -1, 1, PeqLine("bump", "Band_1_Type", "\\f", "-1")},
        {"frequency slowly: 25 over 2", 3, 2, 25, PeqLine("bump", "Band_1_Frequency", "\\step", "2")},
        {"frequency fast: 20 over 2", 3, 2, 20, PeqLine("bump", "Band_1_Frequency", "\\%", "2")},
        {"gain without a detent: 11", 4, 0, 11, PeqLine("bump", "Band_1_Gain", "\\step", "0")},
        {"Q fast", 5, -3, 3, PeqLine("bump", "Band_1_Q", "\\%", "-3")},
    };
    PEQEditor* page = OpenTunora();
    ASSERT_NE(nullptr, page);
    for (PeqEditCase const& c : cases) {
        SCOPED_TRACE(c.what);
        driver.Encoder(-100, 40);
        driver.Encoder(c.row, 40);
        EXPECT_EQ(0, driver.Select());
        rig->fake.clearLines();
        driver.Encoder(c.steps, c.time);
        EXPECT_TRUE(rig->fake.waitForLine(c.line));
        EXPECT_EQ(0, driver.Select()) << "back to browsing";
    }
    // A slope row (band 1 as a shelf) steps by the whole detents.
    rig->fake.pushChange(PeqPath(3, "Band_1_Type"), "1");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return PeqBandRows(*page, 1).back() == PeqKind::Slope;
    }));
    driver.Encoder(-100, 40);
    driver.Encoder(5, 40);
    driver.Select();
    rig->fake.clearLines();
    driver.Encoder(-2, 100);
    EXPECT_TRUE(rig->fake.waitForLine(PeqLine("bump", "Band_1_Slope", "\\step", "-2")));
}

// The type's report rebuilds the rows: the Q row of band 1 gives way to its
// slope once the model has answered the bump.
TEST_F(PEQEditorTest, ATypeChangeSwapsQAndSlopeOnceTheModelReports)
{
    PEQEditor* page = OpenTunora();
    ASSERT_NE(nullptr, page);
    driver.Encoder(2, 40);
    driver.Select();
    handler.passTypeEvents = false;
    driver.Encoder(1, 40);
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Built again at once, from the type the model held before.
        EXPECT_EQ(2u, page->SelectedRow());
    }
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return PreBand1Type.GetValue() == static_cast<ePreBand1Type>(1);
    }));
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(PeqKind::Q, PeqBandRows(*page, 1).back()) << "an event of another id changes nothing";
        EXPECT_EQ(0, _PEQMenu.OnEvent(1, std::any(0)));
        EXPECT_EQ(PeqKind::Q, PeqBandRows(*page, 1).back());
        EXPECT_EQ(0, _PEQMenu.OnEvent(0, std::any(0)));
        EXPECT_EQ(PeqKind::Slope, PeqBandRows(*page, 1).back());
        EXPECT_EQ(2u, page->SelectedRow()) << "the selection keeps its row";
    }
    driver.Select();
    driver.Encoder(3, 40);
    EXPECT_EQ((std::vector<std::string>{"BAND1 FREQUENCY|1000 Hz", "BAND1 GAIN|0.0 dB", "[BAND1 SLOPE]|6 dB/oct"}),
              PeqPageRows(driver.Draw()));
}

// A list that shrinks under the selection keeps it on its last row.
TEST_F(PEQEditorTest, AShrinkingListKeepsTheSelectionInside)
{
    PEQEditor* page = OpenTunora({0, 0, 0, 0, 0, 0, 0, 3});
    ASSERT_NE(nullptr, page);
    driver.Encoder(100, 40);
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        ASSERT_EQ(34u, page->SelectedRow());
    }
    rig->fake.pushChange(PeqPath(3, "Band_8_Type"), "0");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return page->RowCount() == 34;
    }));
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(33u, page->SelectedRow());
        EXPECT_EQ(32, page->TopRow()) << "the top row moves only when the selection leaves the page";
    }
    EXPECT_EQ((std::vector<std::string>{"BAND8 GAIN|0.0 dB", "[BAND8 Q]|1.0", "|"}), PeqPageRows(driver.Draw()));
    // Browsing goes on from the new last row.
    driver.Encoder(-3, 40);
    EXPECT_EQ((std::vector<std::string>{"[BAND8 TYPE]|0", "BAND8 FREQUENCY|1000 Hz", "BAND8 GAIN|0.0 dB"}),
              PeqPageRows(driver.Draw()));
}

TEST_F(PEQEditorTest, BackLeavesEditingThenThePageAndHoldingOpensTheNextBlock)
{
    ASSERT_NE(nullptr, OpenTunora());
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ(0, driver.Back()) << "only out of editing";
    EXPECT_EQ(2u, _PEQMenu.EditorCount());
    EXPECT_EQ(0, driver.Back());
    EXPECT_EQ(1u, _PEQMenu.EditorCount()) << "the page closed onto the list";
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ(0, driver.BlockKeyHeld()) << "held in editing too";
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(2u, _PEQMenu.EditorCount());
    const LcdTextReader reader(driver.Draw());
    const std::optional<LcdTextReader::Run> box = reader.Find("HIGH", Font3x5Font);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(0, box->y);
    EXPECT_TRUE(box->AllInverted());
}

// The graph marks the selected row's band and always holds all eight bands.
TEST_F(PEQEditorTest, TheGraphMarksTheBandAndDrawsEveryBand)
{
    PEQEditor* page = OpenTunora({0, 0, 1, 0, 0, 0, 0, 2});
    ASSERT_NE(nullptr, page);
    rig->fake.pushChange(PeqPath(3, "Band_3_Q"), "4.5");
    rig->fake.pushChange(PeqPath(3, "Band_8_Frequency"), "12000");
    rig->fake.pushChange(PeqPath(3, "Band_2_Gain"), "-6");
    ASSERT_TRUE(eventually([] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return PreBand3Q.GetValue() == 4.5f && PreBand8Freq.GetValue() == 12000.0f && PreBand2Gain.GetValue() == -6.0f;
    }));
    struct Marked {
        int row;
        unsigned int band;
    };
    for (Marked m :
         {Marked{0, 0}, Marked{1, 0}, Marked{2, 1}, Marked{5, 1}, Marked{10, 3}, Marked{13, 3}, Marked{33, 8}}) {
        driver.Encoder(-100, 40);
        driver.Encoder(m.row, 40);
        driver.Draw();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(m.band, page->MarkedBand()) << m.row;
        EXPECT_EQ(m.band, page->Graph().selectedBand) << m.row;
    }
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    PeqGraph const& graph = page->Graph();
    EXPECT_EQ(4.5, graph.bands[2].Q) << "a shelf's hidden Q is drawn";
    EXPECT_EQ(1, graph.bands[2].type);
    EXPECT_EQ(6.0, graph.bands[2].slope);
    EXPECT_EQ(12000.0, graph.bands[7].frequency);
    EXPECT_EQ(2, graph.bands[7].type);
    EXPECT_EQ(-6.0, graph.bands[1].gain);
    EXPECT_EQ(1000.0, graph.bands[0].frequency);
}

// A page with a DONE row: the selection starts below it, BACK cancels,
// SELECT on it closes, editing it sends nothing and it marks no band.
TEST_F(PEQEditorTest, ADoneRowShiftsTheRowsAndClosesThePage)
{
    ASSERT_NE(nullptr, OpenTunora());
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    PEQEditor page(&_PEQMenu, "Tunora", MenuPrePEQParamList, kPeqParamsPerBlock, true);
    EXPECT_EQ(35, page.RowCount());
    EXPECT_EQ(1u, page.SelectedRow());
    EXPECT_EQ(0u, page.MarkedBand());
    EXPECT_EQ(IEditor::eEditorRcCancel, page.BackKeyPressed());
    page.MainEncoder(3, 40);
    EXPECT_EQ(1u, page.MarkedBand()) << "row 3 is band 1's type";
    page.MainEncoder(-100, 40);
    EXPECT_EQ(0u, page.MarkedBand());
    EXPECT_EQ(IEditor::eEditorRcClose, page.SelectKeyPressed());
    EXPECT_EQ(IEditor::eEditorRcCancel, page.BackKeyPressed());
}

TEST_F(PEQEditorTest, AListTheMenuDoesNotKnowShowsNothing)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    void* foreign[kPeqParamsPerBlock] = {};
    PEQEditor page(&_PEQMenu, "X", foreign, kPeqParamsPerBlock, false);
    EXPECT_EQ(0, page.RowCount());
    EXPECT_EQ(0u, page.MarkedBand());
    page.SelectKeyPressed();
    EXPECT_EQ(0, page.MainEncoder(2, 40));
    page.Draw();
    // A count past a block's 42 records reads no further than them.
    PEQEditor longer(&_PEQMenu, "X", MenuLowPEQParamList, 100, false);
    EXPECT_EQ(34, longer.RowCount());
    EXPECT_EQ(40u, longer.VisibleIndex().back()) << "band 8's Q";
    longer.Draw();
}

} // namespace
