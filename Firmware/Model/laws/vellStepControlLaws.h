#ifndef OV2_VELLSTEPCONTROLLAWS_H
#define OV2_VELLSTEPCONTROLLAWS_H

#include "laws/ControlLaw.h"
#include "laws/LogControlLaw.h"

namespace OV2 {

// The product's Float32 laws whose step size depends on where the value
// lies. Each step lands the value on the grid of its step size. A step may
// leave the caller's range (the caller validates afterwards); the range only
// bounds how many steps are made, at the point where more steps could not
// change what the caller's range check makes of the value.
// The templates exist for float only.

template <class T> class vellControlLaw;
template <class T> class vellLogControlLaw;
template <class T> class vellQControlLaw;
template <class T> class vellSlopeControlLaw;

// Steps of 0.1 everywhere.
template <> class vellControlLaw<float> : public ControlLaw<float> {
public:
    vellControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut = OutValue<float>(),
                   OutValue<float> maxOut = OutValue<float>());
    ~vellControlLaw() override;

    void step(int steps, const float& min, const float& max, bool useMinOut, bool useMaxOut,
              float& value) const override;
};

// A frequency on a logarithmic scale: steps of 0.1 below 100, 1 below 1000,
// 10 below 10000 and 100 above.
template <> class vellLogControlLaw<float> : public LogControlLaw<float> {
public:
    vellLogControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut = OutValue<float>(),
                      OutValue<float> maxOut = OutValue<float>());
    ~vellLogControlLaw() override;

    void step(int steps, const float& min, const float& max, bool useMinOut, bool useMaxOut,
              float& value) const override;
};

// A filter Q: steps from 0.002 below 0.2 up to 0.2 from 10 on.
template <> class vellQControlLaw<float> : public ControlLaw<float> {
public:
    vellQControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut = OutValue<float>(),
                    OutValue<float> maxOut = OutValue<float>());
    ~vellQControlLaw() override;

    void step(int steps, const float& min, const float& max, bool useMinOut, bool useMaxOut,
              float& value) const override;
};

// A filter slope: steps from 0.15 below 4.2 up to 0.5 from 10.5 on.
template <> class vellSlopeControlLaw<float> : public ControlLaw<float> {
public:
    vellSlopeControlLaw(const UnitsFormatter& formatter, float min, float max,
                        OutValue<float> minOut = OutValue<float>(), OutValue<float> maxOut = OutValue<float>());
    ~vellSlopeControlLaw() override;

    void step(int steps, const float& min, const float& max, bool useMinOut, bool useMaxOut,
              float& value) const override;
};

// A compressor ratio: 1.0, 1.1 ... 2.0, 2.2 ... 4.0, 5 ... 15, 20 ... 40,
// then straight to 100 (infinite). Down from above 40 goes back to 40.
class vellRatioControlLaw : public ControlLaw<float> {
public:
    static constexpr float TOP_STEP = 40.0f;
    static constexpr float INFINITE_RATIO = 100.0f;

    vellRatioControlLaw(const UnitsFormatter& formatter, float min, float max,
                        OutValue<float> minOut = OutValue<float>(), OutValue<float> maxOut = OutValue<float>());
    ~vellRatioControlLaw() override;

    void step(int steps, const float& min, const float& max, bool useMinOut, bool useMaxOut,
              float& value) const override;
};

} // namespace OV2

#endif
