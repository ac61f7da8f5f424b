#ifndef CONTROLLER_MENUS_CMENUPARAM_H
#define CONTROLLER_MENUS_CMENUPARAM_H

#include <string>

#include "menus/framework/MenuFormat.h"
#include "menus/framework/MenuParamArithmetic.h"
#include "net/GuiSV.h"

// The object behind one menu entry: its value (for a controller setting) or
// the way to it (a model-bound entry overrides the value operations), its
// limits, step, label and display format. Each menu's parameter family
// (C<Menu>MenuParam<T>) is this template; each entry derives a class of its
// own with one global object. Callers hold the state mutex.
template <class T>
class CMenuParam {
public:
    CMenuParam() = default;
    CMenuParam(CMenuParam const&) = delete;
    CMenuParam& operator=(CMenuParam const&) = delete;
    virtual ~CMenuParam() = default;

    // Clamped to max, then to min (so min wins when min > max); the aspect
    // only matters to model-bound entries.
    virtual void SetValue(T v, Junctra::SV_ASPECT_TYPE aspect);
    virtual T GetValue() { return value; }
    // Moves by delta without wrapping; a value outside the range first goes
    // to the nearer limit. Stored through SetValue with aspect 1.
    virtual void BumpValue(T delta, Junctra::SV_ASPECT_TYPE aspect);
    // Hook where a local setting applies itself.
    virtual void Update(T) {}
    virtual T GetMax() { return max; }
    virtual std::string Display() { return Display(value); }
    virtual std::string Display(T v) { return MenuFormat::print(format, v); }
    // Hook where a model-bound entry asks for its enumeration texts again.
    virtual void refresh() {}
    // Whether a model-bound entry still waits for the model's first value
    // (a local setting always holds one).
    virtual bool Awaiting() { return false; }

    T value{};
    T defaultValue{};
    T max{};
    T min{};
    T step{};
    std::string label;
    std::string format;
};

template <class T>
void CMenuParam<T>::SetValue(T v, Junctra::SV_ASPECT_TYPE)
{
    value = MenuParamArithmetic::clamped(v, min, max);
}

template <class T>
void CMenuParam<T>::BumpValue(T delta, Junctra::SV_ASPECT_TYPE)
{
    SetValue(MenuParamArithmetic::bumped(value, delta, min, max), Junctra::SV_ASPECT_UNITS);
}

#endif
