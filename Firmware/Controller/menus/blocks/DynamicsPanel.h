#ifndef CONTROLLER_MENUS_BLOCKS_DYNAMICSPANEL_H
#define CONTROLLER_MENUS_BLOCKS_DYNAMICSPANEL_H

#include "widgets/LevelMeterWidget.h"
#include "widgets/OverUnderThresholdMeter.h"
#include "widgets/TransferCurveMeter.h"

class window;

// The lower half of the compressor and limiter pages: the transfer curve
// over -60 to 0 dB, "GAIN REDUCTION" with the under/at/over indicator and
// the gain-reduction bar with its dotted and numeric scales (-30 to 0 dB,
// growing from the right end). The page passes what its block reads.
class DynamicsPanel {
public:
    struct Reading {
        float threshold;      // dB; the curve limits it to its range
        float slope;          // above the threshold: 1 / ratio, 0 for a limiter
        float gain;           // dB the curve is shifted by
        unsigned int meter;   // 0 under, 1 at, 2 over the threshold
        float gainReduction;  // dB, more negative is more reduction
    };

    // page: the window the scale numbers are measured in and the label is
    // written to.
    explicit DynamicsPanel(window& page);
    DynamicsPanel(DynamicsPanel const&) = delete;
    DynamicsPanel& operator=(DynamicsPanel const&) = delete;

    void Draw(Reading const& reading);

    TransferCurveMeter const& Curve() const { return curve; }
    OverUnderThresholdMeter const& Indicator() const { return indicator; }
    GainReductionMeter const& Bar() const { return bar; }

    // The indicator's state for a threshold-meter reading; a reading the
    // indicator has no mark for highlights none.
    static OverUnderThresholdMeter::State IndicatorState(unsigned int meter);

private:
    window& pageWindow;
    TransferCurveMeter curve;
    OverUnderThresholdMeter indicator;
    GainReductionMeter bar;
};

#endif
