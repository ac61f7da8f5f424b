#ifndef OV2_DORRELUNSIGNEDCONTROLLAW_H
#define OV2_DORRELUNSIGNEDCONTROLLAW_H

#include <cstdint>

#include "laws/DorrelControlLaw.h"

namespace OV2 {

// A Long state variable that holds an unsigned 32-bit number: every
// comparison, conversion and text reads the stored bits as unsigned, so the
// maximum -1 stands for 4294967295. Base of the text laws (time span, IP
// address, hexadecimal, date and time).
class DorrelUnsignedControlLaw : public DorrelControlLaw {
public:
    DorrelUnsignedControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max, OutValue<int32_t> minOut,
                             OutValue<int32_t> maxOut);
    ~DorrelUnsignedControlLaw() override;

    using ControlLaw<int32_t>::toString;
    using ControlLaw<int32_t>::toUnits;

    bool rangeCheckValue(const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                         int32_t& value) const override;
    // Plain unsigned decimal: no units, out texts or names.
    PyxString toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    double toUnits(const int32_t& value) const override;
    // Linear in the units between the caller's limits narrowed to the law's range.
    double toNormalized(const int32_t& value, const int32_t& min, const int32_t& max) const override;
    // Unsigned decimal; 0 for text that holds none.
    int32_t fromString(const PyxString& text) const override;
    bool readsText(const PyxString& text) const override;
    // Truncated and held at 0..4294967295; NaN gives 0.
    int32_t fromUnits(double units) const override;
    int32_t fromNormalized(double position, const int32_t& min, const int32_t& max,
                           const int32_t& current) const override;
};

} // namespace OV2

#endif
