#ifndef CONTROLLER_MENUS_BLOCKS_BLOCKMENUFORMAT_H
#define CONTROLLER_MENUS_BLOCKS_BLOCKMENUFORMAT_H

#include <cstdio>
#include <string>

#include "menus/framework/MenuFormat.h"

// The value text of a block-menu record: the record's printf format with
// the value, at most 19 characters (the unit's 20-byte buffer). A format
// that does not hold exactly one conversion of the value's own kind (the
// "%s" of a text-only record, say) gives "": a number is never handed to a
// conversion that would read it as something else.
namespace BlockMenuFormat {

constexpr std::size_t kTextBuffer = 20;

template <class T>
std::string print(std::string const& format, T v)
{
    if (!MenuFormat::fitsType<T>(format))
        return std::string();
    char text[kTextBuffer] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(text, sizeof text, format.c_str(), MenuParamArithmetic::printable(v));
#pragma GCC diagnostic pop
    return length < 0 ? std::string() : std::string(text);
}

} // namespace BlockMenuFormat

#endif
