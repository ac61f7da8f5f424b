#include "sim/Board.h"

#include "sim/BoardLines.h"

namespace Platform {

Board::Board() : m_pioA(kPioInterrupt), m_pioB(kPioInterrupt), m_pioC(kPioCInterrupt) { reset(); }

void Board::reset()
{
    m_interrupts.reset();
    m_spi.reset();
    m_pioA.reset(BoardLine::kPowerOnOutputs);
    m_pioB.reset(0);
    m_pioC.reset(0);
}

Board& board()
{
    static Board instance;
    return instance;
}

} // namespace Platform
