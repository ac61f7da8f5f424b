#ifndef PLATFORM_QUIETTICK_H
#define PLATFORM_QUIETTICK_H

#include <cstdint>
#include <functional>

namespace Platform {

// The front panel's 2 ms timer interrupt on the host: a PC is not the board,
// and a tick that can change nothing need not wake anyone. While quiet(count)
// says that no tick can change anything until the panel sends a byte, the
// timer holds its interrupt back (the tick count goes on with the clock);
// the next byte on the panel's line brings the interrupt back from the next
// tick on. quiet is asked at a tick with the tick count and must not read the
// timer; an empty one never holds the tick back.
void holdPanelTickWhileQuiet(std::function<bool(uint32_t tickCount)> quiet);

// A byte came on the panel's line.
void panelLineActivity();

} // namespace Platform

#endif
