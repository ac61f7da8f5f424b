/*
 * Sets up laws that differ only in formatter, stored range and scale factor; each constructor
 * passes the range to the base and then sets a factor with a zero offset, and the conversions
 * themselves are inherited.
 */
#include "laws/DorrelLinearControlLaws.h"

#include "laws/StandardFormatters.h"

namespace OV2 {

DorrelPercentControlLaw::DorrelPercentControlLaw() : DorrelControlLaw(percentFormatter(), 0, 10000)
{
    setLinearMappingMC(0.01, 0.0);
}

DorrelPercentControlLaw::~DorrelPercentControlLaw() = default;

DorrelLevelPerSecControlLaw::DorrelLevelPerSecControlLaw() : DorrelControlLaw(dbSpeedFormatter(), FULL_MIN, FULL_MAX)
{
    setLinearMappingMC(0.01, 0.0);
}

DorrelLevelPerSecControlLaw::~DorrelLevelPerSecControlLaw() = default;

DorrelTempControlLaw::DorrelTempControlLaw() : DorrelControlLaw(noUnits(), FULL_MIN, FULL_MAX)
{
    setLinearMappingMC(0.01, 0.0);
}

DorrelTempControlLaw::~DorrelTempControlLaw() = default;

DorrelInputGainControlLaw::DorrelInputGainControlLaw() : DorrelControlLaw(noUnits(), 0, FULL_MAX)
{
    // A stored 3 stands for 18.
    setLinearMappingMC(6.0, 0.0);
}

DorrelInputGainControlLaw::~DorrelInputGainControlLaw() = default;

DorrelDelayControlLaw::DorrelDelayControlLaw() : DorrelControlLaw(secondsFormatter(), 0, FULL_MAX)
{
    // One sample lasts 1/96000 s, so a stored 48000 is 0.5 s.
    setLinearMappingMC(1.0 / SAMPLE_RATE, 0.0);
}

DorrelDelayControlLaw::~DorrelDelayControlLaw() = default;

} // namespace OV2
