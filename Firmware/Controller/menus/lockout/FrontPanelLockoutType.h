#ifndef CONTROLLER_MENUS_LOCKOUT_FRONTPANELLOCKOUTTYPE_H
#define CONTROLLER_MENUS_LOCKOUT_FRONTPANELLOCKOUTTYPE_H

#include <string>

#include "menus/framework/CMenuParam.h"

// The lock-out menu's parameter family.
template <class T>
class CLockOutMenuParam : public CMenuParam<T> {};

// The front-panel lock-out level, 0 to 3: 0 unlocked; 1 everything but
// BACK locked; 2 the Fenrix key works too; 3 the mute keys as well. It is
// the controller's own setting and never goes to the model.
class FrontPanelLockoutType : public CLockOutMenuParam<int> {
public:
    std::string Display() override { return Display(value); }
    // The level's text; "Error" outside 0 to 3.
    std::string Display(int v) override;
};

extern FrontPanelLockoutType FrontPanelLockout;

#endif
