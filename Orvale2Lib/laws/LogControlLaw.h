#ifndef OV2_LOGCONTROLLAW_H
#define OV2_LOGCONTROLLAW_H

#include "laws/ControlLaw.h"

namespace OV2 {

// A law whose normalised position follows the logarithm of the units, so a
// fader spends equal travel on each decade. It exists for float only.
template <class T> class LogControlLaw;

template <> class LogControlLaw<float> : public ControlLaw<float> {
public:
    // How far below the upper end the scale starts when the lower end has no
    // logarithm (0 or below): five decades.
    static constexpr double FLOOR_RATIO = 1.0e-5;

    LogControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut = OutValue<float>(),
                  OutValue<float> maxOut = OutValue<float>());
    ~LogControlLaw() override;

    // A lower end at or below 0 units is replaced by a floor of FLOOR_RATIO
    // times the upper end: values at or below the floor sit at position 0 and
    // position 0 itself gives the lower end. With no positive upper end the
    // mapping is linear. The results are always finite.
    double toNormalized(const float& value, const float& min, const float& max) const override;
    float fromNormalized(double position, const float& min, const float& max, const float& current) const override;

private:
    // The caller's limit brought into the law's own range.
    float limitToRange(float limit) const;
};

} // namespace OV2

#endif
