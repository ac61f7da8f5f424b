/*
 * Drives the DSP's reset line and reads its two status lines through mapped registers. Setting and
 * clearing use separate offsets with a one-bit mask, so no other line has to be read and written
 * back.
 */
#include "board/Hal.h"

#include <cstdio>

#include "pio/DeviceRegisters.h"

namespace Dspramcheck {
namespace {

constexpr uint32_t kSetOutputData = 0x30;
constexpr uint32_t kClearOutputData = 0x34;
constexpr uint32_t kPinDataStatus = 0x3C;
constexpr uint32_t kDspResetOut = 1u << 17;
constexpr uint32_t kDspInt = 1u << 18;
constexpr uint32_t kDspReset = 1u << 19;

} // namespace

Hal* Hal::getHalInstance()
{
    // Built on the first call and kept until the process ends; callers must not delete it.
    static Hal instance;
    return &instance;
}

Hal::Hal()
{
    for (int i = 0; i < 3; ++i) {
        m_blocks[i] = Platform::mapDeviceRegisters(kBlocks[i], kBlockLength);
        if (m_blocks[i] == nullptr) {
            std::perror("mmap failed");
        }
    }
}

void Hal::setDspReset(bool run)
{
    if (m_blocks[0] != nullptr) {
        Platform::writeRegister(m_blocks[0], run ? kSetOutputData : kClearOutputData, kDspReset);
    }
}

bool Hal::high(uint32_t mask)
{
    // The null test comes first, so an unmapped block is never read.
    return m_blocks[0] != nullptr && (Platform::readRegister(m_blocks[0], kPinDataStatus) & mask) != 0;
}

int Hal::getDspResetOut() { return high(kDspResetOut) ? 1 : 0; }
int Hal::getDspInt() { return high(kDspInt) ? 1 : 0; }

} // namespace Dspramcheck
