#ifndef PLATFORM_BOARD_H
#define PLATFORM_BOARD_H

#include "interrupts/InterruptController.h"
#include "pio/PioController.h"
#include "spi/SpiBus.h"

namespace Platform {

// The simulated board behind the platform calls: two PIO controllers sharing
// interrupt 2 (and a third, C, that no peer wires), the interrupt controller
// and the SPI controllers. Peers (the DSP, the codec) attach to it.
class Board {
public:
    Board();
    PioController& pioA() { return m_pioA; }
    PioController& pioB() { return m_pioB; }
    PioController& pioC() { return m_pioC; }
    InterruptController& interrupts() { return m_interrupts; }
    SpiBus& spi() { return m_spi; }
    // Power-on state: lines as the board's start-up leaves them, no peers,
    // no attachments, nothing open. Tests call it first.
    void reset();

private:
    PioController m_pioA;
    PioController m_pioB;
    PioController m_pioC;
    InterruptController m_interrupts;
    SpiBus m_spi;
};

Board& board();

} // namespace Platform

#endif
