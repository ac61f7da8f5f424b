/*
 * Feeds extreme and non-finite numbers to the widgets' setters, ranges and drawing, and checks
 * what is stored and drawn. The first test takes each value of kSweep through a fresh set of
 * widgets and compares the getters with SweepExpected, which states the limiting rule
 * independently of the widgets. The second turns to bad scales and ranges, and the last to the
 * float-to-int conversion itself. Several calls have no expectation on their result: they are
 * there to run under the sanitizers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/ReferenceDisplay.h"
#include "widgets/GainScaleDotDecorator.h"
#include "widgets/GainScaleNumericDecorator.h"
#include "widgets/HorizontalSlider.h"
#include "widgets/LevelMeterWidget.h"
#include "widgets/TransferCurveMeter.h"
#include "widgets/TruncatedToInt.h"
#include "widgets/VerticalScrollBar.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::ReferenceDisplay;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The values every setter and Draw are swept with.
const float kSweep[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, -30.0f, 0.0f, -12.5f};

// What a limited setter stores: non-finite values count as the lowest value,
// the rest are limited to the range.
float SweepExpected(float v, float low, float high)
{
    // isfinite has to come first: comparisons with NaN are false, so NaN would otherwise pass both
    // limits and be returned. Positive infinity also gives the low end, unlike a large finite
    // value. For the range -30 to 0, infinity gives -30, 1e30 gives 0 and -12.5 stays.
    if (!std::isfinite(v) || v < low) {
        return low;
    }
    return v > high ? high : v;
}

LcdFrame SweepFrame()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

// Both edges count, so the rectangle (0, 20, 49, 23) holds 50 * 4 = 200 pixels.
int SweepLit(LcdFrame const& f, rectangle const& r)
{
    int lit = 0;
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            lit += f.Pixel(x, y) ? 1 : 0;
        }
    }
    return lit;
}

} // namespace

// Run under the sanitizers: no value reaches undefined behaviour, and each
// lands where the rules put it.
TEST(NumberSweepTest, EverySetterAndDrawTakesTheSweep)
{
    LcdSingletonRig::Get().ClearScreen(0);
    for (float v : kSweep) {
        SCOPED_TRACE(std::to_string(v));

        LevelMeter meter;
        meter.Init(rectangle(0, 0, 99, 3), LevelMeterWidget::ORIENTATION_HORIZONTAL);
        meter.AddReferencePoint(-30, 0);
        meter.AddReferencePoint(0, 99);
        meter.AddReferencePoint(v, 120); // only a finite value above 0 joins
        // The third point raises the upper limit when it is accepted. Of the swept values just
        // 1e30 does so; 0 is refused as it equals the last point, and the negative ones lie below
        // it.
        float top = std::isfinite(v) && v > 0 ? v : 0.0f;
        EXPECT_EQ(std::isfinite(v) && v > 0 ? 3u : 2u, meter.GetReferencePoints().size());
        meter.SetValue(v);
        EXPECT_EQ(SweepExpected(v, -30, top), meter.GetValue());
        EXPECT_EQ(SweepExpected(v, -30, top), meter.LimitValue(v));
        meter.SetValue(boost::any(v), 0, 0);
        meter.Draw();
        // Gets the raw value, not the limited one, so the conversion has to keep within the
        // offsets 0 to 120 by itself.
        int length = meter.DecibelsToPixels(v);
        EXPECT_GE(length, 0);
        EXPECT_LE(length, 120);

        GainReductionMeter reduction;
        reduction.Init(rectangle(0, 10, 36, 13), LevelMeterWidget::ORIENTATION_HORIZONTAL);
        reduction.AddReferencePoint(-30, -36);
        reduction.AddReferencePoint(0, 0);
        reduction.SetValue(v);
        reduction.Draw();
        EXPECT_EQ(SweepExpected(v, -30, 0), reduction.GetValue());

        ProgressMeter progress;
        progress.Init(rectangle(0, 20, 49, 23), 10, LevelMeterWidget::ORIENTATION_HORIZONTAL);
        progress.SetValue(v);
        EXPECT_EQ(SweepExpected(v, 0, 10), progress.GetValue());
        progress.Draw();

        TransferCurveMeter curve;
        curve.Init(rectangle(60, 0, 99, 39), -30, 0);
        curve.SetValue(v, TransferCurveMeter::PARAM_THRESHOLD);
        EXPECT_EQ(SweepExpected(v, -30, 0), curve.GetThreshold());
        curve.SetValue(v, TransferCurveMeter::PARAM_SLOPE);
        // The slope has a lower threshold but no upper limit: 1e30 is stored as it is. The gain
        // takes any finite value, negative ones included.
        EXPECT_EQ(std::isfinite(v) && v > 0.01f ? v : 0.0f, curve.GetSlope());
        curve.SetValue(v, TransferCurveMeter::PARAM_GAIN);
        EXPECT_EQ(std::isfinite(v) ? v : 0.0f, curve.GetGain());
        curve.Draw();
        EXPECT_EQ(SweepExpected(v, -30, 0) == curve.LimitValue(v), true);
        (void)curve.PlotValue(v, curve.GetPlotYScale());

        ReferenceDisplay d;
        window w(d, rectangle(0, 0, 127, 63));
        HorizontalSlider slider;
        // The starting value passes through the same limits as the setter, so it is checked before
        // SetValue is called.
        slider.Init(&w, rectangle(0, 0, 23, 5), 0, 10, v);
        EXPECT_EQ(SweepExpected(v, 0, 10), slider.GetValue());
        slider.SetValue(v);
        EXPECT_EQ(SweepExpected(v, 0, 10), slider.GetValue());
        slider.Draw();

        // The range itself swept: an empty or non-finite range fills nothing.
        HorizontalSlider odd;
        odd.Init(&w, rectangle(0, 10, 23, 15), v, -30, -30);
        // Darkens the slider's area, so that the lit pixels counted below come from odd.Draw.
        w.foreground = 0;
        w.Fill(rectangle(0, 10, 23, 15));
        w.foreground = ~0ul;
        odd.Draw();
        int filled = SweepLit(d.Frame(), rectangle(2, 12, 21, 13));
        // Here v is the minimum and -30 both maximum and value. Just -1e30 makes a real range, and
        // with the value at its maximum the bar is full: 20 columns by 2 rows, 40 pixels. For v =
        // -30 the range is empty.
        bool realRange = std::isfinite(v) && v < -30;
        EXPECT_EQ(realRange ? 40 : 0, filled);

        VerticalScrollBar bar;
        // Converting a float that does not fit an unsigned is undefined, so the test limits the
        // count itself: 1e30 becomes 1000000, -12.5 becomes 12, and non-finite values become 0.
        unsigned count = std::isfinite(v) ? static_cast<unsigned>(std::fabs(v) > 1e6f ? 1e6f : std::fabs(v)) : 0;
        bar.Init(&w, count, 3, 8, 8, 0);
        // Page indices that start at 0 end at count - 1, so this one is past the end, and the
        // thumb offset must still stay within 25.
        bar.SetPageIndex(count);
        EXPECT_LE(bar.ThumbOffset(), 25u);
        bar.Draw();

        TruncatedToInt(static_cast<double>(v));
    }
    // Flushes what the sweep has drawn; the frame itself is not examined.
    SweepFrame();
}

TEST(NumberSweepTest, UnorderedPointsAreRefusedAndOddRangesDrawSafely)
{
    LcdSingletonRig::Get().ClearScreen(0);
    LevelMeter meter;
    meter.Init(rectangle(0, 0, 99, 3), LevelMeterWidget::ORIENTATION_HORIZONTAL);
    meter.AddReferencePoint(-10, 0);
    meter.AddReferencePoint(-10, 50); // not above: refused (no division by zero)
    meter.AddReferencePoint(-20, 60); // below: refused
    meter.AddReferencePoint(kNaN, 70);
    EXPECT_EQ(1u, meter.GetReferencePoints().size());
    meter.AddReferencePoint(0, 10);
    meter.AddReferencePoint(10, 5); // pixels going back: a huge unsigned slope
    ASSERT_EQ(3u, meter.GetReferencePoints().size());
    // Lies between 0 and 10, the stretch where the pixels go back from 10 to 5.
    meter.SetValue(5.0f);
    meter.Draw(); // the huge product is limited before it becomes an int
    EXPECT_GE(meter.DecibelsToPixels(5.0f), 0);

    for (int maximum : {0, -5}) {
        ProgressMeter progress;
        progress.Init(rectangle(0, 20, 49, 23), maximum, LevelMeterWidget::ORIENTATION_HORIZONTAL);
        // A maximum that is not above 0 cannot join as a second point, so one point is left and
        // there is no stretch to fill. The meter still lights its whole area, 200 pixels.
        EXPECT_EQ(1u, progress.GetReferencePoints().size()) << maximum;
        progress.SetValue(3.0f);
        progress.Draw();
        EXPECT_EQ(50 * 4, SweepLit(SweepFrame(), rectangle(0, 20, 49, 23))) << "no bar for maximum " << maximum;
    }

    // An empty range, a reversed one, and ranges with a non-finite end: none gives a usable scale,
    // so no curve may appear.
    const struct {
        float minimum, maximum;
    } ranges[] = {{0, 0}, {0, -30}, {-kInf, 0}, {kNaN, 0}, {-30, kInf}};
    for (auto const& range : ranges) {
        LcdSingletonRig::Get().ClearScreen(0);
        TransferCurveMeter curve;
        curve.Init(rectangle(0, 0, 39, 39), range.minimum, range.maximum);
        curve.SetValue(-10.0f, TransferCurveMeter::PARAM_THRESHOLD);
        curve.Draw();
        // Only the border: the plot stays dark.
        EXPECT_EQ(0, SweepLit(SweepFrame(), rectangle(2, 2, 37, 37))) << range.minimum << " " << range.maximum;
    }

    window caller(LcdSingletonRig::Get().Display(), rectangle(0, 0, 127, 63));
    LevelMeter labelled;
    auto* numbers = new GainScaleNumericDecorator;
    numbers->Init(&labelled, rectangle(0, 40, 99, 46), &Font3x5Font, &caller,
                  GainScaleNumericDecorator::POSITION_BOTTOM, true);
    labelled.AddDecorator(numbers);
    labelled.Init(rectangle(0, 30, 99, 33), LevelMeterWidget::ORIENTATION_HORIZONTAL);
    labelled.AddReferencePoint(-1e30f, 0);
    // The ends are extreme but finite and in rising order, so both points are accepted, and their
    // difference of 2e30 still fits a float.
    labelled.AddReferencePoint(1e30f, 99);
    labelled.Draw(); // long labels print and clip
}

TEST(NumberSweepTest, TruncationIsLimitedToTheIntRange)
{
    EXPECT_EQ(0, TruncatedToInt(std::nan("")));
    EXPECT_EQ(2147483647, TruncatedToInt(1e30));
    // The lowest int is written as a difference because 2147483648 does not fit a 32-bit int, and
    // the minus sign is not part of the literal. The next two cases show that fractions are cut
    // towards zero, not rounded down.
    EXPECT_EQ(-2147483647 - 1, TruncatedToInt(-1e30));
    EXPECT_EQ(-2, TruncatedToInt(-2.9));
    EXPECT_EQ(41, TruncatedToInt(41.99));
}
