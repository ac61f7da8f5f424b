#ifndef CONTROLLER_MENUS_BLOCKS_FENRIXMENU_H
#define CONTROLLER_MENUS_BLOCKS_FENRIXMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The feedback suppressor's menu: one page in every configuration.
// initialize (once, at the model's first completed configuration) fills
// the records and opens the page; reconfig (at every completed
// configuration) binds the 44 state variables of "Preset"/"Fenrix"; OnEntry
// copies the model's values in and shows the page. Clear mode and the
// selected filter keep their values across visits.
class CFenrixMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;
};

extern CFenrixMenu _FenrixMenu;

// "FENRIX MENU": a FenrixEditor over MenuFenrixParamList, nine rows.
extern sMenuItem MenuFenrix;

namespace FenrixMenu {
sMenuItem* GetRootMenu();
} // namespace FenrixMenu

#endif
