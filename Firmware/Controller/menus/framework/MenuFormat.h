#ifndef CONTROLLER_MENUS_MENUFORMAT_H
#define CONTROLLER_MENUS_MENUFORMAT_H

#include <cstdio>
#include <string>
#include <type_traits>

#include "menus/framework/MenuParamArithmetic.h"

// The display formats of menu parameters: one printf conversion of the
// parameter's value type with an optional unit around it.
namespace MenuFormat {

// The conversion letters that print the value as printable(T) passes it.
template <class T>
const char* conversionsFor()
{
    using P = decltype(MenuParamArithmetic::printable(T{}));
    if constexpr (std::is_floating_point_v<P>)
        return "fFeEgGaA";
    else if constexpr (std::is_unsigned_v<P>)
        return "uxXo";
    else
        return "di";
}

// True when the format holds exactly one conversion, of a letter that fits
// T, with flags, width and precision but no length modifier or '*'.
template <class T>
bool fitsType(std::string const& format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0123456789.").find(format[j]) != std::string::npos)
            ++j;
        if (j >= format.size() || std::string(conversionsFor<T>()).find(format[j]) == std::string::npos)
            return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

// The format printed with v, of any length.
template <class T>
std::string print(std::string const& format, T v)
{
    const auto arg = MenuParamArithmetic::printable(v);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(nullptr, 0, format.c_str(), arg);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), arg);
#pragma GCC diagnostic pop
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace MenuFormat

#endif
