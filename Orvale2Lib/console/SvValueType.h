#ifndef OV2_SVVALUETYPE_H
#define OV2_SVVALUETYPE_H

#include <cstdint>

namespace OV2 {

// The aspect of a state variable's value that a console path word names.
// 11 to 16 are the aspects 0 to 5 applied to all SVs of an object.
enum SvValueType : int32_t {
    SvValueNone = 0,
    SvValueString = 1,    // "$"
    SvValueFloat = 2,     // "f"
    SvValuePercent = 3,   // "%"
    SvValueReal = 4,      // "r"
    SvValueAll = 5,       // "*"
    SvValueMin = 6,       // "Min"
    SvValueMax = 7,       // "Max"
    SvValueEnabled = 8,   // "Enabled"
    SvValueStep = 9,      // "step"
    SvValueDataType = 10, // "Type"
    AllSvsNone = 11,
    AllSvsString = 12,
    AllSvsFloat = 13,
    AllSvsPercent = 14,
    AllSvsReal = 15,
    AllSvsAll = 16,
};

} // namespace OV2

#endif
