#ifndef OV2_DORRELLINEARCONTROLLAWS_H
#define OV2_DORRELLINEARCONTROLLAWS_H

#include "laws/DorrelControlLaw.h"

namespace OV2 {

// Laws whose units are the stored integer times a fixed scale. Their range in
// units stays the unscaled range (0 to 10000 for the percent law, not 0 to
// 100), which is what fromUnits clamps against.

// Hundredths of a percent, 0 to 10000.
class DorrelPercentControlLaw : public DorrelControlLaw {
public:
    DorrelPercentControlLaw();
    ~DorrelPercentControlLaw() override;
};

// Hundredths of a dB per second.
class DorrelLevelPerSecControlLaw : public DorrelControlLaw {
public:
    DorrelLevelPerSecControlLaw();
    ~DorrelLevelPerSecControlLaw() override;
};

// Hundredths of a degree, without a unit name.
class DorrelTempControlLaw : public DorrelControlLaw {
public:
    DorrelTempControlLaw();
    ~DorrelTempControlLaw() override;
};

// A gain stage of an input card in steps of 6 (dB), without a unit name.
class DorrelInputGainControlLaw : public DorrelControlLaw {
public:
    DorrelInputGainControlLaw();
    ~DorrelInputGainControlLaw() override;
};

// A delay in samples at 96 kHz, shown in seconds.
class DorrelDelayControlLaw : public DorrelControlLaw {
public:
    static constexpr double SAMPLE_RATE = 96000.0;

    DorrelDelayControlLaw();
    ~DorrelDelayControlLaw() override;
};

} // namespace OV2

#endif
