#ifndef CONTROLLER_MENUS_BLOCKS_COMPMENU_H
#define CONTROLLER_MENUS_BLOCKS_COMPMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The compressor's menu: one page (CompEditor) over the lists of the
// compressor types. initialize (once, at the model's first completed
// configuration) fills the records and builds the page; reconfig (at every
// completed configuration) binds the six settings to the mode's change
// handlers; OnEntry copies the model's values in, binds the two meters and
// shows the page; leaving the menu releases the meters, so their readings
// arrive only while the page is shown.
class CCompMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;

protected:
    void ReleaseOnExit() override;
};

extern CCompMenu _CompMenu;

// The root item "COMPRESSOR MENU", whose factory makes the page over
// MenuCompMainParamList.
extern sMenuItem MenuCompMain;

namespace CompMenu {
sMenuItem* GetRootMenu();
}

#endif
