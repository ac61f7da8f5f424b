#ifndef CONTROLLER_TICKCOUNT_H
#define CONTROLLER_TICKCOUNT_H

#include <cstdint>

namespace Platform {
class DeviceRegisters;
}

// The front panel's 32-bit count of 2 ms ticks, kept by the timer block that
// the front-panel driver programs: channel 2 counts the wraps of channel 1,
// which counts the ticks.

// Maps the timer block for a reader of the count. On failure prints "failed
// to map address 0xf8008000" and the system's error text, and returns null.
Platform::DeviceRegisters* mapTickTimer();

// The tick count: channel 2, channel 1, channel 2 again, repeated until the
// two channel-2 readings agree, so a wrap of channel 1 between the reads
// never gives a count 65536 ticks off. 0 without a mapping.
uint32_t readTickCount(Platform::DeviceRegisters* timer);

#endif
