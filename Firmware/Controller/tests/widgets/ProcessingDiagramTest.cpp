// The processing diagram and the speaker stacks: the bubbles each input, GEQ
// and output configuration makes, how their rows flow and where their lines
// run (recomputed here from the layout's rules), the labels read from the
// LCD, and every speaker stack against a composition of its pictures.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"
#include "widgets/BitmapScene.h"
#include "widgets/ProcessingConfigGraph.h"
#include "widgets/SalesBanner.h"
#include "widgets/SpeakerStackWidget.h"

using ControllerTest::FramesMatch;
using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using ControllerTest::ReferenceDisplay;
namespace Layout = ProcessingConfigLayout;

namespace {

// Records place their blocks relative to this rectangle's top left corner, so a record at y 0
// starts on screen row 24. Both ends are inclusive: 24 to 63 is 40 rows.
rectangle const kDiagramRect(0, 24, 127, 63);

// Marks the whole screen as changed before the flush, so the returned frame holds the full picture
// whatever areas the drawing code marked by itself.
LcdFrame DiagramFlushed()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// A diagram on the lower 40 rows with a full-screen line window.
struct DiagramRig {
    // Declared before the graph on purpose: members are destroyed in reverse order, so the window
    // the bubbles draw their lines in outlives them.
    window lines{LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63)};
    ProcessingConfigGraph graph;

    // Takes plain integers so that tests can also ask for values without an enumerator, such as 0
    // or 6. The order here is input, GEQ, output, while Init wants input, output, GEQ; keep the
    // two apart when editing.
    DiagramRig(int input, int geq, int output, sFont const* font = &Font3x5Font)
    {
        graph.Init(kDiagramRect, static_cast<ProcessingConfigGraph::InputConfig>(input),
                   static_cast<ProcessingConfigGraph::OutputConfig>(output),
                   static_cast<ProcessingConfigGraph::GeqConfig>(geq), &lines, font);
    }
};

// The line a record draws to its link, recomputed from the layout rules:
// the edges of the blocks and the record's rows.
struct DiagramLine {
    int x1, y1, x2, y2;
};

// Bubbles hand out their lines as rectangles whose left and top are the start and whose right and
// bottom are the end. The comparison is therefore directed: the same line stored from its far end
// would not match.
bool operator==(DiagramLine const& a, rectangle const& b)
{
    return a.x1 == b.left && a.y1 == b.top && a.x2 == b.right && a.y2 == b.bottom;
}

// Gives the actual line in a failure message, because EXPECT_TRUE around a comparison reports no
// more than that it was false.
std::string DiagramText(rectangle const& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The screen rectangle a record's block takes, border included.
rectangle DiagramBlock(BubbleInitInfo const& record)
{
    // Rectangles include their last column and row, hence the - 1: a record at x 5 with width 10
    // takes columns 5 to 14 of the diagram.
    return rectangle(kDiagramRect.left + record.x, kDiagramRect.top + record.y,
                     kDiagramRect.left + record.x + record.width - 1, kDiagramRect.top + record.y + record.height - 1);
}

} // namespace

// The Layout records are shared global objects. Building the rig fills in their rows and bubble
// pointers, and the test then reads the results from the records themselves, so the rig has to
// stay alive until the last check.
TEST(ProcessingConfigGraphTest, StereoStereoTwoByTwoMakesSixteenBubblesWhoseRowsFlowToTheCrossover)
{
    DiagramRig rig(ProcessingConfigGraph::INPUT_STEREO, ProcessingConfigGraph::GEQ_STEREO,
                   ProcessingConfigGraph::OUTPUT_2X2);
    ASSERT_EQ(16u, rig.graph.Bubbles().size());
    EXPECT_EQ(ProcessingConfigGraph::INPUT_STEREO, rig.graph.GetInputConfig());
    EXPECT_EQ(ProcessingConfigGraph::GEQ_STEREO, rig.graph.GetGeqConfig());
    EXPECT_EQ(ProcessingConfigGraph::OUTPUT_2X2, rig.graph.GetOutputConfig());

    // The outputs' middle rows become the high band's two rows.
    int const lhRow = (DiagramBlock(Layout::LeftHighOutput).top + DiagramBlock(Layout::LeftHighOutput).bottom + 1) / 2;
    // The + 1 rounds up, so a block of even height takes the lower of its two middle rows: rows 24
    // to 29 give (24 + 29 + 1) / 2 = 27, and rows 24 to 30 give 27 as well.
    int const rhRow =
        (DiagramBlock(Layout::RightHighOutput).top + DiagramBlock(Layout::RightHighOutput).bottom + 1) / 2;
    for (BubbleInitInfo const* band : {&Layout::HighDelay, &Layout::HighLimit, &Layout::HighPEQ}) {
        SCOPED_TRACE(band->label);
        EXPECT_EQ(lhRow, band->row0y);
        EXPECT_EQ(rhRow, band->row1y);
    }
    // The inputs' rows flow from the GEQ through the chain.
    int const lRow = (DiagramBlock(Layout::LeftInput).top + DiagramBlock(Layout::LeftInput).bottom + 1) / 2;
    int const rRow = (DiagramBlock(Layout::RightInput).top + DiagramBlock(Layout::RightInput).bottom + 1) / 2;
    for (BubbleInitInfo const* block :
         {&Layout::StereoGEQ, &Layout::PrePEQ, &Layout::Fenrix, &Layout::SubH, &Layout::Comp, &Layout::PreDelay}) {
        SCOPED_TRACE(block->label);
        EXPECT_EQ(lRow, block->row0y);
        EXPECT_EQ(rRow, block->row1y);
    }
    // A line belongs to the record that links to another block, not to both ends. The crossover
    // has no line of its own; the one between it and the high PEQ block is stored in the PEQ's
    // bubble.
    EXPECT_FALSE(Layout::Xover.bubble->IsConnected());
    EXPECT_TRUE(Layout::HighPEQ.bubble->IsConnected());

    // Lines between blocks side by side run at the rows, from the right
    // edge of the left block to the left edge of the right one.
    struct LineCase {
        // A record with a single row still gets a second line with proper x values, but its y
        // values stay 0. The cases for the input and the output below expect exactly that; whether
        // the second line is drawn depends on the channel count.
        BubbleInitInfo const* record;
        DiagramLine line0;
        DiagramLine line1;
    };
    // For a bordered block this rectangle lies inside the frame, one pixel smaller on each side.
    // That is why the lines below use an offset of 2: one pixel for the frame and one to stand
    // just outside it.
    rectangle const geq = Layout::StereoGEQ.bubble->GetDisplayRect();
    rectangle const tunora = Layout::PrePEQ.bubble->GetDisplayRect();
    rectangle const in = Layout::LeftInput.bubble->GetDisplayRect();
    rectangle const delay = Layout::HighDelay.bubble->GetDisplayRect();
    rectangle const lh = Layout::LeftHighOutput.bubble->GetDisplayRect();
    rectangle const peq = Layout::HighPEQ.bubble->GetDisplayRect();
    rectangle const xover = Layout::Xover.bubble->GetDisplayRect();
    LineCase const cases[] = {
        // Bordered block to bordered block: right + 2 to left - 2.
        {&Layout::StereoGEQ, {geq.right + 2, lRow, tunora.left - 2, lRow}, {geq.right + 2, rRow, tunora.left - 2, rRow}},
        // An unbordered input: right + 1.
        {&Layout::LeftInput, {in.right + 1, lRow, geq.left - 2, lRow}, {in.right + 1, 0, geq.left - 2, 0}},
        // An output left of nothing: the delay block is the left one.
        {&Layout::LeftHighOutput, {delay.right + 2, lhRow, lh.left - 2, lhRow}, {delay.right + 2, 0, lh.left - 2, 0}},
        {&Layout::HighPEQ, {xover.right + 2, lhRow, peq.left - 2, lhRow}, {xover.right + 2, rhRow, peq.left - 2, rhRow}},
    };
    for (LineCase const& c : cases) {
        SCOPED_TRACE(c.record->label);
        EXPECT_TRUE(c.line0 == c.record->bubble->Line0()) << DiagramText(c.record->bubble->Line0());
        EXPECT_TRUE(c.line1 == c.record->bubble->Line1()) << DiagramText(c.record->bubble->Line1());
    }
}

TEST(ProcessingConfigGraphTest, EveryConfigurationMakesTheBubblesOfItsThreeLists)
{
    // Pairs a configuration value with the list of records it should produce. A null list marks a
    // value that has none, and such a group must add no bubbles.
    struct ListCase {
        int value;
        BubbleInitList const* list;
    };
    ListCase const inputs[] = {{1, &Layout::MonoInputConfig}, {2, &Layout::StereoInputConfig}, {0, nullptr}, {3, nullptr}};
    ListCase const geqs[] = {{1, &Layout::MonoGeqConfig}, {2, &Layout::StereoGeqConfig}, {0, nullptr}, {3, nullptr}};
    ListCase const outputs[] = {{1, &Layout::Config2x2}, {2, &Layout::Config2x3}, {3, &Layout::Config2x4},
                                {4, &Layout::Config2x5}, {5, &Layout::Config2x6}, {0, nullptr},
                                {6, nullptr}};
    // Runs 4 x 4 x 7 = 112 combinations, including those where all three groups are empty and the
    // diagram has no bubble at all.
    for (ListCase const& input : inputs) {
        for (ListCase const& geq : geqs) {
            for (ListCase const& output : outputs) {
                SCOPED_TRACE(std::to_string(input.value) + " " + std::to_string(geq.value) + " " +
                             std::to_string(output.value));
                // The rig lives for one pass, so its bubbles are gone before the next rig fills
                // the same shared records again.
                DiagramRig rig(input.value, geq.value, output.value);
                std::vector<BubbleInitInfo const*> expected;
                // The order of the groups matters: the comparison below is by position, with input
                // bubbles first, then GEQ, then output.
                for (ListCase const* group : {&input, &geq, &output}) {
                    if (group->list != nullptr) {
                        expected.insert(expected.end(), group->list->begin(), group->list->end());
                    }
                }
                // Stops the test on a wrong count, because the loop below indexes the graph's
                // bubbles by the expected size.
                ASSERT_EQ(expected.size(), rig.graph.Bubbles().size());
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    // Compares addresses, not contents: the record must point at the very object
                    // the graph owns at this position.
                    EXPECT_EQ(expected[i]->bubble, rig.graph.Bubbles()[i].get()) << expected[i]->label;
                    EXPECT_TRUE(DiagramBlock(*expected[i]).left <= rig.graph.Bubbles()[i]->GetDisplayRect().left);
                }
                // No pixel is checked here. The call shows that drawing gets through every
                // combination, also where a block's neighbour belongs to a list that is not in
                // use.
                rig.graph.Draw();
            }
        }
    }
}

TEST(ProcessingConfigGraphTest, MonoInputFeedsBothGeqBlocksThroughTwoJunctions)
{
    // With a mono input one "L" block serves two GEQ blocks. Its own line goes to the left one;
    // the way to the right one is made of two invisible bubbles, one owning the vertical piece and
    // one the horizontal piece.
    DiagramRig rig(ProcessingConfigGraph::INPUT_MONO, ProcessingConfigGraph::GEQ_DUAL_MONO,
                   ProcessingConfigGraph::OUTPUT_2X3);
    ProcessingObjectBubble* const vertical = Layout::DummyRightInputV.bubble;
    ProcessingObjectBubble* const horizontal = Layout::DummyRightInputH.bubble;
    ASSERT_NE(nullptr, vertical);
    ASSERT_NE(nullptr, horizontal);
    EXPECT_FALSE(vertical->IsVisible());
    EXPECT_FALSE(horizontal->IsVisible());

    rectangle const l = Layout::LeftInput.bubble->GetDisplayRect();
    rectangle const d = vertical->GetDisplayRect();
    // An invisible bubble has its four edges at its centre, so lines that end or start at it meet
    // in the middle instead of stopping at a border.
    int const centreX = (d.left + d.right) / 2;
    int const centreY = (d.top + d.bottom) / 2;
    // Down from the bottom of the "L" block to the junction's centre.
    int const x = (d.left + d.right - 1) / 2;
    // The x of the vertical line is halved after subtracting 1, so it can be one column left of
    // centreX: a junction from 10 to 14 gives x 11 and centreX 12, while 10 to 13 gives 11 for
    // both.
    EXPECT_TRUE((DiagramLine{x, l.bottom, x, centreY} == vertical->Line0())) << DiagramText(vertical->Line0());
    // Across from the junction's centre into the right GEQ block.
    rectangle const rightGeq = Layout::RightGEQ.bubble->GetDisplayRect();
    // Rounded up, unlike centreY: for rows 30 to 41 the row is 36 and centreY is 35. The
    // horizontal line can therefore run one row below the end of the vertical one.
    int const row = (d.top + d.bottom + 1) / 2;
    EXPECT_TRUE((DiagramLine{centreX, row, rightGeq.left - 2, row} == horizontal->Line0())) << DiagramText(horizontal->Line0());
    // And the "L" block straight into the left GEQ block.
    rectangle const leftGeq = Layout::LeftGEQ.bubble->GetDisplayRect();
    int const lRow = (l.top + l.bottom + 1) / 2;
    EXPECT_TRUE((DiagramLine{l.right + 1, lRow, leftGeq.left - 2, lRow} == Layout::LeftInput.bubble->Line0()));
    // The two single GEQ blocks give the chain its two rows.
    EXPECT_EQ(Layout::LeftGEQ.row0y, Layout::PrePEQ.row0y);
    // In the stereo layout one GEQ block supplies both rows; here the first row of the right block
    // has to become the second row of the next block in the chain.
    EXPECT_EQ(Layout::RightGEQ.row0y, Layout::PrePEQ.row1y);

    // Drawn: the vertical junction line is dark-on-lit ground (pixels off).
    LcdSingletonRig::Get().ClearScreen(0);
    rig.graph.Draw();
    LcdFrame const f = DiagramFlushed();
    for (int y = l.bottom; y <= centreY; ++y) {
        EXPECT_FALSE(f.Pixel(x, y)) << y;
    }
    // The screen was cleared to off before drawing, so the dark line above would also be found on
    // an empty screen. This lit pixel below the junction proves that the ground was really
    // painted.
    EXPECT_TRUE(f.Pixel(x, centreY + 3));
}

TEST(ProcessingConfigGraphTest, MeasuredWidthsFollowTheFontAndTheBorder)
{
    // A second window measures the labels independently of the graph. It must be given the same
    // font as the rig before each round, since the expected widths come from it.
    window measure(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    for (sFont const* font : {&Font3x5Font, &Font5x8Font}) {
        DiagramRig rig(ProcessingConfigGraph::INPUT_STEREO, ProcessingConfigGraph::GEQ_STEREO,
                       ProcessingConfigGraph::OUTPUT_2X6, font);
        measure.SetFont(*font);
        for (BubbleInitInfo const* record : Layout::SizeInitList) {
            SCOPED_TRACE(record->label);
            unsigned width = 0;
            unsigned height = 0;
            measure.MeasureString(width, height, record->label.c_str());
            // The RTA block is the one record in this list with a border to pay for. If its label
            // measured 11, the record would be 15 wide: the text, and two more pixels on each
            // side.
            int const expected = static_cast<int>(width) + (record == &Layout::RTA ? 4 : 0);
            EXPECT_EQ(expected, record->width);
        }
        // The RTA block's label area is its measured width less its frame.
        rectangle const rta = Layout::RTA.bubble->GetDisplayRect();
        // The frame takes one pixel on each side, so a record 15 wide leaves a display rectangle
        // of 13, which is the text with one spare pixel on each side.
        EXPECT_EQ(Layout::RTA.width - 2, rta.right - rta.left + 1);
    }
}

TEST(ProcessingConfigGraphTest, TheLabelsAndLinesReachTheLcdAndTheMirror)
{
    LcdSingletonRig::Get().ClearScreen(0);
    LoopbackClient viewer(LcdSingletonRig::Get().MirrorPort());
    // A viewer is sent the last frame when it connects, 128 x 64 pixels at one bit each, or 1024
    // bytes. It has to be read off here, or the comparison below would get this blank frame
    // instead of the diagram.
    ASSERT_EQ(1024u, viewer.receive(1024).size());
    DiagramRig rig(ProcessingConfigGraph::INPUT_STEREO, ProcessingConfigGraph::GEQ_STEREO,
                   ProcessingConfigGraph::OUTPUT_2X6);
    rig.graph.Draw();
    LcdFrame const f = DiagramFlushed();
    EXPECT_EQ(f.AsText(), viewer.receive(1024));

    LcdTextReader reader(f);
    for (BubbleInitInfo const* record : {&Layout::LeftHighOutput, &Layout::RightHighOutput, &Layout::LeftMidOutput,
                                         &Layout::RightMidOutput, &Layout::LeftLowOutput, &Layout::RightLowOutput}) {
        SCOPED_TRACE(record->label);
        // These labels are read at their exact place, so a shifted block fails even if its text is
        // right. MIC and RTA below are searched for over the screen instead.
        rectangle const r = record->bubble->GetDisplayRect();
        EXPECT_EQ(record->label, reader.ReadAt(r.left, r.top, Font3x5Font, LcdTextReader::Normal).text);
    }
    auto mic = reader.Find("MIC", Font3x5Font);
    ASSERT_TRUE(mic.has_value());
    EXPECT_FALSE(mic->AnyInverted());
    auto rta = reader.Find("RTA", Font3x5Font);
    ASSERT_TRUE(rta.has_value());
    EXPECT_TRUE(rta->AllInverted()); // a bordered block: lit text on a clear block

    // The high band's two lines from the crossover into its PEQ block.
    rectangle const l0 = Layout::HighPEQ.bubble->Line0();
    rectangle const l1 = Layout::HighPEQ.bubble->Line1();
    // Without this check, two lines fallen onto the same row would pass the loop below, which
    // would simply test that row twice.
    EXPECT_NE(l0.top, l1.top);
    for (rectangle const& line : {l0, l1}) {
        for (int x = line.left; x <= line.right; ++x) {
            EXPECT_FALSE(f.Pixel(x, line.top)) << x << "," << line.top;
        }
    }
    // The diagram's ground is lit.
    EXPECT_TRUE(f.Pixel(126, 62));
}

TEST(ProcessingConfigGraphTest, AnotherDiagramNeverJoinsTheBubblesOfAnEarlierOne)
{
    {
        DiagramRig first(ProcessingConfigGraph::INPUT_STEREO, ProcessingConfigGraph::GEQ_STEREO,
                         ProcessingConfigGraph::OUTPUT_2X2);
        // Confirms the starting point: the stereo GEQ list has set the link that the second half
        // of the test expects to find left over.
        ASSERT_EQ(&Layout::StereoGEQ, Layout::LeftInput.link);
    }
    // A GEQ value without a list keeps the inputs' links to the stereo GEQ,
    // whose bubble went with the first diagram.
    DiagramRig second(ProcessingConfigGraph::INPUT_STEREO, 0, ProcessingConfigGraph::OUTPUT_2X2);
    // Links live in the shared records and survive a diagram, while bubble pointers are cleared
    // when it is destroyed. A link to a record without a bubble must leave the input unconnected;
    // a pointer kept from the first diagram would lead to a destroyed object.
    EXPECT_EQ(&Layout::StereoGEQ, Layout::LeftInput.link);
    EXPECT_EQ(nullptr, Layout::StereoGEQ.bubble);
    EXPECT_FALSE(Layout::LeftInput.bubble->IsConnected());
    second.graph.Draw();
}

TEST(ProcessingConfigGraphTest, WithoutLineWindowOrFontTheBubblesDrawNoLines)
{
    ProcessingConfigGraph graph;
    graph.Init(kDiagramRect, ProcessingConfigGraph::INPUT_STEREO, ProcessingConfigGraph::OUTPUT_2X2,
               ProcessingConfigGraph::GEQ_STEREO, nullptr, nullptr);
    ASSERT_EQ(16u, graph.Bubbles().size());
    // Connecting is a matter of computing the two lines and needs no window. Only drawing does, so
    // the bubble counts as connected even here and Draw has to cope with the missing window.
    EXPECT_TRUE(Layout::LeftInput.bubble->IsConnected());
    graph.Draw();
}

TEST(ProcessingObjectBubbleTest, EdgesDependOnBorderAndVisibility)
{
    struct EdgeCase {
        char const* name;
        bool bordered;
        bool visible;
        // Horizontal lines attach at left and right, vertical ones at top and bottom. For the
        // bordered case this gives 19, 30, 30 and 41: the sides lie one pixel outside the frame,
        // while top and bottom lie on it. The junction gives 24, 24, 35 and 35, a single point.
        int left, right, top, bottom; // from the display rectangle R
    };
    rectangle const r(20, 30, 29, 41);
    EdgeCase const cases[] = {
        // Inside the frame R is (21, 31, 28, 40).
        {"bordered", true, true, 21 - 2, 28 + 2, 31 - 1, 40 + 1},
        {"plain", false, true, 20 - 2, 29 + 1, 30, 41},
        {"junction", false, false, (20 + 29) / 2, (20 + 29) / 2, (30 + 41) / 2, (30 + 41) / 2},
    };
    for (EdgeCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessingObjectBubble bubble;
        bubble.Init(static_cast<ProcessingObjectBubble::Channels>(2), c.bordered, c.visible, nullptr, r, "X",
                    window::JUSTIFY_VERTICAL, &Font3x5Font, 1);
        EXPECT_EQ(c.left, bubble.LeftEdge());
        EXPECT_EQ(c.right, bubble.RightEdge());
        EXPECT_EQ(c.top, bubble.TopEdge());
        EXPECT_EQ(c.bottom, bubble.BottomEdge());
        // Init alone makes no connection; that takes a call to Connect.
        EXPECT_FALSE(bubble.IsConnected());
    }
}

TEST(ProcessingObjectBubbleTest, DrawsAsManyLinesAsItHasChannels)
{
    window lines(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    // A block of three channels (the crossover's kind) has only two lines.
    for (int channels : {1, 2, 3}) {
        SCOPED_TRACE(channels);
        ProcessingObjectBubble bubble;
        bubble.Init(static_cast<ProcessingObjectBubble::Channels>(channels), false, false, &lines,
                    rectangle(0, 0, 4, 4), "J", window::JUSTIFY_LEFT, &Font3x5Font, 0);
        // Lines are drawn dark, so the screen is lit first to make them visible.
        LcdSingletonRig::Get().ClearScreen(1);
        // Both lines are handed over whatever the channel count. Draw decides how many to use: one
        // channel leaves row 30 lit, two or three darken it.
        bubble.Connect(rectangle(10, 20, 40, 20), rectangle(10, 30, 40, 30));
        // 5 and 6 are neither of the two pixel colours, so a drawing colour left behind in the
        // shared window would show up in the checks after Draw.
        lines.foreground = 5;
        lines.background = 6;
        bubble.Draw();
        EXPECT_EQ(5ul, lines.foreground);
        EXPECT_EQ(6ul, lines.background);
        LcdFrame const f = DiagramFlushed();
        EXPECT_FALSE(f.Pixel(25, 20));
        EXPECT_EQ(channels == 1, f.Pixel(25, 30));
        EXPECT_TRUE(f.Pixel(2, 2)); // an invisible bubble draws no block
    }
}

namespace {

// The stacks as the table of pictures lists them: top left, top right,
// bottom left, bottom right ("-" none), then the labels as picture@y.
char const* const kStackTable[] = {
    "116 116 - -",           "116 116 - - 93@10",           "116 116 - - 93@4 95@14",
    "116 116 114 114 93@10 95@30", "116 116 114 114 93@4 94@14 95@30", "119 119 - - 93@10",
    "119 119 114 114 93@10 95@30", "119 119 114 - 95@30",        "118 118 - - 93@4 95@14",
    "118 118 114 114 93@4 94@14 95@30", "118 118 114 - 93@4 94@14 95@30", "117 117 114 114 93@4 94@14 95@30",
    "117 117 114 - 93@4 94@14 95@30",  "116 116 115 115 93@10 95@30", "116 116 115 - 93@10 95@30",
    "116 116 115 115 93@4 94@14 95@30", "116 116 115 - 93@4 94@14 95@30", "117 116 114 114",
    "117 116 114 -",         "116 117 114 114",             "116 117 114 -",
    "119 116 114 114",       "119 116 114 -",               "118 116 114 114",
    "118 116 114 -",         "116 119 114 114",             "116 119 114 -",
    "116 118 114 114",       "116 118 114 -",               "116 116 115 114",
    "116 116 114 115",       "116 116 115 -",               "116 116 114 - 93@10 95@30",
    "116 116 114 - 93@4 94@14 95@30", "117 117 - - 93@4 95@14", "119 119 115 115",
    "119 119 115 -",         "119 119 - -",                 "119 116 - -",
    "116 119 - -",           "118 116 - -",                 "116 118 - -",
    "117 116 - -",           "116 117 - -",
};

// The pictures' places count from this area's top left corner, so a box at (10, 0) lands at screen
// column 70, row 10.
rectangle const kStackRect(60, 10, 110, 60);

// The expected picture: the area cleared to the opposite colour and the
// pictures of the table's row drawn at their places.
LcdFrame StackReference(char const* row, unsigned long colour)
{
    ReferenceDisplay ref;
    window w(ref, kStackRect);
    w.foreground = colour;
    // Flips 0 and 1. It must be set before Clear, which fills the area with the background colour.
    w.background = 1 - colour;
    w.Clear();
    // A null row stands for a configuration outside the table, which shows the cleared area and
    // nothing else.
    if (row != nullptr) {
        std::istringstream words(row);
        std::string word;
        int const boxX[] = {10, 27, 10, 27};
        int const boxY[] = {0, 0, 25, 25};
        // The box count is tested before a word is read. The other way round, the loop would take
        // the first label off the stream and lose it. For "119 119 114 - 95@30" it draws three
        // boxes, skips the fourth, and leaves "95@30".
        for (int box = 0; box < 4 && words >> word; ++box) {
            if (word != "-") {
                w.DrawMonoBmp(boxX[box], boxY[box], BitMapsFont, static_cast<unsigned>(std::stoi(word)));
            }
        }
        while (words >> word) {
            // Splits a label at the sign: "95@30" is picture 95 at x 0, y 30.
            std::size_t const at = word.find('@');
            w.DrawMonoBmp(0, std::stoi(word.substr(at + 1)), BitMapsFont,
                          static_cast<unsigned>(std::stoi(word.substr(0, at))));
        }
    }
    return ref.Frame();
}

} // namespace

TEST(SpeakerStackWidgetTest, EveryConfigurationDrawsItsBoxesAndLabels)
{
    ASSERT_EQ(44u, sizeof(kStackTable) / sizeof(kStackTable[0]));
    for (unsigned long colour : {1ul, 0ul}) {
        SpeakerStackWidget stack;
        stack.Init(kStackRect, colour);
        // Starts one below the table and ends two above its last index, 43, so values without a
        // row are tried at both ends.
        for (int config = -1; config <= 45; ++config) {
            SCOPED_TRACE(std::to_string(config) + " colour " + std::to_string(colour));
            // The screen goes dark for both colours. With colour 0 the area's ground is lit, so
            // the widget passes only if it clears its own area and does not rely on what was
            // there.
            LcdSingletonRig::Get().ClearScreen(0);
            stack.SetValue(static_cast<SpeakerStackWidget::eSpeakerStackConfig>(config));
            stack.Draw();
            char const* row = config >= 0 && config < 44 ? kStackTable[config] : nullptr;
            EXPECT_TRUE(FramesMatch(StackReference(row, colour), DiagramFlushed(), kStackRect));
        }
    }
}

TEST(SpeakerStackWidgetTest, ConfigurationSevenHasTwoFilledBoxesOneSubAndTheLowLabel)
{
    SpeakerStackWidget bare;
    bare.Draw(); // not initialised: nothing to draw into
    SpeakerStackWidget stack;
    stack.Init(kStackRect, 1);
    EXPECT_EQ(0, stack.GetConfig());
    stack.SetValue(static_cast<SpeakerStackWidget::eSpeakerStackConfig>(7));
    EXPECT_EQ(7, stack.GetConfig());
    LcdSingletonRig::Get().ClearScreen(0);
    stack.Draw();
    LcdFrame const f = DiagramFlushed();
    ReferenceDisplay ref;
    window w(ref, kStackRect);
    w.foreground = 1;
    w.background = 0;
    // Uses the picture constants instead of the table's numbers, which ties those names to row 7,
    // "119 119 114 - 95@30".
    w.DrawMonoBmp(10, 0, BitMapsFont, BMP_TWO_WAY_FILLED);
    w.DrawMonoBmp(27, 0, BitMapsFont, BMP_TWO_WAY_FILLED);
    w.DrawMonoBmp(10, 25, BitMapsFont, BMP_SUB_OUTLINED);
    w.DrawMonoBmp(0, 30, BitMapsFont, BMP_LABEL_BAND_L);
    EXPECT_TRUE(FramesMatch(ref.Frame(), f, kStackRect));
}

TEST(BitmapSceneTest, DrawsItsPictureOnTheSceneColour)
{
    window screen(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    // The scene is not given a window directly; it draws into the one held by its banner.
    SalesBanner banner(&screen, nullptr, nullptr);
    for (unsigned long colour : {0ul, 1ul}) {
        SCOPED_TRACE(colour);
        BitmapScene scene(&banner, colour, rectangle(30, 20, 60, 50), &BitMapsFont, BMP_SUB_FILLED, LED_WIZARD);
        // 3 is not a pixel colour, so the check after Draw shows whether the scene put the shared
        // window's foreground back.
        screen.foreground = 3;
        scene.Draw();
        EXPECT_EQ(3ul, screen.foreground);
        ReferenceDisplay ref;
        window w(ref, rectangle(0, 0, 127, 63));
        w.background = colour;
        w.foreground = 1 - colour;
        w.Clear();
        w.DrawMonoBmp(30, 20, BitMapsFont, BMP_SUB_FILLED);
        EXPECT_TRUE(FramesMatch(ref.Frame(), DiagramFlushed()));
    }
    // Without a picture font the scene is only its ground; without a window
    // it draws nothing.
    LcdSingletonRig::Get().ClearScreen(0);
    // The screen was just cleared to 0 and the scene's colour is 1, so a fully lit frame can come
    // only from the scene painting its ground.
    BitmapScene(&banner, 1, rectangle(30, 20, 60, 50), nullptr, BMP_SUB_FILLED, LED_WIZARD).Draw();
    ReferenceDisplay lit;
    lit.Fill(1, rectangle(0, 0, 127, 63), window_types::DRAW_NORMAL);
    EXPECT_TRUE(FramesMatch(lit.Frame(), DiagramFlushed()));
    SalesBanner blind(nullptr, nullptr, nullptr);
    // Colour 0 is chosen because a scene that did draw would darken the lit screen; the unchanged
    // frame shows that it did not.
    BitmapScene(&blind, 0, rectangle(30, 20, 60, 50), &BitMapsFont, BMP_SUB_FILLED, LED_WIZARD).Draw();
    EXPECT_TRUE(FramesMatch(lit.Frame(), DiagramFlushed()));
}
