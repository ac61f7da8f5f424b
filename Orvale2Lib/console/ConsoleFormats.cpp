#include "console/ConsoleFormats.h"

#include <cstdio>

#include "values/ValueText.h"

namespace OV2 {
namespace ConsoleFormats {

ControlLawStringFormat listingFormat()
{
    return ControlLawStringFormat(6,
                                  StringFormat::FLAG_STRIP_ZEROS | ControlLawStringFormat::FLAG_USE_LAW_FORMAT |
                                      ControlLawStringFormat::FLAG_SHOW_UNITS,
                                  UnitsFormatter::Auto);
}

ControlLawStringFormat readFormat(const PyxString& text)
{
    ControlLawStringFormat format = listingFormat();
    if (!text.empty())
        format.fromString(text);
    return format;
}

PyxString plainNumber(double value) { return toString(value, StringFormat(6, StringFormat::FLAG_STRIP_ZEROS)); }

PyxString generalNumber(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return PyxString(buffer);
}

} // namespace ConsoleFormats
} // namespace OV2
