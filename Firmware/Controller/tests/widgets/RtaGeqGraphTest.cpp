/*
 * Draws the RTA and GEQ bar graphs into a full-screen window and compares the flushed frame with
 * rows recomputed from the level and gain formulas. A test takes a window from RtaGeqScreenWindow,
 * which clears the shared display, then calls Init, sets values, draws, and reads pixels through
 * RtaGeqFlushed. The order matters: the window must exist before Init, and values take effect at
 * the next Draw. RTA peaks also move with the number of Draw calls, so an extra redraw can change
 * what a test expects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "lcd/LcdDisplay.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/support/LcdSingletonRig.h"
#include "widgets/GeqGraph.h"
#include "widgets/RtaGraph.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;

namespace {

// The screens' geometry: RTA top 27, bottom 63, left 2 (height 36); GEQ top
// 35, bottom 61, left 2 (height 26).
constexpr unsigned char kRtaTop = 27;
constexpr unsigned char kRtaBottom = 63;
constexpr unsigned char kRtaLeft = 2;
// This is the distance between the top and bottom rows, not their count: 0 dB lies on row 27 and
// -40 dB on row 63, which makes 37 rows.
constexpr int kRtaHeight = kRtaBottom - kRtaTop;
constexpr unsigned char kGeqTop = 35;
constexpr unsigned char kGeqBottom = 61;
// In both graphs band b starts at column left + 4 * b and its bar is three pixels wide, so band 30
// covers columns 122 to 124.
constexpr unsigned char kGeqLeft = 2;

LcdFrame RtaGeqFlushed()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// The graphs keep a plain pointer to this window. Callers hold it in a variable declared before
// the graph, so that it is destroyed after the graph.
std::unique_ptr<window> RtaGeqScreenWindow()
{
    LcdSingletonRig::Get().ClearScreen(0);
    auto w = std::make_unique<window>(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    w->foreground = 1;
    w->background = 0;
    return w;
}

// The level height recomputed from its formula.
int RtaLevelHeight(float level)
{
    // Height 0 still lights the bottom row, so a band at or under -40 dB shows a bar one row high.
    if (level <= -40.0f) {
        return 0;
    }
    if (level > 0.0f) {
        return kRtaHeight;
    }
    // The cast drops the fraction: -20 dB gives 20 * 36 / 40 = 18, while -39.9 dB gives 0.09 and
    // so 0.
    return static_cast<int>((level + 40.0f) * static_cast<float>(kRtaHeight) / 40.0f);
}

int RtaLitInRow(LcdFrame const& f, int y, int left, int right)
{
    int lit = 0;
    for (int x = left; x <= right; ++x) {
        lit += f.Pixel(x, y) ? 1 : 0;
    }
    return lit;
}

struct RtaHoldCase {
    RtaGraph::eRtaGraphType type;
    bool falls; // types 0, 2, 4 fall 0.5 dB; 1, 3, 5 jump to the level
};

} // namespace

// Oracle: ten steps of 0.05 summed in single precision come to just above
// the hold of 0.5, so the peak holds for nine redraws and moves at the tenth.
TEST(RtaGraphTest, PeakHoldsNineRedrawsThenMoves)
{
    float timer = 0.0f;
    int redraws = 0;
    // The limit must be passed, not just reached. Nine steps stay near 0.45; the tenth counts only
    // because the rounded sum ends slightly above 0.5, so a different step or type could change
    // the count.
    while (!(0.5f < timer)) {
        timer += 0.05f;
        ++redraws;
    }
    ASSERT_EQ(10, redraws);
    const RtaHoldCase cases[] = {{RtaGraph::RTA_BARS_FALLING_PEAK, true},      {RtaGraph::RTA_BARS_HELD_PEAK, false},
                                 {RtaGraph::RTA_CHECKERED_FALLING_PEAK, true}, {RtaGraph::RTA_CHECKERED_HELD_PEAK, false},
                                 {RtaGraph::RTA_SOLID_FALLING_PEAK, true},     {RtaGraph::RTA_SOLID_HELD_PEAK, false}};
    for (RtaHoldCase const& c : cases) {
        auto w = RtaGeqScreenWindow();
        RtaGraph g;
        g.Init(w.get(), kRtaTop, kRtaBottom, kRtaLeft);
        g.Rta_SetGraphType(c.type);
        g.Rta_SetRtaValue(7, 0.0f);
        // This Draw lifts the peak from the floor to 0 dB and is not one of the nine holding
        // redraws counted below.
        g.Draw();
        ASSERT_EQ(0.0f, g.GetBand(7).peak);
        g.Rta_SetRtaValue(7, -40.0f);
        for (int i = 1; i <= 9; ++i) {
            g.Draw();
            ASSERT_EQ(0.0f, g.GetBand(7).peak) << c.type << " redraw " << i;
        }
        g.Draw();
        EXPECT_EQ(c.falls ? -0.5f : -40.0f, g.GetBand(7).peak) << c.type;
        // Once the hold has run out it is not started again by a fall: the next redraw goes
        // straight on from -0.5 to -1.0 dB.
        g.Draw();
        EXPECT_EQ(c.falls ? -1.0f : -40.0f, g.GetBand(7).peak) << c.type;
    }
}

// The bars of types 0 and 1: a solid 3-pixel bar from the bottom to the
// level and a one-row tick at the peak.
TEST(RtaGraphTest, BarHeightFollowsTheLevel)
{
    const float levels[] = {-20.0f, -40.0f, -120.0f, -10.0f, 3.0f, -39.9f};
    for (float level : levels) {
        auto w = RtaGeqScreenWindow();
        RtaGraph g;
        g.Init(w.get(), kRtaTop, kRtaBottom, kRtaLeft);
        g.Rta_SetRtaValue(4, level);
        g.Draw();
        LcdFrame f = RtaGeqFlushed();
        int x = kRtaLeft + 4 * 4;
        int lh = RtaLevelHeight(level);
        // The peak jumps up to the level on the first Draw, so the tick coincides with the bar's
        // top row and needs no row of its own. The loop also crosses scale rows 36, 45 and 54,
        // whose dots must stay out of the bar's three columns.
        for (int y = kRtaTop + 1; y <= kRtaBottom; ++y) {
            bool inBar = y >= kRtaBottom - lh;
            EXPECT_EQ(inBar ? 3 : 0, RtaLitInRow(f, y, x, x + 2)) << level << " y " << y;
        }
    }
    EXPECT_EQ(18, RtaLevelHeight(-20.0f));
}

// The six types at level -20 dB under a peak of 0 dB, each read from the
// frame by its own shape.
TEST(RtaGraphTest, AllSixTypesEndToEnd)
{
    LoopbackClient viewer(LcdSingletonRig::Get().MirrorPort());
    ASSERT_EQ(1024u, viewer.receive(1024).size()); // the last frame at connection
    for (int type = 0; type <= 5; ++type) {
        auto w = RtaGeqScreenWindow();
        // Clearing the screen sends a frame of its own. It has to be taken off the stream in each
        // pass, or the comparison below would receive the blank frame.
        ASSERT_EQ(1024u, viewer.receive(1024).size()); // the cleared screen
        RtaGraph g;
        g.Init(w.get(), kRtaTop, kRtaBottom, kRtaLeft);
        g.Rta_SetGraphType(static_cast<RtaGraph::eRtaGraphType>(type));
        g.Rta_SetRtaValue(10, 0.0f);
        g.Draw();
        // The level drops while the peak is still held, so the second Draw shows both at once: the
        // level at height 18, row 45, and the peak at height 36, row 27.
        g.Rta_SetRtaValue(10, -20.0f);
        g.Draw();
        LcdFrame f = RtaGeqFlushed();
        EXPECT_EQ(f.AsText(), viewer.receive(1024)) << type;
        int x = kRtaLeft + 4 * 10;
        int lh = 18;
        int ph = kRtaHeight;
        std::string what = "type " + std::to_string(type);
        if (type <= 1) {
            EXPECT_EQ(3, RtaLitInRow(f, kRtaBottom - ph, x, x + 2)) << what;  // the tick
            EXPECT_EQ(0, RtaLitInRow(f, kRtaBottom - 25, x, x + 2)) << what; // between
            EXPECT_EQ(3, RtaLitInRow(f, kRtaBottom - lh, x, x + 2)) << what;
            EXPECT_EQ(0, RtaLitInRow(f, kRtaBottom - lh + 1, x - 1, x - 1)) << what;
        } else if (type <= 3) {
            // j counts rows up from the bottom and i columns from one left of the bar. For j 19
            // the even i are lit, for j 20 the odd ones.
            for (int j = lh + 1; j < ph; ++j) { // row lh is the hollow column's top
                for (int i = 0; i <= 4; ++i) {
                    EXPECT_EQ((i + j) % 2 == 1, f.Pixel(x - 1 + i, kRtaBottom - j)) << what << " " << i << "," << j;
                }
            }
            // A hollow column up to the level.
            EXPECT_EQ(5, RtaLitInRow(f, kRtaBottom - lh, x - 1, x + 3)) << what;
            // The two lit pixels are the side walls at x - 1 and x + 3. The column has a closed
            // top but no floor, so the bottom row has two as well.
            EXPECT_EQ(2, RtaLitInRow(f, kRtaBottom - lh + 1, x - 1, x + 3)) << what;
            EXPECT_EQ(2, RtaLitInRow(f, kRtaBottom, x - 1, x + 3)) << what;
        } else {
            // Here the solid block fills heights 19 to 36 and itself closes the column, so the
            // level row shows just the two walls, where the checkered types have five lit pixels.
            EXPECT_EQ(5, RtaLitInRow(f, kRtaBottom - lh - 1, x - 1, x + 3)) << what;
            EXPECT_EQ(5, RtaLitInRow(f, kRtaBottom - ph, x - 1, x + 3)) << what;
            EXPECT_EQ(2, RtaLitInRow(f, kRtaBottom - lh, x - 1, x + 3)) << what;
            EXPECT_EQ(2, RtaLitInRow(f, kRtaBottom, x - 1, x + 3)) << what;
        }
    }
}

TEST(RtaGraphTest, ScaleLinesAtZeroAndMinusTenTwentyThirty)
{
    auto w = RtaGeqScreenWindow();
    RtaGraph g;
    g.Init(w.get(), kRtaTop, kRtaBottom, kRtaLeft);
    g.Draw();
    LcdFrame f = RtaGeqFlushed();
    // Gives rows 27, 36, 45 and 54. No level has been set, so the bars are at the floor and cannot
    // add to the dots counted here.
    const int rows[] = {kRtaBottom - kRtaHeight * 40 / 40, kRtaBottom - kRtaHeight * 30 / 40,
                        kRtaBottom - kRtaHeight * 20 / 40, kRtaBottom - kRtaHeight * 10 / 40};
    for (int y : rows) {
        EXPECT_GT(RtaLitInRow(f, y, 1, 124), 25) << y;
    }
    EXPECT_EQ(0, RtaLitInRow(f, rows[1] + 1, 0, 127));
}

// A band outside 0..30 is ignored (it would write past the bands).
TEST(RtaGraphTest, BandsOutsideTheRangeAreIgnored)
{
    auto w = RtaGeqScreenWindow();
    RtaGraph g;
    g.Init(w.get(), kRtaTop, kRtaBottom, kRtaLeft);
    g.Rta_SetGraphType(RtaGraph::RTA_CHECKERED_HELD_PEAK);
    g.Rta_SetGraphHold(0.25f);
    const int bands[] = {31, -1, 1000};
    for (int b : bands) {
        g.Rta_SetRtaValue(b, 5.0f);
    }
    EXPECT_EQ(RtaGraph::RTA_CHECKERED_HELD_PEAK, g.GetGraphType());
    EXPECT_EQ(0.25f, g.GetHold());
    for (int b = 0; b < RtaGraph::kBands; ++b) {
        EXPECT_EQ(-120.0f, g.GetBand(b).level) << b;
    }
    g.Draw();
    // The plotting method is called directly too, so it needs its own range check. Band 31 would
    // start at column 126, and a level of 5 dB would reach row 30, where the pixels are read.
    g.Rta_ScaleAndPlotMeter(31, 5.0f, 5.0f);
    LcdFrame f = RtaGeqFlushed();
    EXPECT_EQ(0, RtaLitInRow(f, kRtaTop + 3, 125, 127));
}

TEST(RtaGraphTest, TypeAboveFiveIsIgnoredAndNegativeDrawsNoBars)
{
    auto w = RtaGeqScreenWindow();
    RtaGraph g;
    g.Init(w.get(), kRtaTop, kRtaBottom, kRtaLeft);
    g.Rta_SetGraphType(RtaGraph::RTA_SOLID_HELD_PEAK);
    g.Rta_SetGraphType(static_cast<RtaGraph::eRtaGraphType>(6));
    EXPECT_EQ(RtaGraph::RTA_SOLID_HELD_PEAK, g.GetGraphType());
    // The setter's limit works upwards only: 6 is refused and the old type stays, but -1 is
    // stored. Drawing must then find no matching style.
    g.Rta_SetGraphType(static_cast<RtaGraph::eRtaGraphType>(-1));
    EXPECT_EQ(-1, static_cast<int>(g.GetGraphType()));
    g.Rta_SetRtaValue(3, -10.0f);
    g.Draw();
    EXPECT_EQ(-120.0f, g.GetBand(3).peak); // only the timers advance
    LcdFrame f = RtaGeqFlushed();
    // A level of -10 dB has height 27, so any bar would light this row, five above the bottom.
    EXPECT_EQ(0, RtaLitInRow(f, kRtaBottom - 5, 0, 127));
}

// A level that is not finite counts as the floor.
TEST(RtaGraphTest, NonFiniteLevelsCountAsTheFloor)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float v : values) {
        auto w = RtaGeqScreenWindow();
        RtaGraph g;
        g.Init(w.get(), kRtaTop, kRtaBottom, kRtaLeft);
        // A real level goes in first, which shows that a bad value replaces it with the floor and
        // is not merely ignored.
        g.Rta_SetRtaValue(0, -10.0f);
        g.Rta_SetRtaValue(0, v);
        EXPECT_EQ(-120.0f, g.GetBand(0).level) << v;
        g.Rta_SetGraphHold(v);
        g.Draw();
        g.Rta_ScaleAndPlotMeter(1, v, v);
        LcdFrame f = RtaGeqFlushed();
        // Positive infinity is the telling case: treated as an ordinary level above 0 dB it would
        // fill the full height and light this row.
        EXPECT_EQ(0, RtaLitInRow(f, kRtaBottom - 5, 0, 127)) << v;
    }
}

namespace {

// The rows of a GEQ bar recomputed from its formula: [first, last].
std::pair<int, int> GeqBarRows(float gain)
{
    float g = gain;
    // Written as a negated comparison because a NaN compares false with everything and so lands
    // here. The second test catches positive infinity before the next branch could turn it into
    // +12.
    if (!(g > -12.0f) || !std::isfinite(g)) {
        g = -12.0f;
    } else if (g >= 12.0f) {
        g = 12.0f;
    }
    int height = kGeqBottom - kGeqTop;
    // The span height - 2 is 24 rows for 24 dB, one row per dB, with half a dB added before the
    // cut. 6 dB gives 18.5, so 18, and the bar's end is on row 61 - 1 - 18 = 42.
    int y = static_cast<int>((g + 12.0f + 0.5f) / 24.0f * static_cast<float>(height - 2));
    int a = kGeqBottom - 1 - y;
    int b = kGeqBottom - height / 2;
    // A cut ends below the centre row 48, so the ends are swapped to keep the smaller row first.
    // At 0 dB both are 48 and the bar is one row high.
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

struct GeqRowCase {
    float gain;
    int first;
    int last;
};

} // namespace

// Oracle: +12, 0 and -12 dB fall on the grid rows top + 1, top + 13 and
// top + 25; above +12 draws like +12, not finite like -12.
TEST(GeqGraphTest, BarRowsFromTheCentreLine)
{
    const float inf = std::numeric_limits<float>::infinity();
    const GeqRowCase cases[] = {{0.0f, 48, 48},   {12.0f, 36, 48},   {-12.0f, 48, 60},
                                {15.0f, 36, 48},  {-30.0f, 48, 60},  {6.0f, 42, 48},
                                {std::numeric_limits<float>::quiet_NaN(), 48, 60}, {inf, 48, 60}, {-inf, 48, 60}};
    for (GeqRowCase const& c : cases) {
        // The helper is checked against the hand-worked rows as well as the picture, so formula
        // and table cannot drift apart unnoticed.
        std::pair<int, int> rows = GeqBarRows(c.gain);
        EXPECT_EQ(c.first, rows.first) << c.gain;
        EXPECT_EQ(c.last, rows.second) << c.gain;
        auto w = RtaGeqScreenWindow();
        GeqGraph g;
        g.Init(w.get(), kGeqTop, kGeqBottom, kGeqLeft);
        g.Geq_SetGeqValue(9, c.gain);
        g.Draw();
        LcdFrame f = RtaGeqFlushed();
        int x = kGeqLeft + 4 * 9;
        for (int y = kGeqTop + 1; y <= kGeqBottom - 1; ++y) {
            int lit = RtaLitInRow(f, y, x, x + 2);
            if (y >= c.first && y <= c.last) {
                EXPECT_EQ(3, lit) << c.gain << " y " << y;
            } else {
                EXPECT_LE(lit, 1) << c.gain << " y " << y; // a grid dot at most
            }
        }
    }
}

TEST(GeqGraphTest, MarkerLeftOfTheCurrentBand)
{
    struct MarkerCase {
        // Counts from 1, with 0 for no marker, whereas gains are stored from band 0. Current band
        // 5 gives column 19, the middle of the bar of stored band 4 at columns 18 to 20. For 0
        // that same column is read, as its own would be off the screen.
        unsigned current;
        int column;
        bool drawn;
    };
    const MarkerCase cases[] = {{5, kGeqLeft + 4 * 5 - 3, true},
                                {0, kGeqLeft + 4 * 5 - 3, false},
                                {30, kGeqLeft + 4 * 30 - 3, true},
                                {31, kGeqLeft + 4 * 31 - 3, true},
                                {32, kGeqLeft + 4 * 32 - 3, false}};
    for (MarkerCase const& c : cases) {
        auto w = RtaGeqScreenWindow();
        GeqGraph g;
        g.Init(w.get(), kGeqTop, kGeqBottom, kGeqLeft);
        g.Geq_SetCurBand(c.current);
        g.Draw();
        LcdFrame f = RtaGeqFlushed();
        int lit = 0;
        for (int y = kGeqTop + 1; y <= kGeqBottom - 1; ++y) {
            lit += f.Pixel(c.column, y) ? 1 : 0;
        }
        if (c.drawn) {
            // The column has 25 rows inside the box. The two limits leave room for a dotted marker
            // on one side and for grid dots and the centre bar on the other.
            EXPECT_GE(lit, 12) << c.current;
        } else {
            EXPECT_LE(lit, 6) << c.current;
        }
    }
}

// The box's corner pixels are left out.
TEST(GeqGraphTest, BoxWithoutCorners)
{
    auto w = RtaGeqScreenWindow();
    // The box comes out dark on this lit screen, so a pixel that is still lit afterwards is one
    // the graph did not touch.
    w->Fill(); // all lit
    GeqGraph g;
    g.Init(w.get(), kGeqTop, kGeqBottom, kGeqLeft);
    g.Draw();
    LcdFrame f = RtaGeqFlushed();
    const int cornersX[] = {kGeqLeft - 2, kGeqLeft + 124};
    const int cornersY[] = {kGeqTop, kGeqBottom};
    for (int x : cornersX) {
        for (int y : cornersY) {
            EXPECT_TRUE(f.Pixel(x, y)) << x << "," << y;
            EXPECT_FALSE(f.Pixel(x, y == kGeqTop ? y + 1 : y - 1)) << x << "," << y;
        }
    }
    // The top edge starts right beside the corner, and the row above it stays lit, so the graph
    // keeps to its own rows.
    EXPECT_FALSE(f.Pixel(kGeqLeft - 1, kGeqTop));
    EXPECT_TRUE(f.Pixel(kGeqLeft - 1, kGeqTop - 1));
}

// Bands outside 0..30 are ignored: neither stored nor drawn.
TEST(GeqGraphTest, BandsOutsideTheRangeAreIgnored)
{
    auto w = RtaGeqScreenWindow();
    GeqGraph g;
    g.Init(w.get(), kGeqTop, kGeqBottom, kGeqLeft);
    g.Geq_SetCurBand(5);
    g.Geq_SetGeqValue(31, 12.0f);
    g.Geq_SetGeqValue(1000, 12.0f);
    EXPECT_EQ(5u, g.GetCurBand());
    for (unsigned b = 0; b < GeqGraph::kBands; ++b) {
        EXPECT_EQ(0.0f, g.GetGain(b)) << b;
    }
    g.Draw();
    // Drawn, band 31 would start at column 126 and, at +12 dB, cover rows 36 to 48; the check
    // reads row 39.
    g.Geq_ScaleAndPlotBand(31, 12.0f);
    LcdFrame f = RtaGeqFlushed();
    EXPECT_EQ(0, RtaLitInRow(f, kGeqTop + 4, 125, 127));
}
