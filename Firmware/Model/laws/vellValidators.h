#ifndef OV2_VELLVALIDATORS_H
#define OV2_VELLVALIDATORS_H

#include <cstdint>

#include "laws/ControlLaw.h"

namespace OV2 {

// Validators of the product's Float32 laws. Each is one link of a law's
// validator chain (the law's range check runs after it) and works only on
// the law's units and the value: a value set from outside is put on the grid
// that stepping reaches, or pushed out of a forbidden gap. Each returns true
// when it changed the value. The templates exist for float only.

template <class T> class SnapUnits;
template <class T> class IllegalRange;
template <class T> class SnapvellFrequencyUnits;
template <class T> class SnapvellQUnits;
template <class T> class SnapvellSlopeUnits;
template <class T> class SnapvellRatioUnits;
template <class T> class SnapvellFloatTypeUnits;

// A fixed grid in units.
template <> class SnapUnits<float> : public ControlLaw<float>::Validator {
public:
    explicit SnapUnits(double grid);
    bool validate(const ControlLaw<float>& law, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                  float& value) const override;

private:
    double m_grid;
};

// Moves a value strictly between low and high to one end of the gap.
template <> class IllegalRange<float> : public ControlLaw<float>::Validator {
public:
    enum Mode : int32_t {
        ToLow = 0,
        ToHigh = 1,
        ToNearer = 2, // a tie goes to high
    };

    IllegalRange(float low, float high, int32_t mode);
    bool validate(const ControlLaw<float>& law, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                  float& value) const override;

private:
    float m_low;
    float m_high;
    int32_t m_mode;
};

// 0.1 below 100, 1 below 1000, 10 below 10000, 100 above.
template <> class SnapvellFrequencyUnits<float> : public ControlLaw<float>::Validator {
public:
    bool validate(const ControlLaw<float>& law, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                  float& value) const override;
};

// The filter Q grid, 0.002 below 0.2 up to 0.2 from 10 on.
template <> class SnapvellQUnits<float> : public ControlLaw<float>::Validator {
public:
    bool validate(const ControlLaw<float>& law, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                  float& value) const override;
};

// The filter slope grid, 0.15 below 4.2 up to 0.5 from 10.5 on.
template <> class SnapvellSlopeUnits<float> : public ControlLaw<float>::Validator {
public:
    bool validate(const ControlLaw<float>& law, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                  float& value) const override;
};

// The ratio grid up to 40; from 40 on only 40 (below 70) and 100 (infinite).
template <> class SnapvellRatioUnits<float> : public ControlLaw<float>::Validator {
public:
    bool validate(const ControlLaw<float>& law, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                  float& value) const override;
};

// Whole units, for selectors held in a Float32.
template <> class SnapvellFloatTypeUnits<float> : public ControlLaw<float>::Validator {
public:
    bool validate(const ControlLaw<float>& law, const float& min, const float& max, bool useMinOut, bool useMaxOut,
                  float& value) const override;
};

} // namespace OV2

#endif
