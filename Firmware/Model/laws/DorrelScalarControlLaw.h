#ifndef OV2_DORRELSCALARCONTROLLAW_H
#define OV2_DORRELSCALARCONTROLLAW_H

#include <cstdint>

#include "laws/DorrelControlLaw.h"

namespace OV2 {

// Units in ten-thousandths of the stored integer (dB, degrees, octaves ...).
class DorrelScalarControlLaw : public DorrelControlLaw {
public:
    static constexpr double SCALE = 0.0001;

    DorrelScalarControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max,
                           OutValue<int32_t> minOut = OutValue<int32_t>(),
                           OutValue<int32_t> maxOut = OutValue<int32_t>());
    ~DorrelScalarControlLaw() override;
};

// A compressor ratio in ten-thousandths up to 20:1 (200000); above it the
// single value 200001 stands for an infinite ratio ("inf").
class DorrelRatioControlLaw : public DorrelScalarControlLaw {
public:
    static constexpr int32_t MAX_VALUE = 200000;
    static constexpr int32_t INFINITE_VALUE = 200001;

    DorrelRatioControlLaw();
    ~DorrelRatioControlLaw() override;

    using ControlLaw<int32_t>::toString;

    // The maximum itself is a legal ratio: only values above it become the
    // maximum out value (when allowed) or the maximum.
    bool rangeCheckValue(const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                         int32_t& value) const override;
    // Likewise only values above the maximum show the maximum out text, so
    // 20:1 never reads "inf".
    PyxString toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
};

// A pan position stored 0 to 9999 with the centre at 5000, shown as "Left",
// "49L", "Centre", "50R", "Right".
class DorrelPanControlLaw : public DorrelScalarControlLaw {
public:
    static constexpr int32_t MAX_VALUE = 9999;
    static constexpr int32_t CENTRE = 5000;

    DorrelPanControlLaw();
    ~DorrelPanControlLaw() override;

    using ControlLaw<int32_t>::toString;

    PyxString toString(const int32_t& value, const int32_t& min, const int32_t& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    // Reads "Left", "Right", "C", "50L", "25R" or a position from 0 to 1. The
    // printed form does not always read back: "49L" (from 2500) reads 2550.
    int32_t fromString(const PyxString& text) const override;
    bool readsText(const PyxString& text) const override;
};

} // namespace OV2

#endif
