#ifndef CONTROLLER_MENUS_GENERICPARAMETEREDITOR_H
#define CONTROLLER_MENUS_GENERICPARAMETEREDITOR_H

#include <cmath>
#include <string>
#include <type_traits>

#include "menus/framework/FloatEditorBase.h"
#include "net/GuiSV.h"

// The slider page of a menu parameter: each encoder step bumps the
// parameter at once; the value text is the parameter's own Display().
// The parameter is not owned (it lives as long as its menu).
template <class T>
class GenericParameterEditor : public FloatEditorBase {
public:
    using Value = std::decay_t<decltype(std::declval<T&>().GetValue())>;

    GenericParameterEditor(IEditorHost* editorHost, T* param)
        : FloatEditorBase(editorHost, param->label, static_cast<float>(param->min), static_cast<float>(param->GetMax())),
          parameter(param)
    {
    }

    void BumpValue(float delta) override { parameter->BumpValue(StepOf(delta), Junctra::SV_ASPECT_UNITS); }
    float GetValue() override { return static_cast<float>(parameter->GetValue()); }
    std::string GetValueText(float) override { return parameter->Display(); }

    // A step count as the parameter's value type, cut toward zero; for an
    // unsigned type a negative step becomes its two's complement, which the
    // parameter reads back as negative.
    static Value StepOf(float delta)
    {
        const auto whole = static_cast<long long>(std::trunc(delta));
        return static_cast<Value>(whole);
    }

protected:
    T* parameter;
};

#endif
