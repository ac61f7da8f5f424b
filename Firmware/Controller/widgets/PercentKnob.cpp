/*
 * Keeps value and target in percent and passes the base class the same figures as fractions, 50 %
 * as 0.5.
 */
#include "widgets/PercentKnob.h"

#include <cmath>
#include <cstdio>

float PercentKnob::LimitRange(float percent)
{
    if (percent < 0.0f || !std::isfinite(percent)) {
        return 0.0f;
    }
    return percent > 100.0f ? 100.0f : percent;
}

void PercentKnob::SetValue(float percent)
{
    float v = LimitRange(percent);
    m_valuePercent = v;
    m_adjustToPercent = v;
    KnobWidget::SetValue(v / 100.0f);
}

void PercentKnob::SetAdjustToValue(float percent)
{
    float v = LimitRange(percent);
    m_adjustToPercent = v;
    KnobWidget::SetAdjustToValue(v / 100.0f);
}

void PercentKnob::SetAdjustOffset(float percent)
{
    // The offset counts from the value, not from the previous target: a value of 90 with an offset
    // of 20 is limited to 100, and the text then shows the difference, 10%.
    SetAdjustToValue(LimitRange(m_valuePercent + (std::isfinite(percent) ? percent : 0.0f)));
    m_absoluteText = false;
}

std::string PercentKnob::GetValueText() const
{
    char text[48];
    float v = m_absoluteText ? m_adjustToPercent : m_adjustToPercent - m_valuePercent;
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(v));
    return text;
}
