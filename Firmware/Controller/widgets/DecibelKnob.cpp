/*
 * Keeps the value and the adjust-to value in decibels and passes the base knob the same figures as
 * a fraction of the range. Every value is limited to the range as it comes in, so Init must come
 * first: before it both limits are 0 and every value becomes 0.
 */
#include "widgets/DecibelKnob.h"

#include <cmath>
#include <cstdio>

void DecibelKnob::Init(rectangle const& r, float minimumDb, float maximumDb, unsigned long colour, float minimumAngle,
                       float maximumAngle)
{
    KnobWidget::Init(r, colour, minimumAngle, maximumAngle);
    m_minimumDb = minimumDb;
    m_maximumDb = maximumDb;
}

float DecibelKnob::LimitRange(float dB) const
{
    // Plus infinity also ends at the minimum, not at the maximum, because it is caught here.
    if (dB < m_minimumDb || !std::isfinite(dB)) {
        return m_minimumDb;
    }
    return dB > m_maximumDb ? m_maximumDb : dB;
}

float DecibelKnob::Normalised(float dB) const
{
    // A range of no width gives 0 / 0, which the knob takes as 0.
    return (dB - m_minimumDb) / (m_maximumDb - m_minimumDb);
}

void DecibelKnob::SetValue(float dB)
{
    float v = LimitRange(dB);
    m_valueDb = v;
    m_adjustToDb = v;
    // With a range of -60 to 0, -15 dB becomes 45 / 60 = 0.75.
    KnobWidget::SetValue(Normalised(v));
}

void DecibelKnob::SetAdjustToValue(float dB)
{
    float v = LimitRange(dB);
    m_adjustToDb = v;
    KnobWidget::SetAdjustToValue(Normalised(v));
}

void DecibelKnob::SetAdjustOffset(float dB)
{
    // The offset counts from the set value, not from the last adjustment, so repeated calls do not
    // add up. With a maximum of 10 and a value of 5, an offset of 8 stops at 10 and the text reads
    // "5dB".
    SetAdjustToValue(LimitRange(m_valueDb + (std::isfinite(dB) ? dB : 0.0f)));
    m_absoluteText = false;
}

std::string DecibelKnob::GetValueText() const
{
    char text[48];
    if (m_absoluteText) {
        std::snprintf(text, sizeof text, "%.1fdB", static_cast<double>(m_adjustToDb));
    } else {
        std::snprintf(text, sizeof text, "%.0fdB", static_cast<double>(m_adjustToDb - m_valueDb));
    }
    return text;
}
