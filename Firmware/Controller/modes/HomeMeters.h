#ifndef CONTROLLER_MODES_HOMEMETERS_H
#define CONTROLLER_MODES_HOMEMETERS_H

#include "widgets/LevelMeterWidget.h"
#include "widgets/OverUnderThresholdMeter.h"

// The Home screen's dynamics view: a gain-reduction meter and a threshold
// indicator for the compressor and for each limiter band (0 low, 1 mid,
// 2 high). The meters own their scale decorations.
struct HomeMeters {
    GainReductionMeter compressorGain;
    OverUnderThresholdMeter compressorThreshold;
    GainReductionMeter limiterGain[3];
    OverUnderThresholdMeter limiterThreshold[3];
};

#endif
