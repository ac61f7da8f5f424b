/*
 * Turns normalised values into angles and paints them as pointers and a slice in a circle. Angles
 * are worked out when a value is set, not when drawing, so values should be set after Init has
 * stored the angle range. SetValue also resets the adjust-to value, so a pending adjustment has to
 * be set after it. Draw clears everything, paints the knob and lets GraphWidget::Draw add the
 * decorations.
 */
#include "widgets/KnobWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fonts/Fonts.h"
#include "widgets/TruncatedToInt.h"

namespace {

float KnobPi()
{
    static const float pi = 2.0f * std::asin(1.0f);
    return pi;
}

float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

void KnobWidget::Init(rectangle const& r, unsigned long colour, float minimumAngle, float maximumAngle)
{
    GraphWidget::Init(r, colour, "", window::JUSTIFY_LEFT, &Font3x5Font);
    int w = m_local.right + 1;
    int h = m_local.bottom + 1;
    int hw = w / 2;
    int hh = h / 2;
    int smaller = std::min(hw, hh);
    // A 41 by 41 window has its centre at 20 and radius 19, so the circle stays inside. The test
    // keeps a tiny window from wrapping the unsigned radius.
    m_radius = smaller > 0 ? static_cast<unsigned>(smaller - 1) : 0u;
    m_centre = point(hw, hh);
    m_minimumAngle = minimumAngle;
    m_maximumAngle = maximumAngle;
}

// Values arriving through the IGraphWidget interface are ignored; the float overload is the one
// that moves the pointer.
void KnobWidget::SetValue(boost::any const&, int, int) {}

float KnobWidget::ValueToDegrees(float value) const
{
    // The inner fmod is the clockwise sweep from minimum to maximum. For 225 and 135 degrees it is
    // 270, so value 0.5 gives 135 + 225 = 360, which wraps to 0, straight up. Equal angles, or
    // angles a full turn apart, give a sweep of 0.
    return std::fmod(value * std::fmod(m_maximumAngle + 360.0f - m_minimumAngle, 360.0f) + m_minimumAngle, 360.0f);
}

void KnobWidget::SetValue(float value)
{
    float v = FiniteOrZero(value);
    m_value = v;
    m_adjustToValue = v;
    m_position = ValueToDegrees(v);
    m_adjustToPosition = m_position;
    m_absoluteText = true;
}

void KnobWidget::SetAdjustToValue(float value)
{
    float v = FiniteOrZero(value);
    m_adjustToValue = v;
    m_adjustToPosition = ValueToDegrees(v);
    m_absoluteText = true;
}

void KnobWidget::SetAdjustOffset(float offset)
{
    float a = m_value + FiniteOrZero(offset);
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    SetAdjustToValue(a);
    // Must come after SetAdjustToValue, which switches to absolute text. With value 0.9 and offset
    // 0.3 the target is held at 1.0 and the text reads 0.10, the change really applied.
    m_absoluteText = false;
}

point KnobWidget::GetCenter() const
{
    point p = m_centre;
    if (m_window) {
        m_window->TransformToReal(p);
    }
    return p;
}

std::string KnobWidget::GetValueText() const
{
    // Large enough for any finite float: a sign, 39 digits, the point, two decimals and the
    // terminator make 44.
    char text[48];
    float v = m_absoluteText ? m_adjustToValue : m_adjustToValue - m_value;
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

void KnobWidget::PositionToPixel(float angle, point& p) const
{
    float r = static_cast<float>(m_radius);
    float t = angle * KnobPi() / 180.0f;
    // Sine goes to x and cosine to y because 0 degrees is straight up; y is subtracted as rows
    // count downwards. The caller passes the centre in p: with radius 19, 90 degrees moves it 19
    // pixels right.
    p.x += TruncatedToInt(r * std::sin(t));
    p.y -= TruncatedToInt(r * std::cos(t));
}

void KnobWidget::Draw()
{
    if (!m_window) {
        return;
    }
    Clear();
    {
        SavedColours saved(*m_window);
        m_window->foreground = m_colour;
        m_window->background = Opposite(m_colour);
        m_window->DrawCircle(m_centre, m_radius, window::DRAW_NORMAL);
        if (m_showPosition) {
            point p = m_centre;
            PositionToPixel(m_position, p);
            m_window->LineDraw(m_centre.x, m_centre.y, p.x, p.y, window::DRAW_NORMAL);
            if (m_value != m_adjustToValue) {
                // The slice is given from the lower value's angle to the higher one's, so it
                // covers the part of the range between them and not the rest of the circle.
                if (m_value < m_adjustToValue) {
                    m_window->DrawPieSlice(m_centre, m_radius, m_position, m_adjustToPosition, window::DRAW_NORMAL);
                } else {
                    m_window->DrawPieSlice(m_centre, m_radius, m_adjustToPosition, m_position, window::DRAW_NORMAL);
                }
                point q = m_centre;
                PositionToPixel(m_adjustToPosition, q);
                m_window->LineDraw(m_centre.x, m_centre.y, q.x, q.y, window::DRAW_NORMAL);
            }
        }
        GraphWidget::Draw();
    }
    m_window->Invalidate();
}
