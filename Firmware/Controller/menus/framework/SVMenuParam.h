#ifndef CONTROLLER_MENUS_SVMENUPARAM_H
#define CONTROLLER_MENUS_SVMENUPARAM_H

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "menus/framework/CSVParam.h"
#include "menus/framework/MenuParamArithmetic.h"

// A menu entry that stands for a model state variable: every value
// operation goes to its proxy (sv<Name>) and nothing is stored locally; the
// model's answer comes back through the proxy's callback. Family is the
// menu's parameter family for T (C<Menu>MenuParam<T>). Int, float and bool
// entries use a proxy of their own type, enumerated and unsigned ones the
// unsigned int proxy.
template <class T>
using ProxyValueOf = std::conditional_t<std::is_enum_v<T> || (std::is_unsigned_v<T> && !std::is_same_v<T, bool>),
                                        unsigned int, T>;

template <class Family, class T>
class SVMenuParam : public Family {
public:
    using Proxy = CSVParam<ProxyValueOf<T>>;
    explicit SVMenuParam(Proxy& boundProxy) : proxy(boundProxy) {}

    void SetValue(T v, Junctra::SV_ASPECT_TYPE aspect) override { proxy.SetValue(ToValue(v), aspect); }
    T GetValue() override { return static_cast<T>(proxy.GetValue(false)); }
    void BumpValue(T v, Junctra::SV_ASPECT_TYPE aspect) override { proxy.BumpValue(ToValue(v), aspect); }
    // The model's own text of the value.
    std::string Display() override
    {
        return Proxy::Uppercase(proxy.GetValue(Junctra::SV_ASPECT_TEXT, false).toString());
    }
    // The model's enumeration text of v; "EMPTY" when it has none.
    std::string Display(T v) override { return Proxy::Uppercase(proxy.GetEnum(Index(v))); }
    void refresh() override
    {
        Junctra::GuiSV* sv = proxy.registration.getSV();
        if (sv && !proxy.IsMeter())
            sv->requestValue(Junctra::SV_ASPECT_ENUMS);
    }

    Proxy& proxy;

private:
    static OV2::PyxValue ToValue(T v)
    {
        if constexpr (std::is_same_v<T, bool>)
            return OV2::PyxValue(static_cast<int>(v));
        else if constexpr (std::is_enum_v<T>)
            return OV2::PyxValue(static_cast<unsigned int>(v));
        else
            return OV2::PyxValue(v);
    }
    // A negative or out-of-range value indexes past every list.
    static unsigned int Index(T v)
    {
        const double d = static_cast<double>(MenuParamArithmetic::widen(v));
        if (!(d >= 0) || d >= static_cast<double>(std::numeric_limits<unsigned int>::max()))
            return std::numeric_limits<unsigned int>::max();
        return static_cast<unsigned int>(d);
    }
};

#endif
