/*
 * Maps the timer block and joins its two 16-bit counters into one 32-bit tick count, taking no
 * lock and keeping no state of its own.
 */
#include "frontpanel/TickCount.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontpanel/TimerBlockRegisters.h"
#include "pio/DeviceRegisters.h"

Platform::DeviceRegisters* mapTickTimer()
{
    Platform::DeviceRegisters* timer =
        Platform::mapDeviceRegisters(TimerBlock::kBase, TimerBlock::kLength);
    if (timer == nullptr) {
        // Saved first, because printf may change errno.
        const int error = errno;
        std::printf("failed to map address 0x%x\n", static_cast<unsigned>(TimerBlock::kBase));
        std::printf("%s\n", std::strerror(error));
        std::fflush(stdout);
    }
    return timer;
}

uint32_t readTickCount(Platform::DeviceRegisters* timer)
{
    if (timer == nullptr)
        return 0;
    for (;;) {
        const uint32_t high = Platform::readRegister(timer, TimerBlock::kCh2Counter) & 0xFFFF;
        const uint32_t low = Platform::readRegister(timer, TimerBlock::kCh1Counter) & 0xFFFF;
        // If the count passes from 0x1FFFF to 0x20000 after the first read, high is 1 and low is
        // 0, which would give 0x10000; the second channel 2 reading is 2, so all are read again.
        if ((Platform::readRegister(timer, TimerBlock::kCh2Counter) & 0xFFFF) == high)
            return high << 16 | low;
    }
}
