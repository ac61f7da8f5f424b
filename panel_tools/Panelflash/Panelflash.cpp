// Panelflash: brings the front panel's firmware to the version shipped in the
// flash root. No arguments; progress and errors on standard error.

#include <iostream>

#include "frontpanel/FrontPanel.h"
#include "loader/Panelflash.h"
#include "process/DisplayMessage.h"

int main()
{
    Panelflash loader(FrontPanel::getFrontPanelInstance(), std::cerr,
                      [](const std::string& first, const std::string& second) {
                          Platform::showDisplayMessage(first, second);
                      });
    return loader.run();
}
