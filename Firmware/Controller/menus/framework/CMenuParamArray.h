#ifndef CONTROLLER_MENUS_CMENUPARAMARRAY_H
#define CONTROLLER_MENUS_CMENUPARAMARRAY_H

#include <array>
#include <string>

#include "menus/framework/CMenuParam.h"

// N values of one kind with shared limits and format and a label each (the
// band gains of a graphic EQ, the filters of a block). Every element follows
// the scalar rules; an element index of N or more is ignored (reads give a
// zero value and an empty text).
template <class T, unsigned N>
class CMenuParamArray {
public:
    CMenuParamArray() = default;
    CMenuParamArray(CMenuParamArray const&) = delete;
    CMenuParamArray& operator=(CMenuParamArray const&) = delete;
    virtual ~CMenuParamArray() = default;

    virtual void SetValue(unsigned int i, T v)
    {
        if (i < N)
            value[i] = MenuParamArithmetic::clamped(v, min, max);
    }
    virtual T GetValue(unsigned int i) { return i < N ? value[i] : T{}; }
    virtual void BumpValue(unsigned int i, T delta, Junctra::SV_ASPECT_TYPE)
    {
        if (i < N)
            SetValue(i, MenuParamArithmetic::bumped(value[i], delta, min, max));
    }
    virtual void Update(unsigned int, T) {}
    virtual std::string Display(unsigned int i) { return i < N ? Display(i, value[i]) : std::string(); }
    virtual std::string Display(unsigned int, T v) { return MenuFormat::print(format, v); }

    std::array<T, N> value{};
    T defaultValue{};
    T max{};
    T min{};
    T step{};
    std::array<std::string, N> label;
    std::string format;
};

#endif
