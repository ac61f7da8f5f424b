#ifndef JUNCTRA_SATURATINGVALUE_H
#define JUNCTRA_SATURATINGVALUE_H

#include "text/PyxString.h"
#include "values/PyxDataType.h"
#include "values/PyxValue.h"

namespace Junctra {

// A value of the type read from a text the model reported. Integer types
// saturate: no number or NaN gives 0, a number out of range the type's
// nearest limit, a fraction is cut toward zero. Other types read the text
// with the framework's own reader.
OV2::PyxValue reportedValue(OV2::PyxDataType type, const OV2::PyxString& text);

} // namespace Junctra

#endif
