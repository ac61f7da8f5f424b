#ifndef CONTROLLER_MENUS_BLOCKS_DELAYMENU_H
#define CONTROLLER_MENUS_BLOCKS_DELAYMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The delays' menu behind the DELAY key: a list of the input delay and the
// output delays of the chain's crossover layout, each opening its page.
// initialize (once, at the model's first completed configuration) fills the
// nine records and opens the list of all four; reconfig (at every
// completed configuration) binds the eight model values to the mode's
// change handlers and rebuilds the stack for DelayMenuConfig; OnEntry
// copies the model's values in and shows the top page.
class CDelayMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;
};

extern CDelayMenu _DelayMenu;

// The delay pages (a DelayEditor over the delay's list, two rows, no
// "DONE" row).
extern sMenuItem MenuLowDelay;
extern sMenuItem MenuMidDelay;
extern sMenuItem MenuHighDelay;
extern sMenuItem MenuPreDelay;

// The lists of the layouts, each three rows from LCD line 8 that preview
// the highlighted delay's page.
extern sMenuItem MenuDelayHMLItems[4];
extern sMenuItem MenuDelayHLItems[3];
extern sMenuItem MenuDelayHItems[2];
extern sMenuItem MenuDelayHML;
extern sMenuItem MenuDelayHL;
extern sMenuItem MenuDelayH;

namespace DelayMenu {
// The root of DelayMenuConfig: 0 MenuDelayHML, 1 MenuDelayHL, 2 (and
// anything the record's limits let through) MenuDelayH.
sMenuItem* GetRootMenu();
// The chain's crossover layout as the mode holds it (CrossoverConfig: 0
// "2X2" ... 4 "2X6") made the menu's configuration: 0 gives 2, 1 and 2 give
// 1, 3 and 4 give 0, within DelayMenuConfig's limits; any other value
// leaves it as it was.
void MapCrossoverConfig();
} // namespace DelayMenu

#endif
