/*
 * Gives a knob a percent scale by overriding the setters and the text, with the value and the
 * target of an adjustment held side by side.
 */
#ifndef CONTROLLER_PERCENTKNOB_H
#define CONTROLLER_PERCENTKNOB_H

#include "widgets/KnobWidget.h"

// A knob from 0 to 100 %.
class PercentKnob : public KnobWidget {
public:
    using KnobWidget::Init;
    using KnobWidget::SetValue;
    void SetValue(float percent) override;
    void SetAdjustToValue(float percent) override;
    void SetAdjustOffset(float percent) override;
    std::string GetValueText() const override;
    std::string GetTypicalValueText() const override { return "100%"; }
    // Limited to 0..100; a value that is not finite counts as 0.
    static float LimitRange(float percent);
    float GetValuePercent() const { return m_valuePercent; }
    float GetAdjustToPercent() const { return m_adjustToPercent; }

private:
    // SetValue sets both, the other setters only the target, so their difference is the pending
    // adjustment.
    float m_valuePercent = 0.0f;
    float m_adjustToPercent = 0.0f;
};

#endif
