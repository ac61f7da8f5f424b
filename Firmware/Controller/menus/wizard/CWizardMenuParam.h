#ifndef CONTROLLER_MENUS_WIZARD_CWIZARDMENUPARAM_H
#define CONTROLLER_MENUS_WIZARD_CWIZARDMENUPARAM_H

#include <string>

#include "menus/blocks/BlockMenuFormat.h"
#include "menus/framework/CMenuParam.h"

// The wizard menu's parameter family: the framework's record (clamped
// sets, steps that stop at the limits, an unsigned value stepped by a
// signed step) whose value text is the format printed into the unit's
// 20-byte buffer, so at most 19 characters.
template <class T>
class CWizardMenuParam : public CMenuParam<T> {
public:
    using ValueType = T;

    std::string Display(T v) override { return BlockMenuFormat::print(this->format, v); }
    using CMenuParam<T>::Display;
};

#endif
