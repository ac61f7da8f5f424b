#ifndef PLATFORM_BOARD_H
#define PLATFORM_BOARD_H

#include "interrupts/InterruptController.h"
#include "pio/PioController.h"
#include "sim/RecordingRegisters.h"
#include "sim/TimerCounterBlock.h"
#include "spi/SpiBus.h"

#include <cstdint>
#include <mutex>
#include <set>

namespace Platform {

// The simulated board behind the platform calls: two PIO controllers sharing
// interrupt 2 (and a third, C, that no peer wires), the interrupt controller,
// the SPI controllers, the timer block of the front-panel tick and the ADC.
// Peers (the DSP, the codec) attach to it.
class Board {
public:
    Board();
    PioController& pioA() { return m_pioA; }
    PioController& pioB() { return m_pioB; }
    PioController& pioC() { return m_pioC; }
    InterruptController& interrupts() { return m_interrupts; }
    SpiBus& spi() { return m_spi; }
    TimerCounterBlock& timerBlock() { return m_timer; }
    RecordingRegisters& adc() { return m_adc; }
    // Test hook: mapping the block at this physical address fails until reset().
    void failMapping(uint32_t physicalAddress);
    bool mappingFails(uint32_t physicalAddress) const;
    // Power-on state: lines as the board's start-up leaves them, no peers,
    // no attachments, nothing open. Tests call it first.
    void reset();

private:
    PioController m_pioA;
    PioController m_pioB;
    PioController m_pioC;
    InterruptController m_interrupts;
    SpiBus m_spi;
    TimerCounterBlock m_timer{m_interrupts};
    RecordingRegisters m_adc;
    mutable std::mutex m_faultLock;
    std::set<uint32_t> m_mappingFaults;
};

Board& board();

} // namespace Platform

#endif
