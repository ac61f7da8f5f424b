#ifndef OV2_DORRELLOGCONTROLLAW_H
#define OV2_DORRELLOGCONTROLLAW_H

#include <cstdint>

#include "laws/DorrelControlLaw.h"

namespace OV2 {

// The stored integer is 1000000 times the decimal logarithm of the units
// (0 is 1 unit, 3000000 is 1000 units): equal steps of the stored value are
// equal ratios of the units. The linear scale and offset are not used.
class DorrelLogControlLaw : public DorrelControlLaw {
public:
    // What units with no logarithm (0 or below) store: below every range.
    static constexpr int32_t NO_LOGARITHM = -2147483647 - 1;

    DorrelLogControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max,
                        OutValue<int32_t> minOut = OutValue<int32_t>(), OutValue<int32_t> maxOut = OutValue<int32_t>());
    ~DorrelLogControlLaw() override;

    using ControlLaw<int32_t>::toUnits;

    double toUnits(const int32_t& value) const override;
    int32_t fromUnits(double units) const override;
};

// A time whose stored integer is 1000000 times the decimal logarithm of the
// time in milliseconds: 0 is 1 ms, 3000000 is 1 s.
class DorrelSpeedControlLaw : public DorrelLogControlLaw {
public:
    DorrelSpeedControlLaw();
    DorrelSpeedControlLaw(int32_t min, int32_t max);
    ~DorrelSpeedControlLaw() override;

    using ControlLaw<int32_t>::toUnits;

    double toUnits(const int32_t& value) const override;
    int32_t fromUnits(double units) const override;
};

} // namespace OV2

#endif
