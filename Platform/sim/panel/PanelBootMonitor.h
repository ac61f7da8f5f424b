#ifndef PLATFORM_PANELBOOTMONITOR_H
#define PLATFORM_PANELBOOTMONITOR_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The panel microcontroller's ROM boot monitor: text commands ending in "#"
// with lower-case hexadecimal numbers. "#" answers the prompt ">", "T#"
// (terminal mode) answers a new line and ">", "N#" (non-interactive mode) a
// carriage return. "Waddr,value#" writes a word ("\n\r>" in terminal mode);
// "waddr,#" reads one: its text "0x%08x" and ">" in terminal mode, four raw
// bytes (lowest first) in non-interactive mode.
//
// The flash (256 pages of 256 bytes at 0x400000) is written the way the chip
// does it: words written into the flash range land in a page latch, and the
// erase-and-write command (0x5A000003 + page << 8 to 0x400E0A04) puts the
// latch into that page, erased bytes (0xFF) where nothing was written; the
// command 0x5A00010B sets the boot-from-flash bit. The status register
// 0x400E0A08 reads 1 (ready). 0xA500000D to the reset control register
// 0x400E1400 resets the chip.
class PanelBootMonitor {
public:
    // Commands kept for the test side: several whole programmings of the flash.
    static constexpr std::size_t kCommandHistory = 131072;

    PanelBootMonitor();

    // The chip starts the monitor: no command pending, non-interactive mode.
    void restart();
    // Takes one byte from the line; returns what the monitor answers.
    std::string feed(uint8_t byte);

    // True once after a reset command.
    bool takeReset();
    bool bootFromFlash() const { return m_bootFromFlash; }
    void setBootFromFlash(bool on) { m_bootFromFlash = on; }
    std::vector<uint8_t> flash(std::size_t offset, std::size_t size) const;
    void setFlash(std::size_t offset, const std::vector<uint8_t>& bytes);
    // The latest kCommandHistory commands as they came, with their "#",
    // oldest first.
    std::vector<std::string> commands() const { return {m_commands.begin(), m_commands.end()}; }
    // Reads of this address return the word with its lowest bit flipped.
    void setReadFault(std::optional<uint32_t> address) { m_readFault = address; }
    // A busy flash's status register reads 0.
    void setBusy(bool busy) { m_busy = busy; }
    bool terminalMode() const { return m_terminal; }

private:
    std::string run(const std::string& command);
    void write(uint32_t address, uint32_t value);
    uint32_t read(uint32_t address) const;

    std::vector<uint8_t> m_flash;
    std::vector<uint8_t> m_latch;
    std::string m_pending;
    std::deque<std::string> m_commands;
    bool m_terminal = false;
    bool m_bootFromFlash = true;
    bool m_reset = false;
    bool m_busy = false;
    uint32_t m_flashMode = 0;
    std::optional<uint32_t> m_readFault;
};

} // namespace Platform

#endif
