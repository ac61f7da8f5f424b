#include "pio/DeviceRegisters.h"

#include "pio/PioController.h"
#include "sim/Board.h"
#include "usb/HostUsbDevice.h"

namespace Platform {

DeviceRegisters* mapDeviceRegisters(uint32_t physicalAddress, uint32_t length)
{
    for (const UsbRegisterWindow& window : kUsbRegisterWindows) {
        if (physicalAddress == window.address && length == window.length) {
            return HostUsbDevice::instance().mapWindow();
        }
    }
    if (length == 0 || length > kPioLength) {
        return nullptr;
    }
    if (physicalAddress == kPioABase) {
        return &board().pioA();
    }
    if (physicalAddress == kPioBBase) {
        return &board().pioB();
    }
    return nullptr;
}

void unmapDeviceRegisters(DeviceRegisters*) {}

uint32_t readRegister(DeviceRegisters* registers, uint32_t offset) { return registers->read(offset); }

void writeRegister(DeviceRegisters* registers, uint32_t offset, uint32_t value) { registers->write(offset, value); }

} // namespace Platform
