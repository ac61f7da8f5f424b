#ifndef OV2_PYXPAYLOADS_H
#define OV2_PYXPAYLOADS_H

#include <cstdint>

namespace OV2 {

// A value in engineering units.
struct PyxUnits {
    PyxUnits() = default;
    explicit PyxUnits(double v) : value(v) {}
    double value = 0.0;
};

// A percentage.
struct PyxPercent {
    PyxPercent() = default;
    explicit PyxPercent(double v) : value(v) {}
    double value = 0.0;
};

// A 32-bit error code.
struct PyxError {
    PyxError() = default;
    explicit PyxError(uint32_t c) : code(c) {}
    uint32_t code = 0;
};

inline bool operator==(PyxUnits a, PyxUnits b) { return a.value == b.value; }
inline bool operator<(PyxUnits a, PyxUnits b) { return a.value < b.value; }
inline bool operator>(PyxUnits a, PyxUnits b) { return a.value > b.value; }
inline bool operator==(PyxPercent a, PyxPercent b) { return a.value == b.value; }
inline bool operator<(PyxPercent a, PyxPercent b) { return a.value < b.value; }
inline bool operator>(PyxPercent a, PyxPercent b) { return a.value > b.value; }
inline bool operator==(PyxError a, PyxError b) { return a.code == b.code; }
inline bool operator<(PyxError a, PyxError b) { return a.code < b.code; }
inline bool operator>(PyxError a, PyxError b) { return a.code > b.code; }

} // namespace OV2

#endif
