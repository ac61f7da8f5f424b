/*
 * Checks a row of filter indicators with a text line for the selected filter beneath it. Init lays
 * out the row, the setters then change single filters by index, and Draw paints the result onto
 * the LCD singleton. Layout, letters and value texts are checked on the object itself, while the
 * drawing checks flush the screen and read the text back from the frame. That screen is shared by
 * the tests, so what an earlier one drew stays until it is cleared.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "widgets/FenrixFilterGraph.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;

namespace {

// The editors' rectangle and fonts.
const rectangle kFenrixRect(1, 39, 126, 63);

// Invalidates the full 128 x 64 screen so that the flush covers more than the area last drawn and
// the returned frame is complete. Call it after Draw.
LcdFrame FenrixFlushed()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// Joins the indicators' letters in row order, so a whole row can be compared with one string.
std::string FenrixLetters(FenrixFilterGraph const& g)
{
    std::string letters;
    for (FenrixFilterGraph::BandInfo const& f : g.GetFilters()) {
        letters += f.indicator->GetLetter();
    }
    return letters;
}

} // namespace

// Oracle: "F" measures 4 x 7, pitch 5, spare 66, gap 5, first x 6: the
// indicators every 10 pixels from x 6 to 116, the first (3, 42, 13, 54) with
// its two borders, label row 16.
TEST(FenrixFilterGraphTest, LayoutOfTheEditorsRow)
{
    FenrixFilterGraph g;
    g.Init(kFenrixRect, 12, &Font3x5Font, &Font5x8Font);
    ASSERT_EQ(12u, g.GetFilters().size());
    EXPECT_EQ(16, g.GetLabelRow());
    for (int i = 0; i < 12; ++i) {
        // GetDisplayRect is the area left inside both borders. For the last filter, i = 11, x is
        // 116 and the right edge 120, still within the row's limit of 126.
        rectangle inner = g.GetFilters()[static_cast<unsigned>(i)].indicator->GetDisplayRect();
        int x = 6 + 10 * i;
        EXPECT_EQ(x, inner.left) << i;
        EXPECT_EQ(45, inner.top) << i;
        EXPECT_EQ(x + 4, inner.right) << i; // (x - 3, 42, x + 7, 54) less 3 on every side
        EXPECT_EQ(51, inner.bottom) << i;
    }
    EXPECT_EQ(116, g.GetFilters()[11].indicator->GetDisplayRect().left);
}

// Filters wider than the rectangle start at its left edge with no gap,
// rather than with a wrapped or negative gap.
TEST(FenrixFilterGraphTest, RowWiderThanTheRectangleHasNoGap)
{
    FenrixFilterGraph g;
    g.Init(rectangle(0, 0, 20, 30), 12, &Font3x5Font, &Font5x8Font);
    ASSERT_EQ(12u, g.GetFilters().size());
    // Twelve filters at pitch 5 need 60 pixels and the rectangle has 21, so the row runs on past
    // its right edge: the last filter starts at 55.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(5 * i, g.GetFilters()[static_cast<unsigned>(i)].indicator->GetDisplayRect().left) << i;
    }
    FenrixFilterGraph none;
    // A negative count gives an empty row, which must still be drawable.
    none.Init(kFenrixRect, -1, &Font3x5Font, &Font5x8Font);
    EXPECT_TRUE(none.GetFilters().empty());
    none.Draw();
}

TEST(FenrixFilterGraphTest, FixedCountGivesTheLetters)
{
    FenrixFilterGraph g;
    g.Init(kFenrixRect, 12, &Font3x5Font, &Font5x8Font);
    // Counts are limited to the row: 20 marks all twelve filters as F and -1 acts like 0.
    const int counts[] = {4, 0, 12, 20, -1};
    const char* letters[] = {"FFFFLLLLLLLL", "LLLLLLLLLLLL", "FFFFFFFFFFFF", "FFFFFFFFFFFF", "LLLLLLLLLLLL"};
    for (int i = 0; i < 5; ++i) {
        // The same graph takes every count in turn, so a call must also set letters back: going
        // from 4 to 0 turns the first four F into L.
        g.SetFixedCount(counts[i]);
        EXPECT_EQ(letters[i], FenrixLetters(g)) << counts[i];
    }
}

TEST(FenrixFilterGraphTest, TextsOfTheValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Gain and bandwidth are rounded to whole numbers, -12.4 to -12 and 8.6 to 9. Zero and NaN
    // give an empty text, so nothing is shown for them.
    EXPECT_EQ("-12dB", FenrixFilterGraph::GainDisplay(-12.4f));
    EXPECT_EQ("", FenrixFilterGraph::GainDisplay(0.0f));
    EXPECT_EQ("", FenrixFilterGraph::GainDisplay(nan));
    EXPECT_EQ("Q:9", FenrixFilterGraph::BandwidthDisplay(8.6f));
    EXPECT_EQ("", FenrixFilterGraph::BandwidthDisplay(0.0f));
    EXPECT_EQ("", FenrixFilterGraph::BandwidthDisplay(nan));
    // Below 1000 the frequency is rounded to whole hertz; above it is given in kilohertz with one
    // decimal, 1260 as 1.3. Unlike the other two, NaN gives a text here, 0Hz.
    EXPECT_EQ("999Hz", FenrixFilterGraph::FreqDisplay(999.4f));
    EXPECT_EQ("1.3kHz", FenrixFilterGraph::FreqDisplay(1260.0f));
    EXPECT_EQ("0Hz", FenrixFilterGraph::FreqDisplay(nan));
    // The text overload passes a frequency text through unchanged, except that a lone dash becomes
    // empty.
    EXPECT_EQ("", FenrixFilterGraph::FreqDisplay(std::string("-")));
    EXPECT_EQ("125Hz", FenrixFilterGraph::FreqDisplay(std::string("125Hz")));
}

// Filter indices come from the caller and the model: the first index past
// the end and -1 change nothing, and select nothing.
TEST(FenrixFilterGraphTest, FiltersOutsideTheRowAreIgnored)
{
    FenrixFilterGraph g;
    g.Init(kFenrixRect, 12, &Font3x5Font, &Font5x8Font);
    const int outside[] = {12, -1, 1000};
    for (int n : outside) {
        g.SetFilterParams(n, 100.0f, 4.0f, -6.0f, "100Hz");
        g.SetFrequency(n, 200.0f);
        g.SetFrequency(n, std::string("200Hz"));
        g.SetBandwidth(n, 3.0f);
        EXPECT_FALSE(g.SetGain(n, -3.0f)) << n;
        g.SetSelectedBand(n);
        // The whole row is checked after each bad index, so a write that landed on some other
        // filter would show too.
        for (FenrixFilterGraph::BandInfo const& f : g.GetFilters()) {
            EXPECT_FALSE(f.indicator->IsSelected()) << n;
            EXPECT_FALSE(f.indicator->IsActive()) << n;
            EXPECT_EQ(0.0f, f.frequency) << n;
            EXPECT_EQ("", f.frequencyText) << n;
        }
    }
    // The result tells whether the index was accepted, not whether the filter is in use: gain 0 on
    // filter 11 also returns true, yet makes it inactive.
    EXPECT_TRUE(g.SetGain(11, -3.0f));
    EXPECT_TRUE(g.GetFilters()[11].indicator->IsActive());
    EXPECT_TRUE(g.SetGain(11, 0.0f));
    EXPECT_FALSE(g.GetFilters()[11].indicator->IsActive());
    // A selection past the end draws an empty text line.
    g.SetFilterParams(0, 100.0f, 4.0f, -6.0f, "100Hz");
    g.SetSelectedBand(12);
    // Earlier drawing on the shared screen could leave text in the area read below.
    LcdSingletonRig::Get().ClearScreen(0);
    g.Draw();
    LcdFrame f = FenrixFlushed();
    LcdTextReader reader(f);
    EXPECT_TRUE(reader.Rows(Font5x8Font, rectangle(1, 55, 126, 63)).empty());
}

// End to end on the display singleton and its mirror: the letters, plain or
// inverted as the filters are in use, and the selected filter's text line.
TEST(FenrixFilterGraphTest, RowAndTextLineEndToEnd)
{
    LoopbackClient viewer(LcdSingletonRig::Get().MirrorPort());
    // A new viewer is first sent a whole frame of 1024 bytes, 128 x 64 pixels at 8 to a byte. It
    // has to be taken off before the later comparison.
    ASSERT_EQ(1024u, viewer.receive(1024).size());
    FenrixFilterGraph g;
    g.Init(kFenrixRect, 12, &Font3x5Font, &Font5x8Font);
    for (int i = 0; i < 12; ++i) {
        float gain = (i == 1 || i == 5) ? -3.0f : 0.0f;
        // Filter 5 gets gain -12.4 and its own text, filter 1 gets -3, and the rest get gain 0 and
        // a dash. Filter 5's number is 600 but its text says 1.26kHz, so the line read back shows
        // that the text is what gets drawn.
        g.SetFilterParams(i, 100.0f * static_cast<float>(i + 1), 8.6f, i == 5 ? -12.4f : gain, i == 5 ? "1.26kHz" : "-");
    }
    g.SetFixedCount(4);
    g.SetSelectedBand(5);
    g.SetMode(true);
    g.Draw();
    LcdFrame f = FenrixFlushed();
    EXPECT_EQ(f.AsText(), viewer.receive(1024));
    LcdTextReader reader(f);
    std::vector<bool> inverted;
    std::string letters;
    for (int i = 0; i < 12; ++i) {
        LcdTextReader::Run run = reader.ReadAt(6 + 10 * i + 1, 45, Font3x5Font);
        // An empty run has no first entry in inverted, so the test must stop here rather than
        // index it.
        ASSERT_FALSE(run.text.empty()) << i;
        letters += run.text.substr(0, 1);
        inverted.push_back(run.inverted[0]);
    }
    EXPECT_EQ("FFFFLLLLLLLL", letters);
    for (int i = 0; i < 12; ++i) {
        bool active = i == 1 || i == 5;
        // Filter 0 has gain 0 and serves as the reference, so only the contrast between used and
        // unused filters counts, not which of them is drawn lit.
        EXPECT_EQ(active, inverted[static_cast<unsigned>(i)] != inverted[0]) << i;
    }
    LcdTextReader::Run freq = reader.ReadAt(1 + 2, 39 + 17, Font5x8Font);
    EXPECT_EQ("1.26kHz", freq.text);
    std::vector<LcdTextReader::Row> rows = reader.Rows(Font5x8Font, rectangle(1, 55, 126, 63));
    ASSERT_EQ(1u, rows.size());
    // The line has three fields placed from the rectangle's left edge at 1: frequency from offset
    // 2, bandwidth from offset 55, and gain aligned right to end at offset 123.
    ASSERT_EQ(3u, rows[0].runs.size());
    EXPECT_EQ("1.26kHz", rows[0].runs[0].text);
    EXPECT_EQ("Q:9", rows[0].runs[1].text);
    EXPECT_EQ(1 + 55, rows[0].runs[1].x);
    EXPECT_EQ("-12dB", rows[0].runs[2].text);
    EXPECT_EQ(1 + 123, rows[0].runs[2].right);
}
