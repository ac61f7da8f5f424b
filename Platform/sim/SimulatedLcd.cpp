/*
 * Plays the LCD controller on the SPI bus and keeps what the host sent for the test side to ask
 * for. Two inputs drive it: the PIO watcher follows the reset line through onLines, and the bus
 * delivers transfers to write, which refuses them while that line is low. Both inputs and the
 * getters meet at m_lock, and the getters hand out copies.
 */
#include "sim/SimulatedLcd.h"

#include <algorithm>

#include "sim/Board.h"
#include "sim/BoardLines.h"

namespace Platform {

namespace {
constexpr uint8_t kSetContrast = 0x81;
constexpr uint8_t kContrastMask = 0x3F;
} // namespace

SimulatedLcd::SimulatedLcd()
{
    // The starting level decides whether the first rise of the line counts as a reset pulse: it
    // does only if the line was low here.
    m_inReset = (board().pioA().pinLevels() & BoardLine::kLcdReset) == 0;
    m_watcher = board().pioA().addWatcher([this](uint32_t changed, uint32_t levels) { onLines(changed, levels); });
    board().spi().attach("/dev/spi1", kChipSelect, this);
}

SimulatedLcd::~SimulatedLcd()
{
    // The bus and the PIO block both hold this object's address, so both links are cut before its
    // members go.
    board().spi().detach("/dev/spi1", kChipSelect);
    board().pioA().removeWatcher(m_watcher);
}

// A pulse is counted at the rising edge, once the line has been seen low. Going low also drops a
// contrast byte still awaited, while the frame and the histories stay.
void SimulatedLcd::onLines(uint32_t changed, uint32_t levels)
{
    if ((changed & BoardLine::kLcdReset) == 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    const bool low = (levels & BoardLine::kLcdReset) == 0;
    if (low) {
        m_contrast = kPowerOnContrast;
        m_contrastNext = false;
    } else if (m_inReset) {
        ++m_resetPulses;
    }
    m_inReset = low;
}

void SimulatedLcd::configure(uint32_t, const SpiConfig&)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_configurations;
}

int SimulatedLcd::write(uint32_t device, const uint8_t* data, int length)
{
    // Read before m_lock is taken, so the PIO block is not called with the lock that onLines
    // needs.
    const uint32_t levels = board().pioA().pinLevels();
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_inReset || length <= 0) {
        ++m_refused;
        return -1;
    }
    if (device == kFrameDevice) {
        if (length != kFrameBytes) {
            ++m_refused;
            return -1;
        }
        std::copy(data, data + kFrameBytes, m_frame.begin());
        ++m_frames;
        return length;
    }
    if (device != kCommandDevice) {
        ++m_refused;
        return -1;
    }
    const bool a0 = (levels & BoardLine::kLcdA0) != 0;
    const bool running = (levels & BoardLine::kLcdReset) != 0;
    // One entry per write here, one per byte below, each list with its own limit, so the two can
    // reach back differently far.
    m_commandWrites.emplace_back(data, data + length);
    if (m_commandWrites.size() > kCommandHistory) {
        m_commandWrites.pop_front();
    }
    for (int i = 0; i < length; ++i) {
        m_commands.push_back({data[i], a0, running});
        if (m_commands.size() > kCommandHistory) {
            m_commands.pop_front();
        }
        // The byte after 0x81 is the contrast whatever A0 says, even when it comes in a later
        // write: 0x81 then 0x6A gives 0x6A & 0x3F = 0x2A.
        if (m_contrastNext) {
            m_contrast = data[i] & kContrastMask;
            m_contrastNext = false;
        } else if (!a0 && data[i] == kSetContrast) {
            m_contrastNext = true;
        }
    }
    return length;
}

int SimulatedLcd::read(uint32_t, uint8_t*, int) { return -1; } // the LCD is write-only on this bus

std::vector<SimulatedLcd::Command> SimulatedLcd::commands() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_commands.begin(), m_commands.end()};
}

std::vector<uint8_t> SimulatedLcd::commandBytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<uint8_t> bytes;
    for (const Command& command : m_commands) {
        bytes.push_back(command.byte);
    }
    return bytes;
}

std::vector<std::vector<uint8_t>> SimulatedLcd::commandWrites() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_commandWrites.begin(), m_commandWrites.end()};
}

int SimulatedLcd::contrast() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_contrast;
}

int SimulatedLcd::frames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

SimulatedLcd::Frame SimulatedLcd::lastFrame() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frame;
}

bool SimulatedLcd::pixel(int x, int y) const
{
    if (x < 0 || x >= 128 || y < 0 || y >= 64) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Pixel (5, 19) lies in page 19 / 8 = 2, so it is byte 2 * 128 + 5 = 261, bit 19 % 8 = 3.
    return ((m_frame[static_cast<std::size_t>((y / 8) * 128 + x)] >> (y % 8)) & 1) != 0;
}

int SimulatedLcd::refused() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_refused;
}

int SimulatedLcd::resetPulses() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_resetPulses;
}

int SimulatedLcd::configurations() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_configurations;
}

} // namespace Platform
