#ifndef CONTROLLER_MENUS_BLOCKS_CROSSOVERMENU_H
#define CONTROLLER_MENUS_BLOCKS_CROSSOVERMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The crossover's menu behind the XOVER key: one page per output band of
// the chain's crossover layout (high, mid, low, mono sub), under a list of
// the bands, or the high band's page alone in the one-band layout.
// initialize (once, at the model's first completed configuration) fills the
// 25 records and opens the list of the three-band layout; reconfig (at
// every completed configuration) binds the 24 model values to the mode's
// change handlers and rebuilds the stack for CrossoverMenuConfig; OnEntry
// copies the model's values in and shows the top page.
class CCrossoverMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;
};

extern CCrossoverMenu _CrossoverMenu;

// The band pages (a CrossoverEditor over the band's list, six rows, no
// "DONE" row).
extern sMenuItem MenuMonoSub;
extern sMenuItem MenuLowBand3;
extern sMenuItem MenuLowBand2;
extern sMenuItem MenuMidBand;
extern sMenuItem MenuHighBand;

// The band lists of the layouts, each a list of three rows from LCD line 8
// that previews its highlighted band's page.
extern sMenuItem MenuCrossoverHMLItems[3];
extern sMenuItem MenuCrossoverHMSItems[3];
extern sMenuItem MenuCrossoverHLItems[2];
extern sMenuItem MenuCrossoverHSItems[2];
extern sMenuItem MenuCrossoverHML;
extern sMenuItem MenuCrossoverHMS;
extern sMenuItem MenuCrossoverHL;
extern sMenuItem MenuCrossoverHS;

namespace CrossoverMenu {
// The root of CrossoverMenuConfig: 0 MenuCrossoverHML, 1 MenuCrossoverHMS,
// 2 MenuCrossoverHL, 3 MenuCrossoverHS, 4 (and anything the record's limits
// let through) MenuHighBand.
sMenuItem* GetRootMenu();
// The chain's crossover layout as the mode holds it (CrossoverConfig: 0
// "2X2" ... 4 "2X6") made the menu's configuration: 4 - c within
// CrossoverMenuConfig's limits; any other value leaves it as it was.
void MapCrossoverConfig();
} // namespace CrossoverMenu

#endif
