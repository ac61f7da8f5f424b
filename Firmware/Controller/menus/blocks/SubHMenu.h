#ifndef CONTROLLER_MENUS_BLOCKS_SUBHMENU_H
#define CONTROLLER_MENUS_BLOCKS_SUBHMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The sub-harmonic synthesiser's menu: one page in every configuration.
// initialize (once) fills the records and opens the page; reconfig binds
// the four settings; OnEntry copies them in, binds the three meters (their
// value only) and shows the page; OnExit releases the meters, so the model
// sends meter values only while the page is shown.
class CSubHMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;

protected:
    void ReleaseOnExit() override;
};

extern CSubHMenu _SubHMenu;

// "SUBHARMONIC SYNTH MENU": a SubHEditor over MenuSubHParamList, four rows.
extern sMenuItem MenuSubH;

namespace SubHMenu {
sMenuItem* GetRootMenu();
} // namespace SubHMenu

#endif
