/*
 * Checks the meters and their scales by drawing them on the shared LCD rig and reading the flushed
 * frame back. A test sets up a widget with Init and, for level meters, reference points, then sets
 * a value, calls Draw and takes the picture with MeterFrame. Bars are checked as column spans,
 * labels and marks through LcdTextReader, and whole layouts against a second picture composed on a
 * ReferenceDisplay. The rig is a singleton, so the drawing tests clear its screen first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"
#include "widgets/GainScaleDotDecorator.h"
#include "widgets/GainScaleNumericDecorator.h"
#include "widgets/LevelMeterWidget.h"
#include "widgets/OverUnderThresholdMeter.h"
#include "widgets/TransferCurveMeter.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using ControllerTest::ReferenceDisplay;

namespace {

// Marks the whole screen as changed before the flush, so that the frame does not depend on which
// areas the last Draw touched. Call it after Draw; a frame taken earlier does not follow later
// drawing.
LcdFrame MeterFrame()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// The dark (bar) columns of one row between left and right, as "first-last"
// or "none".
std::string DarkSpan(LcdFrame const& f, int y, int left, int right)
{
    // -1 stands for no dark column yet. Only the outermost two are kept, so the span says nothing
    // about gaps between them. Dark columns 44 to 46 with left 10 give "34-36".
    int first = -1, last = -1;
    for (int x = left; x <= right; ++x) {
        if (!f.Pixel(x, y)) {
            if (first < 0) {
                first = x;
            }
            last = x;
        }
    }
    return first < 0 ? "none" : std::to_string(first - left) + "-" + std::to_string(last - left);
}

// The offsets are negative because they count leftwards from an origin at the right edge: -30 lies
// 36 pixels left of 0.
void GainReductionScale(LevelMeterWidget& m)
{
    m.AddReferencePoint(-30, -36);
    m.AddReferencePoint(-12, -20);
    m.AddReferencePoint(-5, -10);
    m.AddReferencePoint(0, 0);
}

void LeftOriginScale(LevelMeterWidget& m)
{
    const float values[] = {-60, -40, -24, -12, -6, 0};
    const int offsets[] = {0, 22, 40, 58, 76, 94};
    for (int i = 0; i < 6; ++i) {
        m.AddReferencePoint(values[i], offsets[i]);
    }
}

} // namespace

// Oracle: the worked numbers, to the pixel.
TEST(LevelMeterTest, GainReductionMeterFillsFromTheRight)
{
    LcdSingletonRig::Get().ClearScreen(0);
    GainReductionMeter m;
    m.Init(rectangle(10, 20, 46, 23), LevelMeterWidget::ORIENTATION_HORIZONTAL);
    GainReductionScale(m);
    // Relative to the meter's left edge: 46 - 10 = 36, its last column.
    EXPECT_EQ(36, m.GetOriginPixel());
    std::vector<LevelMeterWidget::ReferencePoint> const& p = m.GetReferencePoints();
    ASSERT_EQ(4u, p.size());
    EXPECT_EQ(16, p[0].span);
    EXPECT_EQ(10, p[1].span);
    // The span to the last point is one more than the offsets differ, 10 + 1, and over the 5 units
    // from -5 to 0 it gives the slope 11 / 5 = 2.2. The spans before it are plain differences,
    // such as 36 - 20 = 16.
    EXPECT_EQ(11, p[2].span);
    EXPECT_FLOAT_EQ(2.2f, p[2].slope);
    EXPECT_EQ(0, p[3].span);

    // Values beyond the scale are limited to its ends, so -50 draws like -30, and 5 like 0. The
    // value -1 lies 2 pixels left of the origin, and the bar runs from 36 - 2 = 34 to 36, both
    // included.
    const struct {
        float value;
        char const* bar;
    } cases[] = {{0, "none"}, {-30, "0-36"}, {-1, "34-36"}, {-50, "0-36"}, {5, "none"}};
    for (auto const& c : cases) {
        m.SetValue(c.value);
        m.Draw();
        EXPECT_EQ(c.bar, DarkSpan(MeterFrame(), 21, 10, 46)) << c.value;
    }
    EXPECT_EQ(-2, m.DecibelsToPixels(-1));
}

TEST(LevelMeterTest, LeftOriginAndProgressMetersFillFromTheLeft)
{
    LcdSingletonRig::Get().ClearScreen(0);
    LevelMeter m;
    m.Init(rectangle(0, 30, 99, 33), LevelMeterWidget::ORIENTATION_HORIZONTAL);
    LeftOriginScale(m);
    // Between -60 and -40 the scale has 22 / 20 = 1.1 pixels per unit, so -50 ends at 10 * 1.1 =
    // 11. The end column is included, which makes 12 dark columns, yet a length of 0 draws
    // nothing.
    const struct {
        float value;
        char const* bar;
    } cases[] = {{-50, "0-11"}, {-60, "none"}, {-80, "none"}, {0, "0-94"}};
    for (auto const& c : cases) {
        m.SetValue(c.value);
        m.Draw();
        EXPECT_EQ(c.bar, DarkSpan(MeterFrame(), 31, 0, 99)) << c.value;
    }
    EXPECT_EQ(11, m.DecibelsToPixels(-50));

    ProgressMeter progress;
    progress.Init(rectangle(0, 40, 49, 43), 10, LevelMeterWidget::ORIENTATION_HORIZONTAL);
    // The setter limits the stored value, not just the drawing: 12 is kept as 10. Half the maximum
    // fills 25 of the 50 columns.
    const struct {
        float value;
        char const* bar;
        float stored;
    } steps[] = {{5, "0-24", 5}, {10, "0-49", 10}, {12, "0-49", 10}, {0, "none", 0}};
    for (auto const& s : steps) {
        progress.SetValue(s.value);
        EXPECT_EQ(s.stored, progress.GetValue());
        progress.Draw();
        EXPECT_EQ(s.bar, DarkSpan(MeterFrame(), 41, 0, 49)) << s.value;
    }
}

TEST(LevelMeterTest, MeterWithoutPointsOrSidewaysDrawsNoBar)
{
    LcdSingletonRig::Get().ClearScreen(0);
    LevelMeter empty;
    empty.Init(rectangle(0, 0, 39, 3), LevelMeterWidget::ORIENTATION_HORIZONTAL);
    empty.SetValue(-10.0f);
    // Without points there is no range to limit to, so the value set is not taken and GetValue
    // reports -999.
    EXPECT_EQ(-999.0f, empty.GetValue());
    empty.Draw();
    EXPECT_EQ("none", DarkSpan(MeterFrame(), 1, 0, 39));

    LevelMeter sideways;
    // 2 is an orientation that gets no bar. The value 0 is the top of this scale and fills a
    // horizontal meter, so the missing bar cannot come from the value.
    sideways.Init(rectangle(0, 10, 99, 13), static_cast<LevelMeterWidget::Orientation>(2));
    LeftOriginScale(sideways);
    sideways.SetValue(0.0f);
    sideways.Draw();
    EXPECT_EQ("none", DarkSpan(MeterFrame(), 11, 0, 99));

    OverUnderLevelMeter middle;
    middle.Init(rectangle(0, 20, 40, 23), LevelMeterWidget::ORIENTATION_HORIZONTAL);
    // Points on both sides of 0 put the origin at column 20. The bar grows from there towards the
    // sign of the value, and column 20 belongs to it either way.
    middle.AddReferencePoint(-10, -20);
    middle.AddReferencePoint(10, 20);
    middle.SetValue(-5.0f);
    middle.Draw();
    EXPECT_EQ("10-20", DarkSpan(MeterFrame(), 21, 0, 40));
    middle.SetValue(5.0f);
    middle.Draw();
    EXPECT_EQ("20-30", DarkSpan(MeterFrame(), 21, 0, 40));
}

TEST(LevelMeterTest, ScaleDecorationsTakeTheirSpace)
{
    LevelMeter m;
    GainScaleDotDecorator dots;
    dots.Init(&m, rectangle(0, 0, 99, 19), GainScaleDotDecorator::POSITION_BOTTOM);
    // The rectangle holds the space taken at each side, not a place on the screen: here one row at
    // the bottom.
    EXPECT_EQ(rectangle(0, 0, 0, 1), dots.SpaceUsage());
    GainScaleDotDecorator dotsOver;
    dotsOver.Init(&m, rectangle(0, 0, 99, 19), static_cast<GainScaleDotDecorator::Position>(1));
    EXPECT_EQ(rectangle(0, 0, 0, 0), dotsOver.SpaceUsage());

    window caller(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    GainScaleNumericDecorator numbers;
    numbers.Init(&m, rectangle(0, 0, 99, 19), &Font3x5Font, &caller, GainScaleNumericDecorator::POSITION_BOTTOM,
                 false);
    EXPECT_EQ(7u, numbers.GetLabelHeight());
    EXPECT_EQ(rectangle(0, 0, 0, 7), numbers.SpaceUsage());
    GainScaleNumericDecorator numbersOver;
    numbersOver.Init(&m, rectangle(0, 0, 99, 19), &Font3x5Font, &caller,
                     static_cast<GainScaleNumericDecorator::Position>(0), false);
    EXPECT_EQ(rectangle(0, 0, 0, 0), numbersOver.SpaceUsage());
}

TEST(LevelMeterTest, NumericLabelsDropTheSignUnlessAsked)
{
    // The sign survives even where the digits come out as zero, so -0.4 reads "-0" when signed and
    // "0" otherwise.
    const struct {
        float value;
        bool isSigned;
        char const* text;
    } cases[] = {{-30, false, "30"}, {-30, true, "-30"}, {-0.4f, true, "-0"}, {-0.4f, false, "0"}};
    for (auto const& c : cases) {
        LcdSingletonRig::Get().ClearScreen(0);
        LevelMeter m;
        window caller(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
        auto* numbers = new GainScaleNumericDecorator;
        numbers->Init(&m, rectangle(0, 50, 99, 56), &Font3x5Font, &caller, GainScaleNumericDecorator::POSITION_BOTTOM,
                      c.isSigned);
        m.AddDecorator(numbers);
        m.Init(rectangle(0, 40, 99, 43), LevelMeterWidget::ORIENTATION_HORIZONTAL);
        m.AddReferencePoint(c.value, 50);
        m.Draw();
        LcdFrame f = MeterFrame();
        // Colour 0 on a lit ground: normal text, ending one pixel right of
        // the single (last) point at x 50.
        std::optional<LcdTextReader::Run> run = LcdTextReader(f).Find(c.text, Font3x5Font);
        ASSERT_TRUE(run.has_value()) << c.text;
        EXPECT_EQ(50, run->y);
        EXPECT_EQ(51, run->right) << c.text; // the text box, spacing column included
        EXPECT_FALSE(run->AnyInverted());
    }
}

TEST(LevelMeterTest, ThresholdMarksStandPlainWithoutAState)
{
    // Neither state may highlight a mark. The marks stand at x 1, 8 and 15 inside the grown
    // window, so at 21, 28 and 35 on the screen, with the "o" one row higher than the others.
    for (int state : {0, 4}) {
        LcdSingletonRig::Get().ClearScreen(0);
        OverUnderThresholdMeter m;
        m.Init(rectangle(21, 11, 40, 19)); // the window grows to (20, 10, 41, 19)
        m.SetValue(boost::any(state), 0, 0);
        m.Draw();
        LcdTextReader reader(MeterFrame());
        // A run may go on into the next marks, so just its first character is compared. An empty
        // text gives an empty substr, which fails the comparison without throwing.
        EXPECT_EQ("-", reader.ReadAt(21, 11, Font5x8Font, LcdTextReader::Normal).text.substr(0, 1)) << state;
        EXPECT_EQ("o", reader.ReadAt(28, 10, Font5x8Font, LcdTextReader::Normal).text.substr(0, 1)) << state;
        EXPECT_EQ("+", reader.ReadAt(35, 11, Font5x8Font, LcdTextReader::Normal).text.substr(0, 1)) << state;
    }
    OverUnderThresholdMeter m;
    // The any must hold the expected type exactly; a float is not converted.
    EXPECT_THROW(m.SetValue(boost::any(2.0f), 0, 0), boost::bad_any_cast);
}

// Oracle: a reference composition; the box runs from y 1 to the text height.
TEST(LevelMeterTest, ThresholdMarkOfStateTwoIsInvertedInItsBox)
{
    LcdSingletonRig::Get().ClearScreen(0);
    OverUnderThresholdMeter m;
    m.Init(rectangle(21, 11, 40, 19));
    m.SetValue(OverUnderThresholdMeter::STATE_AT);
    m.Draw();

    ReferenceDisplay d;
    window e(d, rectangle(20, 10, 41, 19));
    e.foreground = 1;
    e.Fill();
    e.foreground = 0;
    e.SetFont(Font5x8Font);
    e.PutString(1, 1, "-");
    // foreground is still 0, so this is a dark box. It has to come before the "o", which it would
    // otherwise cover.
    e.Fill(rectangle(7, 1, 13, 8)); // the measured width includes the spacing column
    e.foreground = 1;
    e.PutString(8, 0, "o");
    e.foreground = 0;
    e.PutString(15, 1, "+");
    EXPECT_TRUE(ControllerTest::FramesMatch(d.Frame(), MeterFrame(), rectangle(20, 10, 41, 19)));
}

TEST(LevelMeterTest, TransferCurveRisesWithSlopeOneThenTheGivenSlope)
{
    LcdSingletonRig::Get().ClearScreen(0);
    TransferCurveMeter m;
    m.Init(rectangle(0, 0, 63, 63), -30, 0); // plot 0 .. 59 square
    m.SetValue(-10.0f, TransferCurveMeter::PARAM_THRESHOLD);
    m.SetValue(0.25f, TransferCurveMeter::PARAM_SLOPE);
    m.Draw();
    LcdFrame f = MeterFrame();
    // s = 59 / 30; threshold point (5 + 39, 59 - 39) in the plot, which
    // starts at (2, 2) on the screen.
    EXPECT_TRUE(f.Pixel(2 + 44, 2 + 20));
    // The first line has slope 1: 10 pixels left, 10 pixels lower.
    EXPECT_TRUE(f.Pixel(2 + 34, 2 + 30));
    // The second line ends at the right edge a quarter as high: 15 columns,
    // 3 rows up (trunc(20 - 15 * 0.25)).
    EXPECT_TRUE(f.Pixel(2 + 59, 2 + 16));
    // Had slope 1 gone on past the threshold, the line would end here, at row 20 - 15 = 5. The
    // dark pixel shows that the slope changed.
    EXPECT_FALSE(f.Pixel(2 + 59, 2 + 5));
    // The rounded border in colour 0: two dark rows, lit corners; the plot
    // dark with lit lines.
    EXPECT_TRUE(f.Pixel(0, 0));
    EXPECT_FALSE(f.Pixel(1, 0) || f.Pixel(0, 1) || f.Pixel(1, 1));
    EXPECT_FALSE(f.Pixel(2 + 10, 2 + 5));

    // A slope this small is stored as 0. The meter must be drawn and the frame taken again,
    // because f still holds the earlier curve.
    m.SetValue(0.005f, TransferCurveMeter::PARAM_SLOPE);
    EXPECT_EQ(0.0f, m.GetSlope());
    m.Draw();
    f = MeterFrame();
    for (int x = 44; x <= 59; ++x) {
        EXPECT_TRUE(f.Pixel(2 + x, 2 + 20)) << x; // flat
    }
    m.SetValue(-40.0f, TransferCurveMeter::PARAM_THRESHOLD);
    EXPECT_EQ(-30.0f, m.GetThreshold());
    m.SetValue(boost::any(-20.0f), TransferCurveMeter::PARAM_THRESHOLD, 0);
    EXPECT_EQ(-20.0f, m.GetThreshold());
    EXPECT_THROW(m.SetValue(boost::any(-20), 9, 0), boost::bad_any_cast);
}

// Oracle: a reference composition of a meter with both scales below it.
TEST(LevelMeterTest, MeterWithBothScalesMatchesItsReferenceComposition)
{
    LcdSingletonRig::Get().ClearScreen(0);
    LevelMeter m;
    window caller(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    rectangle r(10, 10, 109, 25);
    auto* numbers = new GainScaleNumericDecorator;
    // The order settles the layout. The numbers take the lowest 7 rows, 19 to 25, and
    // ReduceRectangle moves the bottom of r to 18; the dots then take row 18 and leave 17 as the
    // meter's last row. Set up the other way round, the dots would lie below the numbers.
    numbers->Init(&m, r, &Font3x5Font, &caller, GainScaleNumericDecorator::POSITION_BOTTOM, false);
    numbers->ReduceRectangle(r);
    auto* dots = new GainScaleDotDecorator;
    dots->Init(&m, r, GainScaleDotDecorator::POSITION_BOTTOM);
    dots->ReduceRectangle(r);
    EXPECT_EQ(rectangle(10, 10, 109, 17), r);
    m.Init(r, LevelMeterWidget::ORIENTATION_HORIZONTAL);
    m.AddDecorator(numbers);
    m.AddDecorator(dots);
    LeftOriginScale(m);
    m.SetValue(-50.0f);
    m.Draw();
    LcdFrame actual = MeterFrame();

    ReferenceDisplay d;
    window e(d, rectangle(0, 0, 127, 63));
    e.foreground = 1;
    e.Fill(rectangle(10, 10, 109, 25)); // meter and scales cleared to 1
    e.foreground = 0;
    e.Fill(rectangle(10, 10, 10 + 11, 17)); // the bar, x 0 .. 11
    const int pixels[] = {0, 22, 40, 58, 76, 94};
    const char* labels[] = {"60", "40", "24", "12", "6", "0"};
    e.SetFont(Font3x5Font);
    for (int i = 0; i < 6; ++i) {
        e.Fill(rectangle(10 + pixels[i], 18, 10 + pixels[i], 18)); // the dot
        unsigned w = 0, h = 0;
        e.MeasureString(w, h, labels[i]);
        // The first label starts at its dot, the middle ones are centred on theirs, and the last
        // ends one column right of its dot. With a measured width of 8, a middle label moves (8 -
        // 1) / 2 = 3 columns left; the 1 leaves out the spacing column.
        int x = 10 + pixels[i];
        if (i == 5) {
            x += 2 - static_cast<int>(w);
        } else if (i > 0) {
            x -= (static_cast<int>(w) - 1) / 2;
        }
        e.PutString(static_cast<unsigned>(x), 19, labels[i]);
    }
    // The whole screen is compared, so a stray pixel outside the meter fails too.
    EXPECT_TRUE(ControllerTest::FramesMatch(d.Frame(), actual, rectangle(0, 0, 127, 63)));
}
