#ifndef CONTROLLER_MENUS_WIZARD_WIZARDTEXTPLACEMENT_H
#define CONTROLLER_MENUS_WIZARD_WIZARDTEXTPLACEMENT_H

#include "window/window.h"

// Where a wizard page puts its text lines for a justification: 0 from x 0,
// 1 ending at x 127 (the left placement mirrored), 2 centred on x 64. The
// page table passes only 0 and 2; any other value is placed as 0, as the
// window library places an unknown justification.
struct WizardTextPlacement {
    unsigned x;
    window::eJustification justification;

    static WizardTextPlacement Of(window::eJustification j)
    {
        switch (j) {
        case window::JUSTIFY_RIGHT: return WizardTextPlacement{127, window::JUSTIFY_RIGHT};
        case window::JUSTIFY_CENTER: return WizardTextPlacement{64, window::JUSTIFY_CENTER};
        default: return WizardTextPlacement{0, window::JUSTIFY_LEFT};
        }
    }
};

#endif
