#ifndef CONTROLLER_LEVELMETERWIDGET_H
#define CONTROLLER_LEVELMETERWIDGET_H

#include <vector>

#include "widgets/GraphWidget.h"

// A horizontal bar whose length follows a value in dB through a piecewise
// linear scale of reference points; the bar grows from the left end, the
// middle or the right end.
class LevelMeterWidget : public GraphWidget {
public:
    enum Orientation : int { ORIENTATION_HORIZONTAL = 1 };
    enum Origin : int { ORIGIN_LEFT = 1, ORIGIN_MIDDLE = 2, ORIGIN_RIGHT = 3 };

    struct ReferencePoint {
        float value;  // dB
        float slope;  // pixels per dB to the next point; 0 for the last
        int pixel;    // x in the meter's window
        int span;     // pixels to the next point; 0 for the last
    };

    using GraphWidget::Init;
    virtual void Init(rectangle const& r, Orientation orientation, Origin origin);
    // Limited to the scale; a value that is not finite counts as its lowest.
    virtual void SetValue(float value);
    // Points come in increasing value: a value that is not above the last
    // point's (or not finite) is refused, so no slope divides by zero.
    virtual void AddReferencePoint(float value, int offset);
    void SetValue(boost::any const& value, int which, int element) override;
    void Draw() override;

    float LimitValue(float value) const;
    int DecibelsToPixels(float value) const;
    std::vector<ReferencePoint> const& GetReferencePoints() const { return m_points; }
    float GetValue() const { return m_value; }
    int GetOriginPixel() const { return m_originPixel; }

private:
    Orientation m_orientation = static_cast<Orientation>(0);
    Origin m_origin = static_cast<Origin>(0);
    float m_value = 0;
    float m_minimum = -999.0f;
    float m_maximum = -999.0f;
    int m_originPixel = 0;
    std::vector<ReferencePoint> m_points;
};

// The bar grows from the left end.
class LevelMeter : public LevelMeterWidget {
public:
    using LevelMeterWidget::Init;
    void Init(rectangle const& r, Orientation orientation) { LevelMeterWidget::Init(r, orientation, ORIGIN_LEFT); }
};

// The bar grows from the middle, either way.
class OverUnderLevelMeter : public LevelMeterWidget {
public:
    using LevelMeterWidget::Init;
    void Init(rectangle const& r, Orientation orientation) { LevelMeterWidget::Init(r, orientation, ORIGIN_MIDDLE); }
};

// The bar grows from the right end.
class GainReductionMeter : public LevelMeterWidget {
public:
    using LevelMeterWidget::Init;
    void Init(rectangle const& r, Orientation orientation) { LevelMeterWidget::Init(r, orientation, ORIGIN_RIGHT); }
};

// From the left, over a 0 .. maximum scale across the whole width; a
// maximum of 0 or less gives a one-point scale that draws no bar.
class ProgressMeter : public LevelMeterWidget {
public:
    using LevelMeterWidget::Init;
    void Init(rectangle const& r, int maximum, Orientation orientation);
};

#endif
