#ifndef CONTROLLER_MENUS_BLOCKS_BOUNDMENUPARAM_H
#define CONTROLLER_MENUS_BLOCKS_BOUNDMENUPARAM_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "menus/blocks/ReadBoundValue.h"
#include "menus/framework/CSVParam.h"
#include "values/PyxValue.h"

// A block-menu record whose value is a model state variable, reached
// through its proxy (sv<Name>): sets and bumps go to the model as they are
// (the model limits them) and change nothing here, reads take the proxy's
// held value, the texts are the model's own. Record is the menu's record
// base (CRTAMenuParam<float>, ...), ProxyValue the proxy's type and Sent the
// kind of number that travels (int, unsigned int or float). An unbound proxy sends
// nothing, reads 0, shows "0" and names every value "EMPTY". Aspect 10 in a
// set or bump stands for the proxy's own aspect. The record's value field is
// written by the mode's change handlers and by the menu's OnEntry.
template <class Record, class ProxyValue, class Sent>
class BoundMenuParam : public Record {
public:
    using T = typename Record::ValueType;
    using Proxy = CSVParam<ProxyValue>;

    explicit BoundMenuParam(Proxy& boundProxy) : proxy(boundProxy) {}

    void SetValue(T v, Junctra::SV_ASPECT_TYPE aspect) override { proxy.SetValue(Wrap(v), aspect); }
    void BumpValue(T delta, Junctra::SV_ASPECT_TYPE aspect) override { proxy.BumpValue(Wrap(delta), aspect); }
    T GetValue() override { return FromProxy(ReadBoundValue(proxy)); }
    // The model's text of the value (aspect 0), in capitals unless it holds
    // a unit.
    std::string Display() override
    {
        return Proxy::Uppercase(proxy.GetValue(Junctra::SV_ASPECT_TEXT, false).toString());
    }
    // The model's enumeration text number v, in capitals unless it holds a
    // unit; "EMPTY" past the list.
    std::string Display(T v) override { return Proxy::Uppercase(proxy.GetEnum(EnumIndex(v))); }
    // Bound, and nothing received yet at the proxy's own aspect.
    bool Awaiting() override
    {
        Junctra::GuiSV* sv = proxy.registration.getSV();
        return sv != nullptr && !sv->isCurrentValueValid(proxy.Aspect());
    }
    // Asks the model for the enumeration texts again (a meter has none).
    void refresh() override
    {
        Junctra::GuiSV* sv = proxy.registration.getSV();
        if (sv && !proxy.IsMeter())
            sv->requestValue(Junctra::SV_ASPECT_ENUMS);
    }

    // The list index a value names. Integers and enumerations are read as
    // unsigned 32-bit numbers (a negative one indexes past every list); a
    // float is cut toward zero, NaN and anything below 1 give 0, and values
    // beyond the 32-bit range give its last index.
    static unsigned int EnumIndex(T v)
    {
        if constexpr (std::is_floating_point_v<T>) {
            const double d = static_cast<double>(v);
            if (std::isnan(d) || d < 1.0)
                return 0;
            if (d >= 4294967296.0)
                return 4294967295u;
            return static_cast<unsigned int>(d);
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<unsigned int>(static_cast<std::underlying_type_t<T>>(v));
        } else {
            return static_cast<unsigned int>(v);
        }
    }

    Proxy& proxy;

private:
    // The proxy's number as the record's type, saturated (an unsigned
    // proxy's value beyond a signed enumeration's range gives its largest).
    static T FromProxy(ProxyValue v)
    {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if constexpr (std::is_signed_v<U> && std::is_unsigned_v<ProxyValue>) {
                if (v > static_cast<ProxyValue>(std::numeric_limits<U>::max()))
                    return static_cast<T>(std::numeric_limits<U>::max());
            }
            return static_cast<T>(static_cast<U>(v));
        } else {
            return static_cast<T>(v);
        }
    }

    static OV2::PyxValue Wrap(T v)
    {
        if constexpr (std::is_same_v<Sent, float>) {
            return OV2::PyxValue(static_cast<float>(v));
        } else if constexpr (std::is_same_v<Sent, unsigned int>) {
            static_assert(std::is_unsigned_v<T>, "only an unsigned record sends an unsigned number");
            return OV2::PyxValue(static_cast<uint32_t>(v));
        } else if constexpr (std::is_enum_v<T>) {
            return OV2::PyxValue(static_cast<int32_t>(static_cast<std::underlying_type_t<T>>(v)));
        } else {
            static_assert(std::is_integral_v<T>, "a float record sends a float");
            return OV2::PyxValue(static_cast<int32_t>(v));
        }
    }
};

#endif
