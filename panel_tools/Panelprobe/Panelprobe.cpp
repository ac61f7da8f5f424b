// Panelprobe: tests the serial link to the front panel until the panel's echo
// differs from what was sent. No arguments; results on standard error.

#include <iostream>

#include "frontpanel/FrontPanel.h"
#include "probe/Panelprobe.h"

int main()
{
    Panelprobe probe(FrontPanel::getFrontPanelInstance(), std::cerr);
    return probe.run();
}
