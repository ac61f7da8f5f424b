#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "lcd/LcdDisplay.h"
#include "tests/support/LcdSingletonRig.h"
#include "widgets/PeqGraph.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;

namespace {

// The PEQ screens' geometry: top 20, bottom 50, left 2, so hh 15 and mid 35.
constexpr unsigned char kPeqTop = 20;
constexpr unsigned char kPeqBottom = 50;
constexpr unsigned char kPeqLeft = 2;
constexpr int kPeqMid = 35;

struct PeqRig {
    PeqRig()
    {
        LcdSingletonRig::Get().ClearScreen(0);
        w = std::make_unique<window>(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
        graph.Init(w.get(), kPeqTop, kPeqBottom, kPeqLeft);
    }
    LcdFrame DrawAndFlush()
    {
        graph.Draw();
        LcdDisplay& lcd = LcdSingletonRig::Get().Display();
        lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
        lcd.FlushIfNeeded();
        return LcdSingletonRig::Get().LastFrame();
    }
    std::unique_ptr<window> w;
    PeqGraph graph;
};

// The screen column of table column c.
int PeqX(int c) { return kPeqLeft - 1 + c; }

int PeqLitInColumn(LcdFrame const& f, int x, int top, int bottom)
{
    int lit = 0;
    for (int y = top; y <= bottom; ++y) {
        lit += f.Pixel(x, y) ? 1 : 0;
    }
    return lit;
}

// The summed response recomputed from the section formulas, for one peaking
// band (log10 of |H(jw)|).
double PeqPeakingLog10(double gain, double frequency, double q, double f)
{
    double a = std::pow(10.0, gain / 20.0);
    double w0 = 2.0 * 3.141592653589793 * frequency / 48000.0;
    double w = 2.0 * 3.141592653589793 * f / 48000.0;
    double b1 = a >= 1.0 ? a / q : 1.0 / q;
    double a1 = a >= 1.0 ? 1.0 / q : 1.0 / (a * q);
    double nr = w0 * w0 - w * w, ni = w0 * b1 * w, di = w0 * a1 * w;
    return std::log10(std::sqrt(nr * nr + ni * ni) / std::sqrt(nr * nr + di * di));
}

} // namespace

TEST(PeqGraphTest, HelpersMatchTheWorkedNumbers)
{
    EXPECT_NEAR(1.41421356, PeqGraph::kToQ(1.0), 1e-6);
    EXPECT_NEAR(1.0, PeqGraph::qToOctaveBandwidth(1.4142), 1e-3);
    EXPECT_DOUBLE_EQ(0.0, PeqGraph::qToOctaveBandwidth(200.0));
    EXPECT_DOUBLE_EQ(1000.0, PeqGraph::slopeToQ(6.0, 0.0));
    EXPECT_DOUBLE_EQ(128.0, PeqGraph::slopeToQ(20.0, 0.0));
    EXPECT_DOUBLE_EQ(12.041, PeqGraph::maxSlope(0.0));
    EXPECT_NEAR(36.24, PeqGraph::maxSlope(12.0), 0.01);
    double edgeLow = PeqGraph::qToHz(1.4142, 1000.0, true);
    double edgeHigh = PeqGraph::qToHz(1.4142, 1000.0, false);
    EXPECT_NEAR(1000.0 / std::sqrt(2.0), edgeLow, 0.5);
    EXPECT_NEAR(1000.0 * std::sqrt(2.0), edgeHigh, 0.5);
}

// A Q from the model that is not positive or not a number has no bandwidth:
// the search for one would never end.
TEST(PeqGraphTest, QWithoutBandwidthGivesZeroOctaves)
{
    const double qs[] = {0.0, -1.0, -1e-9, std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (double q : qs) {
        EXPECT_DOUBLE_EQ(0.0, PeqGraph::qToOctaveBandwidth(q)) << q;
    }
}

TEST(PeqGraphTest, SelectionIsLimitedToTheLastBand)
{
    PeqGraph g;
    g.Init(nullptr, kPeqTop, kPeqBottom, kPeqLeft);
    const unsigned asked[] = {0, 1, 8, 9, 1000};
    const unsigned kept[] = {0, 1, 8, 8, 8};
    for (int i = 0; i < 5; ++i) {
        g.Peq_SetCurBand(asked[i]);
        EXPECT_EQ(kept[i], g.selectedBand) << asked[i];
    }
}

TEST(PeqGraphTest, InitClearsEveryField)
{
    PeqGraph g;
    g.bands[3] = PeqGraph::Band{7.0, 9.0, 6.0, 500.0, 300.0, 900.0, 2};
    g.selectedBand = 4;
    g.Init(nullptr, kPeqTop, kPeqBottom, kPeqLeft);
    PeqGraph::Band const& b = g.bands[3];
    EXPECT_EQ(1.0, b.Q);
    EXPECT_EQ(0.0, b.slope);
    EXPECT_EQ(0.0, b.gain);
    EXPECT_EQ(20000.0, b.frequency);
    EXPECT_EQ(0.0, b.lowerEdge);
    EXPECT_EQ(0.0, b.upperEdge);
    EXPECT_EQ(0, b.type);
    EXPECT_EQ(0u, g.selectedBand);
}

TEST(PeqGraphTest, GainInDecibelsAtTheCentreOfOnePeakingBand)
{
    PeqGraph g;
    g.Init(nullptr, kPeqTop, kPeqBottom, kPeqLeft);
    g.bands[0].gain = 6.0;
    g.bands[0].frequency = 1000.0;
    for (int i = 0; i < PeqGraph::kBands; ++i) {
        g.computeCoefficients(i);
    }
    EXPECT_NEAR(6.0, g.computeGainDB(1000.0), 1e-9);
    EXPECT_NEAR(std::log10(std::pow(10.0, 6.0 / 20.0)), g.lastBandValues[0], 1e-6);
}

TEST(PeqGraphTest, FlatBandsDrawTheGridAndTheMidLineOnly)
{
    PeqRig rig;
    LcdFrame f = rig.DrawAndFlush();
    for (int c = 0; c < PeqGraph::kColumns; ++c) {
        EXPECT_EQ(0.0f, rig.graph.columns[static_cast<unsigned>(c)][PeqGraph::kBands]) << c;
    }
    // Grid rows 21, 28, 42 and 49 are dotted; the 0 dB row 35 is solid.
    const int dotted[] = {21, 28, 42, 49};
    for (int y : dotted) {
        int lit = 0;
        for (int x = 1; x <= 123; ++x) {
            lit += f.Pixel(x, y) ? 1 : 0;
        }
        EXPECT_GT(lit, 20) << y;
        EXPECT_LT(lit, 62) << y;
    }
    for (int x = 1; x <= 125; ++x) {
        EXPECT_TRUE(f.Pixel(x, kPeqMid)) << x;
    }
    EXPECT_EQ(0, PeqLitInColumn(f, PeqX(70), 29, 34));
}

struct PeqPeakCase {
    double gain;
    int curveRow;
};

// Oracle: column 70 is 987.6 Hz; a +12 dB band of Q 1 at 1 kHz gives
// t = 0.5999 there, the curve at mid - 8; -12 dB mirrors it at mid + 8.
TEST(PeqGraphTest, PeakingBandCurveAtColumnSeventy)
{
    const PeqPeakCase cases[] = {{12.0, kPeqMid - 8}, {-12.0, kPeqMid + 8}};
    for (PeqPeakCase const& pc : cases) {
        PeqRig rig;
        rig.graph.bands[0].gain = pc.gain;
        rig.graph.bands[0].frequency = 1000.0;
        LcdFrame f = rig.DrawAndFlush();
        float exponent = 70.0f / 124.0f * 3.0f;
        float f70 = 20.0f * std::pow(10.0f, exponent);
        EXPECT_NEAR(987.6, f70, 0.05);
        float expected = static_cast<float>(PeqPeakingLog10(pc.gain, 1000.0, 1.0, f70));
        EXPECT_NEAR(expected, rig.graph.columns[70][PeqGraph::kBands], 1e-5);
        EXPECT_NEAR(pc.gain > 0 ? 0.5999 : -0.5999, rig.graph.columns[70][PeqGraph::kBands], 1e-4);
        EXPECT_TRUE(f.Pixel(PeqX(70), pc.curveRow)) << pc.gain;
        // Not selected: no shading between the mid line and the curve.
        int between = pc.gain > 0 ? kPeqMid - 4 : kPeqMid + 4;
        EXPECT_FALSE(f.Pixel(PeqX(70), between)) << pc.gain;
    }
}

TEST(PeqGraphTest, SelectedBandIsShadedFromTheMidLine)
{
    PeqRig rig;
    rig.graph.bands[1].gain = 12.0;
    rig.graph.bands[1].frequency = 1000.0;
    rig.graph.Peq_SetCurBand(2);
    LcdFrame f = rig.DrawAndFlush();
    for (int y = kPeqMid - 8; y <= kPeqMid; ++y) {
        EXPECT_TRUE(f.Pixel(PeqX(70), y)) << y;
    }
    // Far from the band its value truncates to the mid row: no stroke.
    EXPECT_EQ(0, PeqLitInColumn(f, PeqX(2), 29, 34));
}

TEST(PeqGraphTest, SegmentsOnTheLimitsAreLeftOut)
{
    PeqRig rig;
    rig.graph.bands[0].gain = 25.0;
    rig.graph.bands[0].frequency = 1000.0;
    LcdFrame f = rig.DrawAndFlush();
    EXPECT_EQ(1.0f, rig.graph.columns[70][PeqGraph::kBands]);
    EXPECT_EQ(0, PeqLitInColumn(f, PeqX(70), kPeqTop, kPeqMid - 1));
}

// A band type outside 0..2 has no section: it leaves the sum alone (factor
// 1) and, selected, shades nothing, instead of a 0 / 0 sum.
TEST(PeqGraphTest, UnknownBandTypeAddsNothing)
{
    const int types[] = {3, -1, 99};
    for (int type : types) {
        PeqRig rig;
        rig.graph.bands[4].type = type;
        rig.graph.bands[4].gain = 12.0;
        rig.graph.bands[4].frequency = 1000.0;
        rig.graph.Peq_SetCurBand(5);
        LcdFrame f = rig.DrawAndFlush();
        for (int c = 0; c < PeqGraph::kColumns; ++c) {
            ASSERT_EQ(0.0f, rig.graph.columns[static_cast<unsigned>(c)][PeqGraph::kBands]) << type << " " << c;
            ASSERT_EQ(0.0f, rig.graph.columns[static_cast<unsigned>(c)][4]) << type << " " << c;
        }
        for (int x = 1; x <= 125; ++x) {
            ASSERT_TRUE(f.Pixel(x, kPeqMid)) << type << " " << x;
        }
    }
}

// A sum that is not a number counts as the floor (-20 dB), where no segment
// is drawn.
TEST(PeqGraphTest, NotANumberSumCountsAsTheFloor)
{
    PeqRig rig;
    rig.graph.bands[0].gain = std::numeric_limits<double>::quiet_NaN();
    rig.graph.bands[0].frequency = 1000.0;
    rig.DrawAndFlush();
    for (int c = 0; c < PeqGraph::kColumns; ++c) {
        ASSERT_EQ(-1.0f, rig.graph.columns[static_cast<unsigned>(c)][PeqGraph::kBands]) << c;
    }
}

// The sweep of awkward model values: every draw ends, and every summed value
// stays within +-1 (run under the sanitizers).
TEST(PeqGraphTest, NonFiniteAndOutOfRangeSweep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {nan, inf, -inf, 0.0, -1.0, 1e300, -1e300, 1e-300};
    PeqRig rig;
    for (double v : values) {
        for (int type = -1; type <= 3; ++type) {
            for (int field = 0; field < 4; ++field) {
                rig.graph.Init(rig.w.get(), kPeqTop, kPeqBottom, kPeqLeft);
                PeqGraph::Band& b = rig.graph.bands[2];
                b.type = type;
                b.gain = field == 0 ? v : 6.0;
                b.Q = field == 1 ? v : 1.0;
                b.frequency = field == 2 ? v : 1000.0;
                b.slope = field == 3 ? v : 6.0;
                rig.graph.Peq_SetCurBand(3);
                rig.graph.Draw();
                for (int c = 0; c < PeqGraph::kColumns; ++c) {
                    float t = rig.graph.columns[static_cast<unsigned>(c)][PeqGraph::kBands];
                    ASSERT_TRUE(t >= -1.0f && t <= 1.0f) << v << " " << type << " " << field;
                }
            }
        }
    }
}
