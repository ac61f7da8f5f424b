#ifndef CONTROLLER_MENUS_WIZARD_CWIZARDMENUPARAM_H
#define CONTROLLER_MENUS_WIZARD_CWIZARDMENUPARAM_H

#include "menus/framework/CMenuParam.h"

// The wizard menu's parameter family: the framework's record as it is.
template <class T>
class CWizardMenuParam : public CMenuParam<T> {};

#endif
