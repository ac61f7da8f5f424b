#include "board/Hal.h"

#include <cstdio>

#include "board/PioRegisters.h"
#include "pio/DeviceRegisters.h"

namespace {

using namespace PioRegisters;

constexpr uint32_t kOc1 = 0x00000004;
constexpr uint32_t kOc2 = 0x00000008;
constexpr uint32_t kCodecReset = 0x00008000;
constexpr uint32_t kDspResetOut = 0x00020000;
constexpr uint32_t kDspInt = 0x00040000;
constexpr uint32_t kDspReset = 0x00080000;
constexpr uint32_t kRtaAdcReset = 0x00100000;
constexpr uint32_t kLcdA0 = 0x01000000;
constexpr uint32_t kLcdReset = 0x02000000;
constexpr uint32_t kAnalogOutputs = 0x80000000;

} // namespace

Hal* Hal::getHalInstance()
{
    static Hal instance;
    return &instance;
}

Hal::Hal() : m_pioA(Platform::mapDeviceRegisters(kControllerA, kLength))
{
    if (m_pioA == nullptr) {
        std::perror("mmap failed");
        return;
    }
    Platform::writeRegister(m_pioA, kOer, kLcdReset);
    Platform::writeRegister(m_pioA, kPer, kLcdReset);
    Platform::writeRegister(m_pioA, kOer, kLcdA0);
}

void Hal::drive(uint32_t mask, bool level)
{
    if (m_pioA != nullptr) {
        Platform::writeRegister(m_pioA, level ? kSodr : kCodr, mask);
    }
}

bool Hal::high(uint32_t mask) { return m_pioA != nullptr && (Platform::readRegister(m_pioA, kPdsr) & mask) != 0; }

void Hal::setCodecReset(bool run) { drive(kCodecReset, run); }
void Hal::setRtaAdcReset(bool run) { drive(kRtaAdcReset, run); }
void Hal::setAnalogOutputMute(bool play) { drive(kAnalogOutputs, play); }
void Hal::setDspReset(bool run) { drive(kDspReset, run); }
void Hal::setLcdA0CmdData(bool level) { drive(kLcdA0, level); }
void Hal::setLcdReset(bool level) { drive(kLcdReset, level); }
int Hal::getDspResetOut() { return high(kDspResetOut) ? 1 : 0; }
int Hal::getDspInt() { return high(kDspInt) ? 1 : 0; }
int Hal::getOC1Switch() { return high(kOc1) ? 0 : 1; }
int Hal::getOC2Switch() { return high(kOc2) ? 0 : 1; }
