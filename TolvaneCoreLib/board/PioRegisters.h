#ifndef TOLVANE_PIOREGISTERS_H
#define TOLVANE_PIOREGISTERS_H

#include <cstdint>

// Parallel I/O controllers A and B of the board's processor, as the unit maps
// them, and the registers the DSP link uses.
namespace PioRegisters {
constexpr uint32_t kControllerA = 0xFFFFF400;
constexpr uint32_t kControllerB = 0xFFFFF600;
constexpr uint32_t kLength = 0x118;
constexpr uint32_t kPer = 0x00;  // PIO enable
constexpr uint32_t kOer = 0x10;  // output enable
constexpr uint32_t kSodr = 0x30; // set output data
constexpr uint32_t kCodr = 0x34; // clear output data
constexpr uint32_t kPdsr = 0x3C; // pin data status
constexpr uint32_t kIer = 0x40;  // interrupt enable
constexpr uint32_t kIdr = 0x44;  // interrupt disable
constexpr uint32_t kIsr = 0x4C;  // interrupt status, cleared by reading
constexpr int kInterrupt = 2;    // shared by controllers A and B
} // namespace PioRegisters

#endif
