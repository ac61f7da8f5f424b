#ifndef PLATFORM_DEVICEREGISTERS_H
#define PLATFORM_DEVICEREGISTERS_H

#include <cstdint>

namespace Platform {

// A block of memory-mapped hardware registers. Registers are reached only
// through these calls, because some of them act on being read (a status
// register that clears when read).
class DeviceRegisters {
public:
    virtual ~DeviceRegisters() = default;
    virtual uint32_t read(uint32_t offset) = 0;
    virtual void write(uint32_t offset, uint32_t value) = 0;
};

// Maps the registers at a physical address, as the unit maps device memory
// (readable, writable, uncached); null when nothing of that size lives there.
DeviceRegisters* mapDeviceRegisters(uint32_t physicalAddress, uint32_t length);
void unmapDeviceRegisters(DeviceRegisters* registers);

uint32_t readRegister(DeviceRegisters* registers, uint32_t offset);
void writeRegister(DeviceRegisters* registers, uint32_t offset, uint32_t value);

} // namespace Platform

#endif
