#include "menus/lockout/CLockOutMenu.h"

#include <functional>

#include "menus/framework/EditorNew.h"
#include "menus/framework/NameGenerators.h"
#include "menus/lockout/FrontPanelLockoutEditor.h"
#include "menus/lockout/FrontPanelLockoutType.h"

FrontPanelLockoutType FrontPanelLockout;

std::string FrontPanelLockoutType::Display(int v)
{
    if (v < 0)
        return "Error";
    return StaticFrontPanelLockoutTypeGenerator(static_cast<unsigned int>(v));
}

std::string FrontPanelLockoutGenerator(std::string label) { return label + FrontPanelLockout.Display(); }

sMenuItem MenuFrontPanelLockout = {
    std::bind(FrontPanelLockoutGenerator, std::string("FRONT PANEL LOCKOUT : ")),
    std::bind(EditorNew4<FrontPanelLockoutEditor<FrontPanelLockoutType>, FrontPanelLockoutType*,
                         std::string (*)(unsigned int), int>,
              std::placeholders::_1, &FrontPanelLockout, &StaticFrontPanelLockoutTypeGenerator, 4),
};

CLockOutMenu _LockOutMenu;

sMenuItem& LockOutMenu::GetRootMenu() { return MenuFrontPanelLockout; }

void CLockOutMenu::initialize(IModeEventHandler* callingMode)
{
    mode = callingMode;
    FrontPanelLockout.value = 0;
    FrontPanelLockout.defaultValue = 0;
    FrontPanelLockout.max = 3;
    FrontPanelLockout.min = 0;
    FrontPanelLockout.step = 1;
    // Before the chooser is made: it takes the label as its title.
    FrontPanelLockout.label = "System Lockout";
    FrontPanelLockout.format = "%d";
    stack.Clear();
    OnEditorCreated(LockOutMenu::GetRootMenu().factory(this));
}

void CLockOutMenu::OnEntry()
{
    stack.Activate();
    stack.Draw();
}
