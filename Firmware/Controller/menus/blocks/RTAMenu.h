#ifndef CONTROLLER_MENUS_BLOCKS_RTAMENU_H
#define CONTROLLER_MENUS_BLOCKS_RTAMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The menu of the real-time analyser and the signal generator: one page
// (RTAEditor) over the six RTA records. initialize (once, at the model's
// first completed configuration) fills the records and builds the page;
// reconfig (at every completed configuration) binds the four model records
// to the mode's change handlers; OnEntry copies the model's values in and
// shows the page.
class CRTAMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;
};

extern CRTAMenu _RTAMenu;

// The root item "RTA MENU", whose factory makes the page over
// MenuRTAParamList without a "DONE" row.
extern sMenuItem MenuRTA;

namespace RTAMenu {
sMenuItem* GetRootMenu();
}

#endif
