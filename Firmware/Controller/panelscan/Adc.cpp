/*
 * Drives the converter through memory-mapped registers, using one shared instance that maps and
 * resets the hardware when first asked for.
 */
#include "panelscan/Adc.h"

#include <cstdio>

#include "pio/DeviceRegisters.h"

namespace {

constexpr uint32_t kAdcBase = 0xF804C000;
constexpr uint32_t kAdcLength = 236;
constexpr uint32_t kControl = 0x00;
constexpr uint32_t kInterruptDisable = 0x28;
constexpr uint32_t kSoftwareReset = 1;
constexpr uint32_t kStart = 2;

} // namespace

Adc& Adc::getAdcInstance()
{
    static Adc instance;
    return instance;
}

Adc::Adc() : m_registers(Platform::mapDeviceRegisters(kAdcBase, kAdcLength))
{
    // The pointer stays null after a failed mapping, and startAdcRead then does nothing, so
    // callers need no check of their own.
    if (m_registers == nullptr) {
        std::perror("mmap failed\n");
        return;
    }
    // The reset comes first, so that it cannot undo the interrupt setting written after it.
    Platform::writeRegister(m_registers, kControl, kSoftwareReset);
    Platform::writeRegister(m_registers, kInterruptDisable, 0xFFFFFFFF);
}

void Adc::startAdcRead()
{
    if (m_registers != nullptr)
        Platform::writeRegister(m_registers, kControl, kStart);
}

unsigned Adc::readAdc(unsigned channel) const { return channel < m_values.size() ? m_values[channel] : 0; }
