#ifndef CONTROLLER_MENUS_MENUPARAMARITHMETIC_H
#define CONTROLLER_MENUS_MENUPARAMARITHMETIC_H

#include <cmath>
#include <cstdint>
#include <type_traits>

// How the menu parameters compute with a value type: integers, bools and
// enumerations in a wide signed type (so an unsigned value minus a step never
// wraps), floats as double.
namespace MenuParamArithmetic {

template <class T>
using Wide = std::conditional_t<std::is_floating_point_v<T>, double, long long>;

template <class T>
Wide<T> widen(T v)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<long long>(static_cast<std::underlying_type_t<T>>(v));
    else
        return static_cast<Wide<T>>(v);
}

// A step: for unsigned types the caller passes a negative step as its 32-bit
// two's complement, so it is read back as a signed 32-bit number.
template <class T>
Wide<T> widenStep(T delta)
{
    if constexpr (std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
        return static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(delta)));
    else
        return widen(delta);
}

template <class T>
T narrow(Wide<T> v)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_same_v<T, bool>)
        return v != 0;
    else
        return static_cast<T>(v);
}

// The value as printf takes it for the format of its type.
template <class T>
auto printable(T v)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(v);
    else if constexpr (std::is_enum_v<T> || std::is_same_v<T, bool>)
        return static_cast<int>(widen(v));
    else
        return v;
}

// v clamped to hi, then to lo (so lo wins when lo > hi).
template <class T>
T clamped(T v, T lo, T hi)
{
    Wide<T> w = widen(v);
    if (w > widen(hi))
        w = widen(hi);
    if (w < widen(lo))
        w = widen(lo);
    return narrow<T>(w);
}

// v moved by delta without wrapping: a value inside lo..hi stops at the
// limits, one outside goes to the nearer limit whatever the step. A float
// step counts as negative only when its whole part is.
template <class T>
T bumped(T value, T delta, T lo, T hi)
{
    const Wide<T> v = widen(value);
    const Wide<T> l = widen(lo);
    const Wide<T> h = widen(hi);
    const Wide<T> d = widenStep(delta);
    Wide<T> result;
    if (!(std::trunc(d) < 0))
        result = v < l ? l : (v + d > h ? h : v + d);
    else if (v > h)
        result = h;
    else
        result = (v == l || v + d < l) ? l : v + d;
    return narrow<T>(result);
}

} // namespace MenuParamArithmetic

#endif
