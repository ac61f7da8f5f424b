#ifndef OV2_VELLLONGTIMECONTROLLAW_H
#define OV2_VELLLONGTIMECONTROLLAW_H

#include "laws/LogControlLaw.h"

namespace OV2 {

// A long time in seconds (0 to 3.4e38) on a logarithmic scale, kept on a
// grid of 1 s below a minute, 5 s below five minutes and whole minutes
// above, and shown as minutes and seconds ("2m 5s").
class vellLongTimeControlLaw : public LogControlLaw<float> {
public:
    static constexpr float MAX_VALUE = 3.4e38f;

    vellLongTimeControlLaw();
    ~vellLongTimeControlLaw() override;

    using ControlLaw<float>::toString;

    // Runs the validator chain, if any, then puts the value on the grid.
    bool validateValue(const float& min, const float& max, bool useMinOut, bool useMaxOut, float& value) const override;
    // Exactly one step whatever the count: 1 s, 5 s or 60 s.
    void step(int steps, const float& min, const float& max, bool useMinOut, bool useMaxOut,
              float& value) const override;
    // "2m 5s", "45s"; the caller's range, flags and format play no part.
    PyxString toString(const float& value, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    // A number of seconds with the time prefixes; the printed form does not
    // read back ("2m 5s" reads as 2 milliseconds).
    float fromString(const PyxString& text) const override;
};

} // namespace OV2

#endif
