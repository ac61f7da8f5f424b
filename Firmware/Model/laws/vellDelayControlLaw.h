#ifndef OV2_VELLDELAYCONTROLLAW_H
#define OV2_VELLDELAYCONTROLLAW_H

#include "laws/ControlLaw.h"

namespace OV2 {

// The delay in feet of sound travel (1127 ft/s), for the delay law's text.
class vellFeetControlLaw : public ControlLaw<float> {
public:
    vellFeetControlLaw();
    ~vellFeetControlLaw() override;
};

// The delay in metres of sound travel (343 m/s), for the delay law's text.
class vellMetresControlLaw : public ControlLaw<float> {
public:
    vellMetresControlLaw();
    ~vellMetresControlLaw() override;
};

// A delay in steps of 10 microseconds, 0 to 10000 (100 ms). It is shown as
// time, feet and metres at once ("1ms/1.13ft/0.34m") and read from any of
// the three; it steps by one sample at 48 kHz.
class vellDelayControlLaw : public ControlLaw<float> {
public:
    static constexpr float MAX_VALUE = 10000.0f;
    static constexpr double SECONDS_PER_STEP = 0.00001;
    // One sample at 48 kHz in steps of 10 microseconds.
    static constexpr double SAMPLE_STEP = 100.0 / 48.0;

    vellDelayControlLaw();
    ~vellDelayControlLaw() override;

    using ControlLaw<float>::toString;

    void step(int steps, const float& min, const float& max, bool useMinOut, bool useMaxOut,
              float& value) const override;
    // Ignores the caller's format: two decimals, milliseconds, feet, metres.
    PyxString toString(const float& value, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                       const ControlLawStringFormat& format) const override;
    // A feet or metres word reads the number as a distance ("1.13 ft",
    // "0.343 m"); anything else as a time ("5ms", "500us", "2" seconds).
    // Metres are tried before the time prefixes, so "5 m" is 5 metres.
    float fromString(const PyxString& text) const override;

    const vellFeetControlLaw& getFeetLaw() const { return m_feet; }
    const vellMetresControlLaw& getMetresLaw() const { return m_metres; }

private:
    vellFeetControlLaw m_feet;
    vellMetresControlLaw m_metres;
};

} // namespace OV2

#endif
