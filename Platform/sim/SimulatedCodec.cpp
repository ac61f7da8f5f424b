/*
 * Stands in for the codec at the end of the SPI bus: write() fills the registers and the log, and
 * the watcher on the reset line clears registers and gates writes. One mutex guards this state,
 * since line changes and transfers may come from different threads.
 */
#include "sim/SimulatedCodec.h"

#include "sim/Board.h"
#include "sim/BoardLines.h"

namespace Platform {

SimulatedCodec::SimulatedCodec()
{
    // The watcher tells of changes, so the starting level is read here.
    m_inReset = (board().pioA().pinLevels() & BoardLine::kCodecReset) == 0;
    m_watcher = board().pioA().addWatcher([this](uint32_t changed, uint32_t levels) { onLines(changed, levels); });
    board().spi().attach("/dev/spi0", 2, this);
}

SimulatedCodec::~SimulatedCodec()
{
    board().spi().detach("/dev/spi0", 2);
    board().pioA().removeWatcher(m_watcher);
}

void SimulatedCodec::onLines(uint32_t changed, uint32_t levels)
{
    if ((changed & BoardLine::kCodecReset) == 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    const bool low = (levels & BoardLine::kCodecReset) == 0;
    if (low) {
        m_registers.fill(0);
    } else if (m_inReset) {
        // Counted at the rising edge, so a line still held low is no pulse yet. The write log
        // survives a reset.
        ++m_resetPulses;
    }
    m_inReset = low;
}

int SimulatedCodec::write(uint32_t, const uint8_t* data, int length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A refused write changes neither registers nor log, only the count.
    if (m_inReset || length != 3 || data[0] != kChipAddress) {
        ++m_refused;
        return -1;
    }
    m_registers[data[1]] = data[2];
    m_writes.push_back({data[1], data[2]});
    if (m_writes.size() > kWriteHistory) {
        m_writes.pop_front();
    }
    return length;
}

int SimulatedCodec::read(uint32_t, uint8_t*, int) { return -1; } // the codec is write-only here

std::vector<SimulatedCodec::Write> SimulatedCodec::writes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_writes.begin(), m_writes.end()};
}

uint8_t SimulatedCodec::registerValue(uint8_t reg) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_registers[reg];
}

int SimulatedCodec::refused() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_refused;
}

int SimulatedCodec::resetPulses() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_resetPulses;
}

} // namespace Platform
