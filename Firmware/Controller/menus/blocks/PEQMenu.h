#ifndef CONTROLLER_MENUS_BLOCKS_PEQMENU_H
#define CONTROLLER_MENUS_BLOCKS_PEQMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The menu of the four parametric EQs: a list of the blocks the crossover
// layout has (the room EQ and High always, Low from three outputs on, Mid
// with five or six), each opening its block's page (PEQEditor).
// initialize (once, at the model's first completed configuration) fills the
// 169 records and opens the full list; reconfig (at every completed
// configuration) binds all 168 model records, in every layout, to the
// mode's change handlers and opens the list of the current layout; OnEntry
// copies the model's values in and shows the top page.
class CPEQMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;
};

extern CPEQMenu _PEQMenu;

// Each block's entry, opening its page over its 42 records.
extern sMenuItem MenuPrePEQ;
extern sMenuItem MenuHighPEQ;
extern sMenuItem MenuMidPEQ;
extern sMenuItem MenuLowPEQ;

// The three block lists: all four blocks ("2x5,2x6 MENU"), without Mid
// ("2x3,2x4 MENU") and the room EQ and High alone ("2x2 MENU").
extern sMenuItem MenuPeqHMLItems[4];
extern sMenuItem MenuPeqHLItems[3];
extern sMenuItem MenuPeqHItems[2];
extern sMenuItem MenuPeqHML;
extern sMenuItem MenuPeqHL;
extern sMenuItem MenuPeqH;

namespace PEQMenu {
// The block list that PeqMenuConfig selects (0 all, 1 without Mid, 2
// room EQ and High).
sMenuItem* GetRootMenu();
} // namespace PEQMenu

#endif
