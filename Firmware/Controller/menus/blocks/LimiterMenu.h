#ifndef CONTROLLER_MENUS_BLOCKS_LIMITERMENU_H
#define CONTROLLER_MENUS_BLOCKS_LIMITERMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The menu of the output limiters, shaped by the crossover layout
// (LimiterMenuConfig): a list of the High, Mid and Low bands' pages, a list
// of High and Low, or the High band's page alone. initialize (once) fills
// the records and opens the three-band list; reconfig (at every completed
// configuration) binds each band's enable, threshold and Glidek and opens
// the root of the configured shape; OnEntry copies the model's values in,
// binds the three gain-reduction readings and shows the top page; leaving
// releases the readings.
class CLimiterMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;

protected:
    void ReleaseOnExit() override;
};

extern CLimiterMenu _LimiterMenu;

// A band's page: "LOW OUTPUT LIMITER MENU" ... with the title "LOW" ...,
// three rows, no "DONE" row.
extern sMenuItem MenuLowLimiter;
extern sMenuItem MenuMidLimiter;
extern sMenuItem MenuHighLimiter;
// The lists of the bands: High, Mid, Low ("2x5,2x6 MENU") and High, Low
// ("2x3,2x4 MENU"), three rows from LCD line 8.
extern sMenuItem MenuLimiterHMLItems[3];
extern sMenuItem MenuLimiterHML;
extern sMenuItem MenuLimiterHLItems[2];
extern sMenuItem MenuLimiterHL;

namespace LimiterMenu {
// The root of LimiterMenuConfig's shape: 1 the High/Low list, 2 the High
// page, anything else the three-band list.
sMenuItem* GetRootMenu();
} // namespace LimiterMenu

#endif
