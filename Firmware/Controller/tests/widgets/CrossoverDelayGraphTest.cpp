/*
 * Checks the crossover and delay graphs by their numbers and by the pixels they leave on the
 * display singleton. Expected positions come from formulas repeated here or from a reference
 * display, and the frame to compare comes from XoverFlushed, which forces out the whole screen.
 * Pixel checks add the graph's screen origin to its local coordinates. The screen keeps its
 * contents from one test to the next, so tests that compare or count a frame clear it first. A
 * mirror client must read one frame per flush to stay in step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/ReferenceDisplay.h"
#include "widgets/DelayGraph.h"
#include "widgets/FrequencyGraph.h"

using ControllerTest::FramesMatch;
using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::ReferenceDisplay;

namespace {

// The crossover editor's graph: the screen rectangle less the 2-pixel border.
const rectangle kXoverRect(0, 10, 127, 63);
// Origin of the graph's local coordinates on the screen: 0 + 2 and 10 + 2.
constexpr int kXoverLeft = 2;
constexpr int kXoverTop = 12;

LcdFrame XoverFlushed()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    // Marking the whole screen as changed gives a full frame at each call, even when the drawing
    // altered little or nothing.
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// FreqToX and GainToY recomputed from their formulas in single precision.
int XoverFreqToX(float f, int right)
{
    // The range 20 to 20000 Hz spans log2(1000), about 9.97 octaves. With right = 123, 632.5 Hz
    // lies about 4.98 octaves up and lands at 61.5, cut to 61. The tests compare for equality, and
    // because of the cut a small change in the float arithmetic can move the result by a pixel.
    float octaves = (std::log10(20000.0f) - std::log10(20.0f)) / std::log10(2.0f);
    return static_cast<int>(static_cast<float>(right) / octaves * ((std::log10(f) - std::log10(20.0f)) / std::log10(2.0f)));
}

int XoverGainToY(float g, int bottom, float minimum, float maximum)
{
    // The top row is the maximum gain. With bottom = 49 and a range of -30 to 0, a gain of -15
    // gives 49 / 30 * 15 = 24.5, cut to 24.
    return static_cast<int>(static_cast<float>(bottom) / (maximum - minimum) * (maximum - g));
}

// The field high is the cut-off at the band's left edge and low the one at its right edge, so high
// is normally the smaller number. The types stay plain integers until XoverSetBand casts them.
struct XoverBand {
    float high;
    float low;
    float gain;
    int highType;
    int lowType;
};

void XoverSetBand(FrequencyGraph& g, int n, XoverBand const& b)
{
    g.SetHighFrequency(b.high, n);
    g.SetLowFrequency(b.low, n);
    g.SetGain(b.gain, n);
    g.SetHighCutoffSlopeType(static_cast<FrequencyGraph::CutoffSlopeType>(b.highType), n);
    g.SetLowCutoffSlopeType(static_cast<FrequencyGraph::CutoffSlopeType>(b.lowType), n);
}

} // namespace

TEST(FrequencyGraphTest, CutoffRates)
{
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1};
    // Types 9 to 12 repeat the rates 12, 24, 36 and 48. The values 0, 13 and -1 give 6, as type 1
    // does. A rate must not be 0, because the knee positions divide by it.
    const float rates[] = {6, 6, 12, 18, 24, 30, 36, 42, 48, 12, 24, 36, 48, 6, 6};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(rates[i], FrequencyGraph::CutoffRate(static_cast<FrequencyGraph::CutoffSlopeType>(types[i])))
            << types[i];
    }
}

TEST(FrequencyGraphTest, AxisAndKnees)
{
    FrequencyGraph g;
    g.Init(kXoverRect, -30.0f, 0.0f, 1);
    int right = g.LocalRect().right;
    int bottom = g.LocalRect().bottom;
    EXPECT_EQ(0, g.FreqToX(20.0f));
    EXPECT_NEAR(right / 2.0, g.FreqToX(632.5f), 1.0);
    const float freqs[] = {20.0f, 50.0f, 100.0f, 632.5f, 1000.0f, 8000.0f, 20000.0f};
    for (float f : freqs) {
        EXPECT_EQ(XoverFreqToX(f, right), g.FreqToX(f)) << f;
    }
    const float gains[] = {0.0f, -3.0f, -15.0f, -30.0f};
    for (float gain : gains) {
        EXPECT_EQ(XoverGainToY(gain, bottom, -30.0f, 0.0f), g.GainToY(gain)) << gain;
    }
    EXPECT_EQ(0, g.GainToY(0.0f));
    EXPECT_EQ(bottom, g.GainToY(-30.0f));
    // A knee lies 3 dB / rate octaves from its cut-off. At 24 dB per octave that is 0.125 octave,
    // so 100 Hz moves to 100 * 2^0.125 = 109.05 Hz; at 6 dB it is half an octave, or 141.42 Hz.
    EXPECT_NEAR(109.05f, FrequencyGraph::OctavesAbove(100.0f, 3.0f / 24.0f), 0.01f);
    EXPECT_NEAR(141.42f, FrequencyGraph::OctavesAbove(100.0f, 3.0f / 6.0f), 0.01f);
    EXPECT_NEAR(50.0f, FrequencyGraph::OctavesBelow(100.0f, 1.0f), 0.001f);
    EXPECT_NEAR(3.0f, FrequencyGraph::OctavesInRange(100.0f, 800.0f), 1e-5f);
}

TEST(FrequencyGraphTest, GainsAreLimitedToTheRange)
{
    FrequencyGraph g;
    g.Init(kXoverRect, -30.0f, 0.0f, 1);
    const float asked[] = {5.0f, -40.0f, -12.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    // Infinity ends at the maximum, but NaN compares with nothing and is expected at the minimum.
    // Neither may be stored, since a gain is later cast to an integer pixel row.
    const float kept[] = {0.0f, -30.0f, -12.0f, -30.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        g.SetGain(asked[i], 0);
        EXPECT_EQ(kept[i], g.GetBands()[0].gain) << asked[i];
        // SetValue with selector 3 must apply the same limits as SetGain.
        g.SetValue(boost::any(asked[i]), 3, 0);
        EXPECT_EQ(kept[i], g.GetBands()[0].gain) << asked[i];
    }
    EXPECT_EQ(20.0f, FrequencyGraph::LimitFrequency(5.0f));
    EXPECT_EQ(20000.0f, FrequencyGraph::LimitFrequency(30000.0f));
}

TEST(FrequencyGraphTest, SetValueRoutesEachWhat)
{
    FrequencyGraph g;
    g.Init(kXoverRect, -30.0f, 0.0f, 2);
    // The arguments are value, selector and band. Frequencies and gain travel as float; slope
    // types, polarity and selection as int.
    g.SetValue(boost::any(150.0f), 1, 1);
    g.SetValue(boost::any(4), 2, 1);
    g.SetValue(boost::any(-6.0f), 3, 1);
    g.SetValue(boost::any(900.0f), 4, 1);
    g.SetValue(boost::any(8), 5, 1);
    g.SetValue(boost::any(1), 6, 1);
    // Selector 7 takes the selected band from the value, not from the band argument: value 1 with
    // band 0 selects band 1.
    g.SetValue(boost::any(1), 7, 0);
    // Selector 8 has no field, so 77 must turn up in none of those checked below.
    g.SetValue(boost::any(77.0f), 8, 1);
    FrequencyGraph::BandInfo const& b = g.GetBands()[1];
    EXPECT_EQ(150.0f, b.highFrequency);
    EXPECT_EQ(4, static_cast<int>(b.highCutoffSlopeType));
    EXPECT_EQ(-6.0f, b.gain);
    EXPECT_EQ(900.0f, b.lowFrequency);
    EXPECT_EQ(8, static_cast<int>(b.lowCutoffSlopeType));
    EXPECT_EQ(1, static_cast<int>(b.polarity));
    EXPECT_EQ(1, g.GetSelectedBand());
    EXPECT_EQ(0.0f, g.GetBands()[0].highFrequency);
}

// The band index comes from the caller: the first index past the end (and
// a negative one) is ignored by every setter.
TEST(FrequencyGraphTest, BandsOutsideTheGraphAreIgnored)
{
    FrequencyGraph g;
    g.Init(kXoverRect, -30.0f, 0.0f, 3);
    const int bands[] = {3, -1};
    for (int n : bands) {
        g.SetHighFrequency(100.0f, n);
        g.SetLowFrequency(1000.0f, n);
        g.SetGain(-3.0f, n);
        g.SetHighCutoffSlopeType(static_cast<FrequencyGraph::CutoffSlopeType>(4), n);
        g.SetLowCutoffSlopeType(static_cast<FrequencyGraph::CutoffSlopeType>(4), n);
        g.SetPolarity(static_cast<FrequencyGraph::Polarity>(1), n);
        g.SetValue(boost::any(100.0f), 1, n);
    }
    // The count is asserted first: index 3 must not have made the graph grow to a fourth band.
    ASSERT_EQ(3u, g.GetBands().size());
    for (FrequencyGraph::BandInfo const& b : g.GetBands()) {
        EXPECT_EQ(0.0f, b.highFrequency);
        EXPECT_EQ(0.0f, b.lowFrequency);
        EXPECT_EQ(0.0f, b.gain);
        EXPECT_EQ(0, static_cast<int>(b.polarity));
    }
}

struct XoverSetCase {
    char const* name;
    std::vector<XoverBand> bands;
    int selected;
};

// The crossover sets of 1, 2 and 3 ways, end to end on the display singleton
// and its mirror: each band's flat top, its edges and the bold selection.
TEST(FrequencyGraphTest, CrossoverSetsEndToEnd)
{
    // The outer cut-offs of 10 and 30000 Hz lie beyond the axis, which makes those sides flat up
    // to the border. Neighbouring bands share their cut-off.
    const std::vector<XoverSetCase> cases = {
        {"1-way", {{10.0f, 30000.0f, -6.0f, 4, 4}}, 0},
        {"2-way", {{10.0f, 1200.0f, -9.0f, 4, 4}, {1200.0f, 30000.0f, -3.0f, 4, 4}}, 1},
        {"3-way", {{10.0f, 200.0f, -12.0f, 8, 8}, {200.0f, 2500.0f, -6.0f, 4, 2}, {2500.0f, 30000.0f, -3.0f, 1, 4}}, 0},
    };
    LoopbackClient viewer(LcdSingletonRig::Get().MirrorPort());
    // The viewer gets the current frame on connecting. It has to be read here, or each later
    // comparison would be one frame behind.
    ASSERT_EQ(1024u, viewer.receive(1024).size());
    for (XoverSetCase const& c : cases) {
        SCOPED_TRACE(c.name);
        FrequencyGraph g;
        g.Init(kXoverRect, -30.0f, 0.0f, static_cast<int>(c.bands.size()));
        for (std::size_t n = 0; n < c.bands.size(); ++n) {
            XoverSetBand(g, static_cast<int>(n), c.bands[n]);
        }
        g.SetSelectedBand(c.selected);
        g.Draw();
        LcdFrame f = XoverFlushed();
        EXPECT_EQ(f.AsText(), viewer.receive(1024));
        int right = g.LocalRect().right;
        int bottom = g.LocalRect().bottom;
        for (std::size_t n = 0; n < c.bands.size(); ++n) {
            XoverBand const& b = c.bands[n];
            float rH = FrequencyGraph::CutoffRate(static_cast<FrequencyGraph::CutoffSlopeType>(b.highType));
            float rL = FrequencyGraph::CutoffRate(static_cast<FrequencyGraph::CutoffSlopeType>(b.lowType));
            // The cut-off is limited before the knee is worked out, and the knee is limited again.
            // A high of 1200 Hz at 24 dB gives about 1309 Hz; 10 Hz first becomes 20 Hz and then
            // about 21.8 Hz.
            float kH = FrequencyGraph::LimitFrequency(
                FrequencyGraph::OctavesAbove(FrequencyGraph::LimitFrequency(b.high), 3.0f / rH));
            float kL = FrequencyGraph::LimitFrequency(
                FrequencyGraph::OctavesBelow(FrequencyGraph::LimitFrequency(b.low), 3.0f / rL));
            int xH = XoverFreqToX(kH, right);
            int xL = XoverFreqToX(kL, right);
            // The midpoint probed below lies on the flat top just as long as the knees have not
            // crossed.
            ASSERT_LE(xH, xL);
            int y = XoverGainToY(b.gain, bottom, -30.0f, 0.0f);
            int xm = (xH + xL) / 2;
            EXPECT_TRUE(f.Pixel(kXoverLeft + xm, kXoverTop + y)) << n;
            // Bold means a second lit row under the flat top, so that pixel must be dark for the
            // other bands.
            EXPECT_EQ(static_cast<int>(n) == c.selected, f.Pixel(kXoverLeft + xm, kXoverTop + y + 1)) << n;
            if (b.high < 20.0f) {
                EXPECT_TRUE(f.Pixel(kXoverLeft, kXoverTop + y)) << n; // flat from the left edge
            } else {
                // Foot of the left slope, where it has fallen from the band's gain to the graph's
                // -30 dB. For 1200 Hz, -3 dB and 24 dB per octave that is 27 / 24 = 1.125 octaves
                // below the knee, which comes to 600 Hz on the bottom row.
                int xHf = XoverFreqToX(FrequencyGraph::OctavesBelow(kH, (b.gain + 30.0f) / rH), right);
                EXPECT_TRUE(f.Pixel(kXoverLeft + xHf, kXoverTop + bottom)) << n;
            }
            if (b.low > 20000.0f) {
                EXPECT_TRUE(f.Pixel(kXoverLeft + right, kXoverTop + y)) << n; // flat to the right edge
            }
        }
    }
}

// Knees that cross: no flat top, the slopes meet at the weighted mean of
// the cut-offs, 3 dB down. A band left all zero is not drawn, and a
// selection past the last band draws no bold band.
TEST(FrequencyGraphTest, NarrowFreshAndUnselectedBands)
{
    LcdSingletonRig::Get().ClearScreen(1);
    FrequencyGraph g;
    g.Init(kXoverRect, -30.0f, 0.0f, 2);
    // At 24 dB per octave the knees would be at about 1091 and 917 Hz, the left one beyond the
    // right one.
    XoverSetBand(g, 0, {1000.0f, 1000.0f, -6.0f, 4, 4});
    g.SetSelectedBand(2);
    g.Draw();
    LcdFrame f = XoverFlushed();
    int right = g.LocalRect().right;
    int bottom = g.LocalRect().bottom;
    int xP = XoverFreqToX(1000.0f, right);
    int yP = XoverGainToY(-6.0f - 3.0f, bottom, -30.0f, 0.0f);
    EXPECT_TRUE(f.Pixel(kXoverLeft + xP, kXoverTop + yP));
    // Five pixels are about 0.4 octave at right = 123, where a 24 dB slope is already almost 10 dB
    // lower. A lit pixel here would mean a flat top.
    EXPECT_FALSE(f.Pixel(kXoverLeft + xP - 5, kXoverTop + yP));
    EXPECT_FALSE(f.Pixel(kXoverLeft + xP + 5, kXoverTop + yP));
    int lit = 0;
    for (int y = kXoverTop; y <= kXoverTop + bottom; ++y) {
        for (int x = kXoverLeft; x <= kXoverLeft + right; ++x) {
            lit += f.Pixel(x, y) ? 1 : 0;
        }
    }
    // Only the two slopes of band 0: band 1 (all zero) adds nothing.
    FrequencyGraph only;
    only.Init(kXoverRect, -30.0f, 0.0f, 1);
    XoverSetBand(only, 0, {1000.0f, 1000.0f, -6.0f, 4, 4});
    // Index 1 is past the end of this one-band graph, so it has no bold band either and can match
    // the first frame.
    only.SetSelectedBand(1);
    only.Draw();
    LcdFrame single = XoverFlushed();
    EXPECT_TRUE(FramesMatch(single, f));
    // Two empty graphs would match as well, so some pixels must be lit.
    EXPECT_GT(lit, 10);
}

namespace {

const rectangle kDelayRect(0, 20, 127, 53);

} // namespace

// Oracle: a reference composition of the labels, the speakers at x 28 +
// (right - 36) x delay / 100 and the line at x 32.
TEST(DelayGraphTest, SpeakersAlongTheTravel)
{
    LcdSingletonRig::Get().ClearScreen(0);
    DelayGraph g;
    // The middle band is switched off here. It still gets a delay below, and the reference shows
    // that neither its label nor its speaker is drawn.
    g.Init(kDelayRect, true, false, true);
    int right = g.LocalRect().right;
    EXPECT_EQ(28, g.SpeakerX(0.0f));
    // With right = 127 the travel is 91 pixels: 0 gives 28, 50 gives 73.5 and 100 gives 119, which
    // is right - 8.
    EXPECT_EQ(right - 8, g.SpeakerX(100.0f));
    g.SetDelay(0.0f, DelayGraph::BAND_HIGH);
    g.SetDelay(100.0f, DelayGraph::BAND_LOW);
    g.SetDelay(50.0f, DelayGraph::BAND_MID);
    g.SelectBand(DelayGraph::BAND_LOW);
    g.Draw();
    LcdFrame f = XoverFlushed();

    ReferenceDisplay ref;
    ref.Fill(0, rectangle(0, 0, 127, 63), window_types::DRAW_NORMAL);
    window w(ref, kDelayRect);
    w.foreground = 1;
    // The graph is dark on a lit ground: fill with 1 first, then swap the two colours for text and
    // bitmaps.
    w.Fill();
    w.foreground = 0;
    w.background = 1;
    w.SetFont(Font3x5Font);
    w.PutString(2, 2, "HIGH");
    w.DrawMonoBmp(28, 2, BitMapsFont, BMP_SPEAKER_OUTLINED);
    w.PutString(2, 22, "LOW");
    // LOW is the selected band and has the filled speaker; HIGH keeps the outlined one.
    w.DrawMonoBmp(right - 8, 22, BitMapsFont, BMP_SPEAKER_FILLED);
    // Drawn last, over whatever already lies at x 32, and ending one row above the bottom.
    w.VertLineDraw(32, 0, g.LocalRect().bottom - 1);
    EXPECT_TRUE(FramesMatch(ref.Frame(), f));
}

TEST(DelayGraphTest, OtherBandsAreIgnored)
{
    DelayGraph g;
    g.Init(kDelayRect, true, true, true);
    g.SetDelay(40.0f, DelayGraph::BAND_MID);
    g.SelectBand(DelayGraph::BAND_MID);
    const int others[] = {0, 4, -1};
    for (int b : others) {
        g.SetDelay(90.0f, static_cast<DelayGraph::Band>(b));
        // Value 0 is replaced by 4 for the selection, because choosing BAND_NONE is valid, as
        // tested below, and would take the selection away from BAND_MID.
        g.SelectBand(static_cast<DelayGraph::Band>(b == 0 ? 4 : b));
    }
    EXPECT_EQ(0.0f, g.GetDelay(DelayGraph::BAND_NONE));
    EXPECT_EQ(0.0f, g.GetDelay(DelayGraph::BAND_HIGH));
    EXPECT_EQ(40.0f, g.GetDelay(DelayGraph::BAND_MID));
    EXPECT_EQ(0.0f, g.GetDelay(DelayGraph::BAND_LOW));
    EXPECT_EQ(DelayGraph::BAND_MID, g.GetSelectedBand());
    g.SelectBand(DelayGraph::BAND_NONE);
    EXPECT_EQ(DelayGraph::BAND_NONE, g.GetSelectedBand());
    // NaN is stored as 0 and does not leave the earlier 40 in place.
    g.SetDelay(std::numeric_limits<float>::quiet_NaN(), DelayGraph::BAND_MID);
    EXPECT_EQ(0.0f, g.GetDelay(DelayGraph::BAND_MID));
    // There is no check after this: the draw just has to get through with a speaker position far
    // beyond the range of an int.
    g.SetDelay(1e30f, DelayGraph::BAND_MID);
    g.Draw(); // far off the travel: clipped, no overflow
}
