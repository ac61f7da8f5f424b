/*
 * Serves fixed starting values from an array with one slot per aspect; the raw slot's value also
 * carries the raw data type, so no separate field records it.
 */
#include "net/UnconnectedGuiSV.h"

#include "net/JunctraConsoleGuiSV.h"

namespace Junctra {

UnconnectedGuiSV::UnconnectedGuiSV(const NetPath& svPath, unsigned svFlags) : GuiSV(svPath, svFlags)
{
    for (unsigned aspect = 0; aspect < SV_ASPECT_COUNT; ++aspect)
        values[aspect] = JunctraConsoleGuiSV::initialValue(static_cast<SV_ASPECT_TYPE>(aspect));
}

OV2::PyxValue UnconnectedGuiSV::getCurrentValue(SV_ASPECT_TYPE aspect)
{
    const unsigned index = static_cast<unsigned>(aspect);
    // An aspect out of range reads slot 0.
    return values[index < SV_ASPECT_COUNT ? index : 0];
}

OV2::PyxDataType UnconnectedGuiSV::getRawDataType() { return values[SV_ASPECT_RAW].getPyxDataType(); }

// Replaces the whole raw value, so what it held before is lost.
void UnconnectedGuiSV::setRawDataType(OV2::PyxDataType type) { values[SV_ASPECT_RAW] = OV2::PyxValue(type); }

} // namespace Junctra
