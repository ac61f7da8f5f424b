#ifndef CONTROLLER_TRANSFERCURVEMETER_H
#define CONTROLLER_TRANSFERCURVEMETER_H

#include "widgets/GraphWidget.h"

// The static input/output curve of a compressor or limiter, in a 2-pixel
// rounded border: slope 1 up to the threshold, the given slope above it.
class TransferCurveMeter : public GraphWidget {
public:
    enum Param : int { PARAM_THRESHOLD = 1, PARAM_SLOPE = 2, PARAM_GAIN = 3 };

    using GraphWidget::Init;
    void Init(rectangle const& r, float minimum, float maximum);
    // Threshold limited to the range, a slope of 0.01 or less stored as 0,
    // the gain as it is. A value that is not finite counts as the lowest
    // of its range (threshold: the minimum, slope: 0, gain: 0 dB).
    void SetValue(float value, Param param);
    void SetValue(boost::any const& value, int which, int element) override;
    void Draw() override;

    float GetPlotXScale() const;
    float GetPlotYScale() const;
    int PlotValue(float value, float scale) const;
    float LimitValue(float value) const;

    float GetThreshold() const { return m_threshold; }
    float GetSlope() const { return m_slope; }
    float GetGain() const { return m_gain; }

private:
    float m_threshold = 0;
    float m_slope = 1.0f;
    float m_gain = 0;
    float m_minimum = -30.0f;
    float m_maximum = 0.0f;
};

#endif
