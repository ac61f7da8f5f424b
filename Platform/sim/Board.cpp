/*
 * Puts the simulated board's devices into their power-on state, at construction and again on each
 * reset, and hands out one process-wide board, built on the first call.
 */
#include "sim/Board.h"

#include "sim/BoardLines.h"

namespace Platform {

Board::Board() : m_pioA(kPioInterrupt), m_pioB(kPioInterrupt), m_pioC(kPioCInterrupt) { reset(); }

void Board::reset()
{
    m_timer.reset();
    m_adc.reset();
    {
        std::lock_guard<std::mutex> guard(m_faultLock);
        m_mappingFaults.clear();
    }
    m_interrupts.reset();
    m_spi.reset();
    // Controller A starts with the codec, DSP, analyser ADC and analog output lines in its mask; B
    // and C start with none.
    m_pioA.reset(BoardLine::kPowerOnOutputs);
    m_pioB.reset(0);
    m_pioC.reset(0);
}

void Board::failMapping(uint32_t physicalAddress)
{
    std::lock_guard<std::mutex> guard(m_faultLock);
    m_mappingFaults.insert(physicalAddress);
}

bool Board::mappingFails(uint32_t physicalAddress) const
{
    std::lock_guard<std::mutex> guard(m_faultLock);
    return m_mappingFaults.count(physicalAddress) != 0;
}

Board& board()
{
    static Board instance;
    return instance;
}

} // namespace Platform
