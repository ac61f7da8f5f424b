/*
 * Lays out and draws the lower half of a dynamics page. The constructor fixes the positions and
 * hands the bar its scales; Draw then pushes one Reading into the three widgets and paints them,
 * so no value is fetched here.
 */
#include "menus/blocks/DynamicsPanel.h"

#include <memory>

#include "fonts/Fonts.h"
#include "widgets/GainScaleDotDecorator.h"
#include "widgets/GainScaleNumericDecorator.h"
#include "window/window.h"

DynamicsPanel::DynamicsPanel(window& page) : pageWindow(page)
{
    // The scales take their rows off the bottom of the bar's area, the
    // numbers first, then the dots; the bar gets what remains.
    rectangle area(87, 46, 123, 59);
    auto dots = std::make_unique<GainScaleDotDecorator>();
    auto numbers = std::make_unique<GainScaleNumericDecorator>();
    numbers->Init(&bar, area, &Font3x5Font, &pageWindow, GainScaleNumericDecorator::POSITION_BOTTOM, false);
    // ReduceRectangle shrinks area in place, so each Init must run before its own reduction and
    // after the previous one, or the strips would overlap.
    numbers->ReduceRectangle(area);
    dots->Init(&bar, area, GainScaleDotDecorator::POSITION_BOTTOM);
    dots->ReduceRectangle(area);
    bar.Init(area, LevelMeterWidget::ORIENTATION_HORIZONTAL);
    // The bar owns its scales from here on.
    bar.AddDecorator(dots.release());
    bar.AddDecorator(numbers.release());
    // The spacing is uneven and gives small reductions more room: the 18 dB from -30 to -12 take
    // 16 units, the 5 dB from -5 to 0 take 10.
    bar.AddReferencePoint(-30.0f, -36);
    bar.AddReferencePoint(-12.0f, -20);
    bar.AddReferencePoint(-5.0f, -10);
    bar.AddReferencePoint(0.0f, 0);

    indicator.Init(rectangle(58, 46, 78, 52));
    curve.Init(rectangle(1, 36, 45, 62), -60.0f, 0.0f);
}

OverUnderThresholdMeter::State DynamicsPanel::IndicatorState(unsigned int meter)
{
    switch (meter) {
    case 0:
        return OverUnderThresholdMeter::STATE_UNDER;
    case 1:
        return OverUnderThresholdMeter::STATE_AT;
    case 2:
        return OverUnderThresholdMeter::STATE_OVER;
    default:
        return OverUnderThresholdMeter::STATE_NONE;
    }
}

void DynamicsPanel::Draw(Reading const& reading)
{
    // The font is a state of the shared window, so it is set at each draw rather than once in the
    // constructor.
    pageWindow.SetFont(Font3x5Font);
    pageWindow.PutString(65, 36, "GAIN REDUCTION", window::JUSTIFY_LEFT, 0, window::DRAW_NORMAL);
    indicator.SetValue(IndicatorState(reading.meter));
    indicator.Draw();
    bar.SetValue(reading.gainReduction);
    bar.Draw();
    curve.SetValue(reading.slope, TransferCurveMeter::PARAM_SLOPE);
    curve.SetValue(reading.threshold, TransferCurveMeter::PARAM_THRESHOLD);
    curve.SetValue(reading.gain, TransferCurveMeter::PARAM_GAIN);
    curve.Draw();
}
