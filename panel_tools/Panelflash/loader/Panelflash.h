#ifndef PANELTOOLS_PANELFLASH_H
#define PANELTOOLS_PANELFLASH_H

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "line/PanelLine.h"
#include "loader/PanelflashTimeouts.h"

class FrontPanel;

// The front panel's firmware loader: compares the version recorded in the
// flash root with the panel's, and when they differ (or the panel does not
// answer) checks the image, takes the panel into its ROM boot monitor,
// programs the image page by page, reads every word back, makes the panel
// boot from flash, resets it and records the version it then reports.
//
// Exit status: 0 when the panel is up to date or after an update that it
// answered; 1 when the boot monitor does not answer, when the image is
// missing or bad (the panel is then left as it was), when the panel does not
// answer again at the end, or when the version file cannot be written.
class Panelflash {
public:
    // Shows two lines on the LCD.
    using Display = std::function<void(const std::string& first, const std::string& second)>;

    Panelflash(FrontPanel& parser, std::ostream& errors, Display display, PanelflashTimeouts timeouts = {});

    int run();

private:
    bool panelAlive();
    bool requestVersion();
    bool enterBootMonitor();
    void programPages();
    bool validate();
    void bootNewFirmware();
    int finish();
    // Sends a boot-monitor command and waits for its prompt; printed when
    // shown is set.
    void command(const std::string& text, bool shown);
    void writeRegister(uint32_t address, uint32_t value, bool shown);

    FrontPanel& m_parser;
    std::ostream& m_errors;
    Display m_display;
    PanelflashTimeouts m_timeouts;
    PanelLine m_line;
    std::vector<uint8_t> m_image;
    unsigned char m_fileVersion = 0;
};

#endif
