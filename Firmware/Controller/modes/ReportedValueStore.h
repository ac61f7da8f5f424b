#ifndef CONTROLLER_MODES_REPORTEDVALUESTORE_H
#define CONTROLLER_MODES_REPORTEDVALUESTORE_H

#include <cmath>
#include <limits>
#include <type_traits>

#include "menus/framework/MenuParamArithmetic.h"

// How the main mode's model-change handlers copy a reported value into a
// menu record's value field (no model write, no callback): a bool field
// takes "non-zero", an enumeration its underlying integer, and an integer
// that does not fit the field saturates at the field's limit (a float is cut
// toward zero, NaN gives 0).
namespace ReportedValueStore {

// The integer a field holds: an enumeration's underlying type, else itself.
template <class T, bool = std::is_enum_v<T>>
struct Integer {
    using type = T;
};
template <class T>
struct Integer<T, true> {
    using type = std::underlying_type_t<T>;
};

template <class Field, class V>
Field Convert(V v)
{
    if constexpr (std::is_same_v<Field, bool>) {
        return v != V{};
    } else if constexpr (std::is_floating_point_v<Field>) {
        return static_cast<Field>(v);
    } else {
        using I = typename Integer<Field>::type;
        static_assert(std::is_integral_v<I>, "an integer or enumeration field");
        long double wide;
        if constexpr (std::is_floating_point_v<V>) {
            if (std::isnan(v))
                return static_cast<Field>(I{0});
            wide = std::trunc(static_cast<long double>(v));
        } else {
            wide = static_cast<long double>(v);
        }
        if (wide > static_cast<long double>(std::numeric_limits<I>::max()))
            return static_cast<Field>(std::numeric_limits<I>::max());
        if (wide < static_cast<long double>(std::numeric_limits<I>::lowest()))
            return static_cast<Field>(std::numeric_limits<I>::lowest());
        return static_cast<Field>(static_cast<I>(wide));
    }
}

// The record's value takes v.
template <class Record, class V>
void Write(Record& record, V v)
{
    using Field = std::remove_reference_t<decltype(record.value)>;
    record.value = Convert<Field>(v);
}

// The record that index names among records (0 the first) takes v; an
// index past them writes nothing, since the bindings never send one.
template <class V, class... Records>
void WriteOneOf(unsigned int index, V v, Records&... records)
{
    unsigned int i = 0;
    ((index == i++ ? Write(records, v) : void()), ...);
}

// The record's value takes v clamped to the record's [min, max], as the
// record's own SetValue does.
template <class Record, class V>
void WriteClamped(Record& record, V v)
{
    using Field = std::remove_reference_t<decltype(record.value)>;
    record.value = MenuParamArithmetic::clamped(Convert<Field>(v), record.min, record.max);
}

} // namespace ReportedValueStore

#endif
