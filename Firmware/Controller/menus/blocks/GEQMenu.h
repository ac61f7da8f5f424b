#ifndef CONTROLLER_MENUS_BLOCKS_GEQMENU_H
#define CONTROLLER_MENUS_BLOCKS_GEQMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The graphic EQ's menu. With a stereo GEQ its root is the stereo page;
// with dual mono a list of the left and the right page. initialize (once,
// at the model's first completed configuration) fills the records and
// opens the stereo page; reconfig (at every completed configuration) binds
// all three sides' 99 state variables, whichever blocks the chain holds,
// and rebuilds the stack for EqMenuConfig; OnEntry copies the model's
// values in and shows the top page.
class CGEQMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;
};

extern CGEQMenu _GEQMenu;

// Each side's page ("STEREO GEQ MENU", "LEFT GEQ MENU", "RIGHT GEQ MENU":
// a GEQEditor over the side's list, 33 rows, no "DONE" row), and the
// dual-mono root "LR MENU": a list of the left and the right item, three
// rows from LCD line 8.
extern sMenuItem StereoMenuGEQ;
extern sMenuItem LeftMenuGEQ;
extern sMenuItem RightMenuGEQ;
extern sMenuItem LRMenuGEQItems[2];
extern sMenuItem LRMenuGEQ;

namespace GEQMenu {
// LRMenuGEQ when EqMenuConfig holds 1, else StereoMenuGEQ.
sMenuItem* GetRootMenu();
} // namespace GEQMenu

#endif
