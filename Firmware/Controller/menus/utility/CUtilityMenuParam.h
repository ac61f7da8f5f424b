#ifndef CONTROLLER_MENUS_UTILITY_CUTILITYMENUPARAM_H
#define CONTROLLER_MENUS_UTILITY_CUTILITYMENUPARAM_H

#include "menus/framework/CMenuParam.h"

// The utility menu's parameter family: the framework's record, value
// operations and text as they are; each utility setting derives from it.
template <class T>
class CUtilityMenuParam : public CMenuParam<T> {};

#endif
