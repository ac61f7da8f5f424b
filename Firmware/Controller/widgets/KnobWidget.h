#ifndef CONTROLLER_KNOBWIDGET_H
#define CONTROLLER_KNOBWIDGET_H

#include <string>

#include "geometry/point.h"
#include "widgets/GraphWidget.h"

// A rotary control: a circle, a pointer at the value and, while the
// adjust-to value differs from it, a pie slice between the two and a second
// pointer. Values are normalised to 0..1; angles are degrees clockwise from
// straight up.
class KnobWidget : public GraphWidget {
public:
    using GraphWidget::Init;
    void Draw() override;
    void SetValue(boost::any const& value, int which, int element) override;

    virtual void Init(rectangle const& r, unsigned long colour, float minimumAngle, float maximumAngle);
    // Values that are not finite count as 0.
    virtual void SetValue(float value);
    virtual void SetAdjustToValue(float value);
    virtual void SetAdjustOffset(float offset);
    virtual void ShowPosition(bool show) { m_showPosition = show; }
    virtual float GetValue() const { return m_value; }
    virtual float GetAdjustToValue() const { return m_adjustToValue; }
    virtual float GetPosition() const { return m_position; }
    virtual float GetAdjustToPosition() const { return m_adjustToPosition; }
    virtual point GetCenter() const;
    virtual unsigned GetRadius() const { return m_radius; }
    virtual std::string GetValueText() const;
    virtual std::string GetTypicalValueText() const { return "0.00"; }

    float ValueToDegrees(float value) const;
    void PositionToPixel(float angle, point& p) const;

protected:
    bool m_absoluteText = true;
    float m_minimumAngle = 0.0f;
    float m_maximumAngle = 0.0f;
    float m_position = 0.0f;
    float m_adjustToPosition = 0.0f;
    float m_value = 0.0f;
    float m_adjustToValue = 0.0f;
    point m_centre;
    unsigned m_radius = 0;
    bool m_showPosition = true;
};

#endif
