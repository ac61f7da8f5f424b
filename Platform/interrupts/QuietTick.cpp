/*
 * Hands the panel's quiet check and its line activity on to the board's timer block.
 */
#include "interrupts/QuietTick.h"

#include <utility>

#include "sim/Board.h"

namespace Platform {

void holdPanelTickWhileQuiet(std::function<bool(uint32_t)> quiet)
{
    board().timerBlock().setQuietCheck(std::move(quiet));
}

void panelLineActivity() { board().timerBlock().wakeFromQuiet(); }

} // namespace Platform
