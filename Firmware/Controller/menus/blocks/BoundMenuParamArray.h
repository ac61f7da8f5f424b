#ifndef CONTROLLER_MENUS_BLOCKS_BOUNDMENUPARAMARRAY_H
#define CONTROLLER_MENUS_BLOCKS_BOUNDMENUPARAMARRAY_H

#include <array>
#include <string>

#include "menus/blocks/BoundMenuParam.h"
#include "menus/blocks/CBlockMenuParam.h"
#include "menus/blocks/ReadBoundValue.h"
#include "menus/framework/CSVParam.h"
#include "values/PyxValue.h"

// A block-menu array record whose N values are model state variables, one
// proxy each (element i serves value i): the array counterpart of
// BoundMenuParam, with the same rules per element. Sets and bumps go to the
// model unchanged and store nothing here; reads take the proxy's held
// value; the texts are the model's. Record is the menu's array record
// (CGEQMenuParamArray<float, 31>, ...), ProxyValue the proxies' type and
// Sent the kind of number that travels. An index of N or more sends
// nothing, reads 0 and shows "". The template's own SetValue(i, v) (the
// record's clamped store, used by the change handlers) stays as it is.
template <class Record, class ProxyValue, class Sent> class BoundMenuParamArray : public Record {
public:
    using T = typename Record::ValueType;
    static constexpr unsigned N = Record::Size;
    using Proxy = CSVParam<ProxyValue>;
    using Proxies = std::array<Proxy, N>;

    explicit BoundMenuParamArray(Proxies& boundProxies) : proxies(boundProxies) {}

    using Record::SetValue;
    virtual void SetValue(unsigned int i, T v, Junctra::SV_ASPECT_TYPE aspect)
    {
        if (i < N)
            proxies[i].SetValue(Wrap(v), aspect);
    }
    void BumpValue(unsigned int i, T delta, Junctra::SV_ASPECT_TYPE aspect) override
    {
        if (i < N)
            proxies[i].BumpValue(Wrap(delta), aspect);
    }
    T GetValue(unsigned int i) override { return i < N ? static_cast<T>(ReadBoundValue(proxies[i])) : T{}; }
    // The model's text of value i (aspect 0), in capitals unless it holds a
    // unit.
    std::string Display(unsigned int i) override
    {
        if (i >= N)
            return std::string();
        return Proxy::Uppercase(proxies[i].GetValue(Junctra::SV_ASPECT_TEXT, false).toString());
    }
    // Enumeration text number v of element i's list, in capitals unless it
    // holds a unit; "EMPTY" past the list.
    std::string Display(unsigned int i, T v) override
    {
        if (i >= N)
            return std::string();
        return Proxy::Uppercase(proxies[i].GetEnum(Scalar::EnumIndex(v)));
    }

    Proxies& proxies;

private:
    // The scalar rules, for the list index a value names.
    using Scalar = BoundMenuParam<CBlockMenuParam<T, Record>, ProxyValue, Sent>;

    static OV2::PyxValue Wrap(T v)
    {
        if constexpr (std::is_same_v<Sent, float>)
            return OV2::PyxValue(static_cast<float>(v));
        else
            return OV2::PyxValue(static_cast<int32_t>(v));
    }
};

#endif
