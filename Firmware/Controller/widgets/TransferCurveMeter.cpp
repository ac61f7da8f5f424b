/*
 * Draws a two-segment curve that bends at the threshold. Init shrinks the plot area by the border
 * and sets the range, SetValue stores the three parameters, and Draw turns them into pixels. Float
 * results pass through Pixel before they become coordinates, so extreme parameters cannot overflow
 * the integer sums.
 */
#include "widgets/TransferCurveMeter.h"

#include <cmath>

#include "fonts/Fonts.h"
#include "widgets/TruncatedToInt.h"

namespace {

// Pixel coordinates far outside the LCD still clip correctly; limiting to
// this keeps every sum below in int range.
constexpr double kPixelLimit = 1 << 20;

int Pixel(double value)
{
    // NaN fails both limit comparisons below, so it needs its own test.
    if (std::isnan(value)) {
        return 0;
    }
    return TruncatedToInt(value > kPixelLimit ? kPixelLimit : value < -kPixelLimit ? -kPixelLimit : value);
}

} // namespace

void TransferCurveMeter::Init(rectangle const& r, float minimum, float maximum)
{
    rectangle inner = r;
    auto* border = new BorderDecorator;
    border->Init(inner, 2, 0, BorderDecorator::CORNER_ROUNDED);
    // The border takes its share of the rectangle first; the graph gets what is left inside.
    border->ReduceRectangle(inner);
    GraphWidget::Init(inner, 1, "", window::JUSTIFY_LEFT, &Font3x5Font);
    AddDecorator(border);
    m_minimum = minimum;
    m_maximum = maximum;
}

float TransferCurveMeter::LimitValue(float value) const
{
    // Infinity of either sign also ends at the minimum, not at the nearer end.
    if (!std::isfinite(value) || value < m_minimum) {
        return m_minimum;
    }
    return value > m_maximum ? m_maximum : value;
}

void TransferCurveMeter::SetValue(float value, Param param)
{
    switch (param) {
    case PARAM_THRESHOLD: m_threshold = LimitValue(value); break;
    case PARAM_SLOPE: m_slope = std::isfinite(value) && value > 0.01f ? value : 0.0f; break;
    case PARAM_GAIN: m_gain = std::isfinite(value) ? value : 0.0f; break;
    default: break;
    }
}

void TransferCurveMeter::SetValue(boost::any const& value, int which, int)
{
    float v = GetValueAsFloat(value);
    // A number outside the enumeration reaches the default case and changes nothing.
    SetValue(v, static_cast<Param>(which));
}

float TransferCurveMeter::GetPlotXScale() const
{
    return static_cast<float>(m_local.right - m_local.left) / (m_maximum - m_minimum);
}

float TransferCurveMeter::GetPlotYScale() const
{
    return static_cast<float>(m_local.bottom - m_local.top) / (m_maximum - m_minimum);
}

int TransferCurveMeter::PlotValue(float value, float scale) const
{
    return Pixel(static_cast<double>((value - m_minimum) * scale));
}

void TransferCurveMeter::Draw()
{
    if (!m_window) {
        return;
    }
    SavedColours saved(*m_window);
    m_window->foreground = Opposite(m_colour);
    m_window->Fill(window::DRAW_NORMAL);
    // A range that is empty (or not finite) has no scale: only the border.
    float range = m_maximum - m_minimum;
    if (range > 0 && std::isfinite(range)) {
        int left = m_local.left, right = m_local.right, top = m_local.top, bottom = m_local.bottom;
        // The vertical scale serves both axes, which makes the first segment rise one pixel per
        // pixel. With a height of 60, a range of -30 to 0, threshold -10 and gain 0, s is 2: the
        // line runs from (left, bottom + 5) to (left + 45, bottom - 40).
        float s = static_cast<float>(bottom - top) / range;
        int xT = left + 5 + Pixel(static_cast<double>((m_threshold - m_minimum) * s));
        int yT = bottom - Pixel(static_cast<double>(((m_threshold + m_gain) - m_minimum) * s));
        int yStart = bottom + 5 - Pixel(static_cast<double>(((m_gain + m_minimum) - m_minimum) * s));
        // Screen y grows downward, so a positive slope is subtracted.
        int yEnd = Pixel(static_cast<double>(static_cast<float>(yT) - static_cast<float>(right - xT) * m_slope));
        m_window->foreground = m_colour;
        m_window->LineDraw(left, yStart, xT, yT, window::DRAW_NORMAL);
        m_window->LineDraw(xT, yT, right, yEnd, window::DRAW_NORMAL);
    }
    GraphWidget::Draw();
    m_window->Invalidate();
}
