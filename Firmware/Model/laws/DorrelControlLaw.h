#ifndef OV2_DORRELCONTROLLAW_H
#define OV2_DORRELCONTROLLAW_H

#include <cstdint>

#include "laws/ControlLaw.h"

namespace OV2 {

// Root of the product's laws for Long state variables. The stored integer is
// a scaled quantity (ten-thousandths of a dB, hundredths of a percent ...);
// the normalised position is linear in the stored integer, not in the units,
// so a law with logarithmic units gets a position linear in their logarithm.
class DorrelControlLaw : public ControlLaw<int32_t> {
public:
    // The widest range the set uses: the smallest int plus one up to the largest.
    static constexpr int32_t FULL_MIN = -2147483647;
    static constexpr int32_t FULL_MAX = 2147483647;

    DorrelControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max,
                     OutValue<int32_t> minOut = OutValue<int32_t>(), OutValue<int32_t> maxOut = OutValue<int32_t>());
    ~DorrelControlLaw() override;

    // The caller's limits are narrowed to the law's by plain comparison; the
    // result is not clamped to 0..1.
    double toNormalized(const int32_t& value, const int32_t& min, const int32_t& max) const override;
    // Rounds by adding 0.5 and truncating toward zero, as the unit does, so a
    // negative result is not always the nearest integer.
    int32_t fromNormalized(double position, const int32_t& min, const int32_t& max,
                           const int32_t& current) const override;
};

} // namespace OV2

#endif
