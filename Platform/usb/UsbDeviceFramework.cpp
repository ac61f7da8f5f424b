#include "usb/UsbDeviceFramework.h"

#include "usb/HostUsbDevice.h"

// The framework's calls, on the one device port.
void CDCDSerialDriver_Initialize(void)
{
    Platform::HostUsbDevice::instance().initialize(
        CDCDSerialDriver_Descriptors(),
        {USBDCallbacks_Suspended, USBDCallbacks_Resumed, USBDDriverCallbacks_ConfigurationChanged});
}
void USBD_Connect(void) { Platform::HostUsbDevice::instance().connect(); }
unsigned char USBD_GetState(void) { return Platform::HostUsbDevice::instance().state(); }
unsigned char CDCDSerialDriver_Write(const void* data, unsigned int size, TransferCallback callback, void* argument)
{
    return Platform::HostUsbDevice::instance().startWrite(data, size, callback, argument);
}
unsigned char CDCDSerialDriver_Read(void* data, unsigned int size, TransferCallback callback, void* argument)
{
    return Platform::HostUsbDevice::instance().startRead(data, size, callback, argument);
}
unsigned short CDCDSerialDriver_GetMaxReadPacketSize(void)
{
    return Platform::HostUsbDevice::instance().maxReadPacketSize();
}
void UDPD_SetDriverMutex(pthread_mutex_t* mutex) { Platform::HostUsbDevice::instance().setDriverMutex(mutex); }
void UDPD_IrqHandler(void) { Platform::HostUsbDevice::instance().serviceInterrupt(); }
