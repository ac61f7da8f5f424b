#ifndef OV2_DORRELGAINCONTROLLAW_H
#define OV2_DORRELGAINCONTROLLAW_H

#include <cstdint>

#include "laws/DorrelControlLaw.h"

namespace OV2 {

// A gain stored in ten-thousandths of a dB from -10 dB up; below -10 dB the
// stored integer follows the logarithm of the dB figure, so a fader spends
// its lower travel on -10 dB to about -80 dB instead of a linear crawl down
// to -80 dB. Range -800000 to 300000 (about -31623 dB to +30 dB).
class DorrelGainControlLaw : public DorrelControlLaw {
public:
    static constexpr int32_t MIN_VALUE = -800000;
    static constexpr int32_t MAX_VALUE = 300000;

    DorrelGainControlLaw(OutValue<int32_t> minOut, OutValue<int32_t> maxOut);
    ~DorrelGainControlLaw() override;

    using ControlLaw<int32_t>::toUnits;

    double toUnits(const int32_t& value) const override;
    // Linear between the caller's limits as given (not narrowed to the law's
    // range), held at 0 and 1 outside them.
    double toNormalized(const int32_t& value, const int32_t& min, const int32_t& max) const override;
    // Not clamped to the law's range; held at the int range.
    int32_t fromUnits(double units) const override;
    // Position 0 is the minimum out value (the caller's minimum when the law
    // has none); other positions are not clamped to 0..1.
    int32_t fromNormalized(double position, const int32_t& min, const int32_t& max,
                           const int32_t& current) const override;
};

} // namespace OV2

#endif
