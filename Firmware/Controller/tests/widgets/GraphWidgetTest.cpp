/*
 * Checks the base widget and its decorations, the colour and value helpers, the horizontal slider
 * and the vertical scroll bar. Probe subclasses count the calls that pass between a widget and its
 * decorations. Widget and border drawing goes to the shared LCD singleton and is read back after a
 * flush, while slider and scroll bar draw through a window on a private display. Expected pictures
 * are given as counts of lit pixels or as a second picture composed by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"
#include "widgets/GraphWidget.h"
#include "widgets/HorizontalSlider.h"
#include "widgets/VerticalScrollBar.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::ReferenceDisplay;

namespace {

// The smallest concrete widget: it counts its own Clear calls.
class ProbeWidget : public GraphWidget {
public:
    void SetValue(boost::any const&, int, int) override {}
    // Counts and then passes on to the base class, which does the clearing and reaches the
    // attached decorations.
    void Clear() override
    {
        ++clears;
        GraphWidget::Clear();
    }
    int clears = 0;
};

// A decoration that records what the widget asks of it.
class ProbeDecorator : public GraphDecorator {
public:
    void Draw() override { ++draws; }
    void Clear() override
    {
        ++clears;
        GraphDecorator::Clear();
    }
    // Takes a different amount from each side, so a mix-up of two sides would show in SpaceUsage.
    void ReduceRectangle(rectangle& r) override
    {
        r.left += 1;
        r.top += 2;
        r.right -= 3;
        r.bottom -= 4;
    }
    int draws = 0;
    int clears = 0;
};

// Invalidates the full screen first, so the frame is complete even where the last Draw didn't
// reach.
LcdFrame FlushedFrame()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// Both edges are included: (0, 0, 9, 9) covers 100 pixels.
int LitIn(LcdFrame const& f, int left, int top, int right, int bottom)
{
    int lit = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            lit += f.Pixel(x, y) ? 1 : 0;
        }
    }
    return lit;
}

} // namespace

TEST(GraphWidgetTest, TitleDrawClearsFirstAndDecorationsFollowTheFlag)
{
    LcdSingletonRig::Get().ClearScreen(1);
    ProbeWidget plain;
    plain.Init(rectangle(0, 0, 39, 9), 1, "", window::JUSTIFY_LEFT, &Font3x5Font);
    auto* deco = new ProbeDecorator;
    deco->Init(rectangle(40, 0, 49, 9), 1);
    plain.AddDecorator(deco);
    plain.Draw();
    EXPECT_EQ(0, plain.clears); // no title: nothing of its own
    EXPECT_EQ(1, deco->draws);
    // With the flag off Draw skips the decoration, and its count stays at 1.
    plain.EnableDecorators(false);
    plain.Draw();
    EXPECT_EQ(1, deco->draws);
    plain.Clear();
    EXPECT_EQ(1, deco->clears); // clearing still clears the decorations

    ProbeWidget titled;
    // The screen was filled with 1 at the start, so the dark ground behind the title can only come
    // from the widget's own clearing before it writes.
    titled.Init(rectangle(0, 20, 59, 29), 1, "GAIN", window::JUSTIFY_LEFT, &Font3x5Font);
    titled.Draw();
    EXPECT_EQ(1, titled.clears);
    LcdFrame frame = FlushedFrame();
    ControllerTest::LcdTextReader reader(frame);
    // Colour 1 on its opposite 0: lit ink on a dark ground.
    EXPECT_EQ("[GAIN]", reader.ReadAt(0, 20, Font3x5Font).Marked());
    EXPECT_EQ(rectangle(0, 20, 59, 29), titled.GetDisplayRect());
}

TEST(GraphWidgetTest, SpaceUsageAndBorderCorners)
{
    BorderDecorator border;
    border.Init(rectangle(0, 0, 9, 9), 2, 1, BorderDecorator::CORNER_ROUNDED);
    // The result holds a width for each side, not coordinates: a border 2 thick uses 2 on all
    // four.
    EXPECT_EQ(rectangle(2, 2, 2, 2), border.SpaceUsage());
    ProbeDecorator probe;
    // The probe overrides only ReduceRectangle, so SpaceUsage has to work the sides out from it.
    // Right and bottom, which shrink by 3 and 4, come back as positive widths.
    EXPECT_EQ(rectangle(1, 2, 3, 4), probe.SpaceUsage());

    LcdSingletonRig::Get().ClearScreen(0);
    BorderDecorator none;
    none.Init(rectangle(10, 10, 19, 15), 0, 0, BorderDecorator::CORNER_ROUNDED);
    none.Draw(); // no lines, but the four corners in the opposite colour
    LcdFrame frame = FlushedFrame();
    // Counting the whole screen shows that nothing but the corners was drawn.
    EXPECT_EQ(4, LitIn(frame, 0, 0, 127, 63));
    EXPECT_TRUE(frame.Pixel(10, 10) && frame.Pixel(19, 10) && frame.Pixel(10, 15) && frame.Pixel(19, 15));

    LcdSingletonRig::Get().ClearScreen(0);
    BorderDecorator square;
    square.Init(rectangle(20, 20, 29, 29), 2, 1, BorderDecorator::CORNER_SQUARE);
    square.Draw();
    frame = FlushedFrame();
    // A border 2 thick in a 10 x 10 square leaves a 6 x 6 hole, so 100 - 36 = 64 pixels are lit.
    EXPECT_EQ(100 - 36, LitIn(frame, 20, 20, 29, 29));
    border.Draw(); // rounded: the corners go dark
    frame = FlushedFrame();
    EXPECT_EQ(100 - 36 - 4, LitIn(frame, 0, 0, 9, 9));
    EXPECT_FALSE(frame.Pixel(0, 0));
    // Rounding takes just the corner pixel; its neighbour stays lit.
    EXPECT_TRUE(frame.Pixel(1, 0));
}

// The stored type must match exactly, as boost::any_cast converts nothing: 2.5 is a double and 7u
// is unsigned, so both throw, as does an empty any. Callers have to store a float as 2.5f.
TEST(GraphWidgetTest, ValueAccessorsTakeOnlyTheirOwnType)
{
    EXPECT_EQ(2.5f, GraphWidget::GetValueAsFloat(boost::any(2.5f)));
    EXPECT_EQ(7, GraphWidget::GetValueAsInt(boost::any(7)));
    EXPECT_EQ('x', GraphWidget::GetValueAsChar(boost::any('x')));
    EXPECT_TRUE(GraphWidget::GetValueAsBool(boost::any(true)));
    EXPECT_THROW(GraphWidget::GetValueAsFloat(boost::any(7)), boost::bad_any_cast);
    EXPECT_THROW(GraphWidget::GetValueAsFloat(boost::any(2.5)), boost::bad_any_cast);
    EXPECT_THROW(GraphWidget::GetValueAsInt(boost::any(7u)), boost::bad_any_cast);
    EXPECT_THROW(GraphWidget::GetValueAsBool(boost::any()), boost::bad_any_cast);
    EXPECT_THROW(GraphWidget::GetValueAsChar(boost::any(1)), boost::bad_any_cast);
}

// A widget turns any nonzero colour into 0, while a decoration turns only 1 into 0 and gives 1 for
// the rest. They agree on 0 and 1 and part at 5, so one can't replace the other.
TEST(GraphWidgetTest, TheTwoOppositeColourRules)
{
    EXPECT_EQ(1u, GraphWidget::Opposite(0));
    EXPECT_EQ(0u, GraphWidget::Opposite(1));
    EXPECT_EQ(0u, GraphWidget::Opposite(5));
    EXPECT_EQ(1u, GraphDecorator::Opposite(0));
    EXPECT_EQ(0u, GraphDecorator::Opposite(1));
    EXPECT_EQ(1u, GraphDecorator::Opposite(5));
}

TEST(HorizontalSliderTest, FillsItsShareOfTheInnerRectangle)
{
    // The fill is the value's share of 20 columns, rounded: 2.4 of 10 gives 4.8, so 5. Values
    // outside the range stop at 0 or 20, and a range that is empty or reversed fills nothing.
    const struct {
        float minimum, maximum, value;
        int filled;
    } cases[] = {{0, 10, 5, 10},   {0, 10, 0, 0},    {0, 10, 10, 20},  {0, 10, 15, 20}, {0, 10, -3, 0},
                 {0, 10, 2.4f, 5}, {5, 5, 5, 0},     {10, 0, 5, 0},    {-10, 10, 0, 10}};
    for (auto const& c : cases) {
        ReferenceDisplay d;
        window w(d, rectangle(0, 0, 127, 63));
        HorizontalSlider slider;
        slider.Init(&w, rectangle(4, 4, 27, 9), c.minimum, c.maximum, c.value); // inner 6 .. 25: 20 wide
        slider.Draw();
        LcdFrame f = d.Frame();
        // The inner rectangle is two rows high, y 6 and 7, so the lit count is twice the filled
        // columns.
        EXPECT_EQ(c.filled * 2, LitIn(f, 6, 6, 25, 7)) << c.minimum << " " << c.maximum << " " << c.value;
        // Subtracting the inner area cancels the fill and leaves the one-pixel frame: two rows of
        // 24 and two sides of 4, 56 pixels.
        EXPECT_EQ(24 * 2 + 4 * 2, LitIn(f, 4, 4, 27, 9) - LitIn(f, 5, 5, 26, 8)) << "the frame";
        EXPECT_EQ(0, LitIn(f, 5, 5, 26, 5)) << "the gap inside the frame";
    }
}

TEST(VerticalScrollBarTest, GeometryFollowsTheItemsAndThePage)
{
    // For 10 items, 3 on a page and line height 8 there are 10 - 3 + 1 = 8 positions, and the
    // height is 3 x (8 + 1) - 2 = 25. Two ends of 5 leave a track of 15, so the thumb is 15 x 3/10
    // = 4.5 and can travel 10.5. Index 3 of 7 gives 4.5, cut to 4. Pages longer than the list give
    // one position, and a thumb is at least 1 long.
    const struct {
        unsigned total, perPage, lineHeight, index;
        unsigned positions, height;
        float thumb;
        unsigned offset;
    } cases[] = {
        {10, 3, 8, 0, 8, 25, 4.5f, 0},  {10, 3, 8, 7, 8, 25, 4.5f, 10}, {10, 3, 8, 99, 8, 25, 4.5f, 10},
        {10, 3, 8, 3, 8, 25, 4.5f, 4},  {2, 5, 7, 1, 1, 38, 28.0f, 0},  {10, 1, 7, 9, 10, 6, 1.0f, 0},
        {10, 2, 2, 5, 9, 4, 1.0f, 0},   {10, 0, 7, 3, 11, 0, 1.0f, 0},
    };
    for (auto const& c : cases) {
        VerticalScrollBar bar;
        bar.Init(nullptr, c.total, c.perPage, 8, static_cast<unsigned char>(c.lineHeight), 0);
        // An index past the last position is held there: 99 gives the same offset as 7.
        bar.SetPageIndex(c.index);
        EXPECT_EQ(c.positions, bar.Positions()) << c.total << "/" << c.perPage;
        EXPECT_EQ(c.height, bar.Height()) << c.total << "/" << c.perPage;
        EXPECT_FLOAT_EQ(c.thumb, bar.ThumbLength()) << c.total << "/" << c.perPage;
        EXPECT_EQ(c.offset, bar.ThumbOffset()) << c.total << "/" << c.perPage << " at " << c.index;
        bar.Draw(); // without a window: nothing
    }
}

// Oracle: a reference composition of the bar.
TEST(VerticalScrollBarTest, DrawsTrackThumbAndArrows)
{
    ReferenceDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    // The window is lit first, so the dark track shows against it. Foreground 1 is also the value
    // that must be back after Draw.
    w.foreground = 1;
    w.Fill();
    VerticalScrollBar bar;
    bar.Init(&w, 10, 3, 8, 8, 0);
    bar.SetPageIndex(7);
    bar.Draw();

    ReferenceDisplay e;
    window x(e, rectangle(0, 0, 127, 63));
    x.foreground = 1;
    x.Fill();
    x.foreground = 0;
    // The track has to be cleared before thumb and arrows are drawn, or it would wipe them out. It
    // covers y 8 to 33, and the thumb sits one pixel in from either side.
    x.Fill(rectangle(0, 8, 6, 33));
    x.foreground = 1;
    x.background = 0;
    x.Fill(rectangle(1, 23, 5, 26)); // y = 10 + 8 + 5, to trunc(23 + 4.5 - 1)
    x.DrawMonoBmp(0, 8, BitMapsFont, BMP_ARROW_UP);
    x.DrawMonoBmp(0, 28, BitMapsFont, BMP_ARROW_DOWN);
    EXPECT_TRUE(ControllerTest::FramesMatch(e.Frame(), d.Frame()));
    EXPECT_EQ(1ul, w.foreground); // colours put back
    EXPECT_EQ(0ul, w.background);
}
