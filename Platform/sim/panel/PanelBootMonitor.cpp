/*
 * Bytes gather in a pending buffer until "#" arrives, then the finished command is logged and run,
 * and its reply goes back to the caller of feed. Memory commands pass through write and read,
 * which treat flash and the few modelled registers as one address space. Programming depends on
 * order: words first fill the latch, and a later flash command copies the whole latch into one
 * page. A reset command only raises a flag, which stays up until takeReset collects it.
 */
#include "sim/panel/PanelBootMonitor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "serial/PanelFirmware.h"

namespace Platform {
namespace {

constexpr uint32_t kFlashMode = 0x400E0A00;
constexpr uint32_t kFlashCommand = 0x400E0A04;
constexpr uint32_t kFlashStatus = 0x400E0A08;
constexpr uint32_t kResetControl = 0x400E1400;
constexpr uint32_t kResetMode = 0x400E1408;
constexpr std::size_t kFlashSize = kPanelFlashPages * kPanelFlashPageSize;
constexpr std::size_t kLongestCommand = 64;

// The length limit keeps the value within 32 bits. The digit check comes before strtoul, which
// would also accept blanks, a sign or a "0x" prefix. On failure the value is left as it was.
bool parseHex(const std::string& text, uint32_t& value)
{
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    value = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

// The lower bound is tested first, because the unsigned subtraction would wrap for an address
// below the flash.
bool inFlash(uint32_t address) { return address >= kPanelFlashBase && address - kPanelFlashBase < kFlashSize; }

} // namespace

PanelBootMonitor::PanelBootMonitor() : m_flash(kFlashSize, 0xFF), m_latch(kPanelFlashPageSize, 0xFF) {}

// Only the state of the line is cleared: flash, latch, boot bit, command history and an
// uncollected reset all survive.
void PanelBootMonitor::restart()
{
    m_pending.clear();
    m_terminal = false;
}

std::string PanelBootMonitor::feed(uint8_t byte)
{
    if (byte != '#') {
        // Bounds the buffer when no "#" comes; further bytes are dropped until one does.
        if (m_pending.size() < kLongestCommand)
            m_pending.push_back(static_cast<char>(byte));
        return {};
    }
    const std::string command = m_pending;
    m_pending.clear();
    m_commands.push_back(command + "#");
    if (m_commands.size() > kCommandHistory)
        m_commands.pop_front();
    return run(command);
}

std::string PanelBootMonitor::run(const std::string& command)
{
    // In non-interactive mode a write, or a command not understood, is answered with nothing at
    // all.
    const std::string prompt = m_terminal ? "\n\r>" : "";
    if (command.empty())
        return ">";
    if (command == "T") {
        m_terminal = true;
        return "\n\r>";
    }
    if (command == "N") {
        m_terminal = false;
        return "\r";
    }
    const std::size_t comma = command.find(',');
    uint32_t address = 0;
    if (comma == std::string::npos || !parseHex(command.substr(1, comma - 1), address))
        return prompt; // not understood: the monitor waits for the next command
    if (command[0] == 'W') {
        uint32_t value = 0;
        if (parseHex(command.substr(comma + 1), value))
            write(address, value);
        return prompt;
    }
    // A read has nothing after its comma; with anything there it gets just the prompt.
    if (command[0] == 'w' && comma + 1 == command.size()) {
        const uint32_t value = read(address);
        if (m_terminal) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
            return "\n\r" + std::string(text) + "\n\r>";
        }
        // The word 0x12345678 leaves as the bytes 78 56 34 12.
        std::string raw;
        for (int i = 0; i < 4; ++i)
            raw.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return raw;
    }
    return prompt;
}

void PanelBootMonitor::write(uint32_t address, uint32_t value)
{
    if (inFlash(address)) {
        // The latch has no page of its own, so only the offset within the page counts, rounded
        // down to a word: 0x400106 lands at latch offset 4. The page is named later, by the flash
        // command.
        const std::size_t at = (address - kPanelFlashBase) % kPanelFlashPageSize & ~std::size_t{3};
        for (std::size_t i = 0; i < 4; ++i)
            m_latch[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return;
    }
    switch (address) {
    case kFlashMode: m_flashMode = value; break;
    case kFlashCommand: {
        if ((value >> 24) != 0x5A)
            break; // without its key the controller ignores the command
        // For 0x5A000103 the argument is 1, so the latch goes to page 1; in 0x5A00010B the same
        // field selects the boot bit.
        const uint32_t argument = (value >> 8) & 0x3FF;
        if ((value & 0xFF) == 0x03 && argument < kPanelFlashPages) {
            std::copy(m_latch.begin(), m_latch.end(),
                      m_flash.begin() + static_cast<std::ptrdiff_t>(argument * kPanelFlashPageSize));
            // Erased again so that the next page does not inherit this page's words.
            std::fill(m_latch.begin(), m_latch.end(), 0xFF);
        } else if ((value & 0xFF) == 0x0B && argument == 1) {
            m_bootFromFlash = true;
        }
        break;
    }
    case kResetControl:
        if (value == 0xA500000D)
            m_reset = true;
        break;
    case kResetMode:
    default: break;
    }
}

uint32_t PanelBootMonitor::read(uint32_t address) const
{
    uint32_t value = 0;
    if (inFlash(address)) {
        const std::size_t at = (address - kPanelFlashBase) & ~std::size_t{3};
        for (std::size_t i = 0; i < 4 && at + i < m_flash.size(); ++i)
            value |= static_cast<uint32_t>(m_flash[at + i]) << (8 * i);
        // Both addresses are rounded down to their word, so a fault set on any byte of it shows.
        // Only the value read is altered; the stored flash keeps its contents.
        if (m_readFault && (*m_readFault & ~3u) == (address & ~3u))
            value ^= 1;
    } else if (address == kFlashStatus) {
        value = m_busy ? 0 : 1;
    } else if (address == kFlashMode) {
        value = m_flashMode;
    }
    return value;
}

bool PanelBootMonitor::takeReset()
{
    const bool reset = m_reset;
    m_reset = false;
    return reset;
}

std::vector<uint8_t> PanelBootMonitor::flash(std::size_t offset, std::size_t size) const
{
    // The offset is clamped first so that the subtraction below cannot wrap; an offset past the
    // end gives an empty result.
    offset = std::min(offset, m_flash.size());
    size = std::min(size, m_flash.size() - offset);
    return std::vector<uint8_t>(m_flash.begin() + static_cast<std::ptrdiff_t>(offset),
                                m_flash.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

void PanelBootMonitor::setFlash(std::size_t offset, const std::vector<uint8_t>& bytes)
{
    // Goes straight into the flash without touching the latch; bytes beyond the end are dropped.
    for (std::size_t i = 0; i < bytes.size() && offset + i < m_flash.size(); ++i)
        m_flash[offset + i] = bytes[i];
}

} // namespace Platform
