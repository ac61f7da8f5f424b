#ifndef CONTROLLER_TIMERBLOCKREGISTERS_H
#define CONTROLLER_TIMERBLOCKREGISTERS_H

#include <cstdint>

// Timer/counter block 0 of the board's processor, which gives the front
// panel its 2 ms tick (channel 0) and the 32-bit tick count (channels 1, 2).
namespace TimerBlock {
constexpr uint32_t kBase = 0xF8008000;
constexpr uint32_t kLength = 256;
constexpr int kInterrupt = 17;

// Offsets: channel n's registers start at n x 0x40.
constexpr uint32_t kCh0Control = 0x00;
constexpr uint32_t kCh0Mode = 0x04;
constexpr uint32_t kCh0Ra = 0x14;
constexpr uint32_t kCh0Rc = 0x1C;
constexpr uint32_t kCh0Status = 0x20; // reading acknowledges the interrupt
constexpr uint32_t kCh0InterruptEnable = 0x24;
constexpr uint32_t kCh0InterruptDisable = 0x28;
constexpr uint32_t kCh0InterruptMask = 0x2C;
constexpr uint32_t kCh1Control = 0x40;
constexpr uint32_t kCh1Mode = 0x44;
constexpr uint32_t kCh1Counter = 0x50;
constexpr uint32_t kCh1Ra = 0x54;
constexpr uint32_t kCh1Rc = 0x5C;
constexpr uint32_t kCh1InterruptDisable = 0x68;
constexpr uint32_t kCh2Control = 0x80;
constexpr uint32_t kCh2Mode = 0x84;
constexpr uint32_t kCh2Counter = 0x90;
constexpr uint32_t kCh2InterruptDisable = 0xA8;
constexpr uint32_t kBlockMode = 0xC4;

constexpr uint32_t kRcCompare = 0x10; // status and interrupt bit
} // namespace TimerBlock

#endif
