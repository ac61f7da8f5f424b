#ifndef CONTROLLER_DECIBELKNOB_H
#define CONTROLLER_DECIBELKNOB_H

#include "widgets/KnobWidget.h"

// A knob over a range of decibels.
class DecibelKnob : public KnobWidget {
public:
    using KnobWidget::Init;
    using KnobWidget::SetValue;
    void SetValue(float dB) override;
    void SetAdjustToValue(float dB) override;
    void SetAdjustOffset(float dB) override;
    std::string GetValueText() const override;
    std::string GetTypicalValueText() const override { return "-88.8dB"; }
    virtual void Init(rectangle const& r, float minimumDb, float maximumDb, unsigned long colour, float minimumAngle,
                      float maximumAngle);
    // Limited to the range; a value that is not finite counts as the minimum.
    float LimitRange(float dB) const;
    float GetValueDb() const { return m_valueDb; }
    float GetAdjustToDb() const { return m_adjustToDb; }

private:
    // A range of no width normalises every value to 0 (the knob takes a
    // value that is not finite as 0).
    float Normalised(float dB) const;

    float m_minimumDb = 0.0f;
    float m_maximumDb = 0.0f;
    float m_valueDb = 0.0f;
    float m_adjustToDb = 0.0f;
};

#endif
