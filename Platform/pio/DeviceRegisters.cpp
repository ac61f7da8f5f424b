/*
 * Finds the simulated register block that stands at a physical address and passes reads and writes
 * on to it. A caller first maps a block, then hands the pointer to readRegister and writeRegister.
 * Their virtual calls reach the block's own behaviour.
 */
#include "pio/DeviceRegisters.h"

#include <cerrno>

#include "pio/PioController.h"
#include "sim/Board.h"
#include "usb/HostUsbDevice.h"

namespace Platform {

DeviceRegisters* mapDeviceRegisters(uint32_t physicalAddress, uint32_t length)
{
    if (length == 0 || board().mappingFails(physicalAddress)) {
        errno = ENOMEM;
        return nullptr;
    }
    for (const UsbRegisterWindow& window : kUsbRegisterWindows) {
        // A USB window must be asked for with its exact length, while the blocks below also accept
        // a shorter one.
        if (physicalAddress == window.address && length == window.length) {
            return HostUsbDevice::instance().mapWindow();
        }
    }
    if (physicalAddress == kTimerBlockBase) {
        return length <= kTimerBlockLength ? &board().timerBlock() : nullptr;
    }
    if (physicalAddress == kAdcBase) {
        return length <= kAdcLength ? &board().adc() : nullptr;
    }
    if (length > kPioLength) {
        return nullptr;
    }
    if (physicalAddress == kPioABase) {
        return &board().pioA();
    }
    if (physicalAddress == kPioBBase) {
        return &board().pioB();
    }
    if (physicalAddress == kPioCBase) {
        return &board().pioC();
    }
    errno = ENXIO;
    return nullptr;
}

// For the board's blocks, mapping only hands out the address of an existing object, so there is
// nothing to release.
void unmapDeviceRegisters(DeviceRegisters*) {}

uint32_t readRegister(DeviceRegisters* registers, uint32_t offset) { return registers->read(offset); }

void writeRegister(DeviceRegisters* registers, uint32_t offset, uint32_t value) { registers->write(offset, value); }

} // namespace Platform
