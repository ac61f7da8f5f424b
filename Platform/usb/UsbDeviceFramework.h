#ifndef PLATFORM_USBDEVICEFRAMEWORK_H
#define PLATFORM_USBDEVICEFRAMEWORK_H

// The USB device framework of the unit's high-speed device port, as the CDC
// serial driver calls it. On the host the port is HostUsbDevice: a USB host
// is a client of a local packet socket.

#include <pthread.h>

// Device states as USBD_GetState reports them.
enum UsbDeviceState : unsigned char {
    USBD_STATE_SUSPENDED = 0,
    USBD_STATE_ATTACHED = 1,
    USBD_STATE_POWERED = 2,
    USBD_STATE_DEFAULT = 3,
    USBD_STATE_ADDRESS = 4,
    USBD_STATE_CONFIGURED = 5,
};

// Transfer completion: argument, status (0 success), bytes transferred, bytes left.
typedef void (*TransferCallback)(void* argument, unsigned char status, unsigned int transferred,
                                 unsigned int remaining);

// The descriptors the CDC serial function serves, each as its wire bytes
// (lengths come from the descriptors themselves).
struct USBDDriverDescriptors {
    const unsigned char* device;
    const unsigned char* qualifier;
    const unsigned char* fsConfiguration;
    const unsigned char* hsConfiguration;
    const unsigned char* fsOtherSpeedConfiguration; // served at full speed
    const unsigned char* hsOtherSpeedConfiguration; // served at high speed
    const unsigned char* const* strings;
    unsigned int stringCount;
};

// Supplied by the CDC serial driver.
const USBDDriverDescriptors& CDCDSerialDriver_Descriptors();

extern "C" {
void CDCDSerialDriver_Initialize(void);
void USBD_Connect(void);
unsigned char USBD_GetState(void);
unsigned char CDCDSerialDriver_Write(const void* data, unsigned int size, TransferCallback callback, void* argument);
unsigned char CDCDSerialDriver_Read(void* data, unsigned int size, TransferCallback callback, void* argument);
unsigned short CDCDSerialDriver_GetMaxReadPacketSize(void);
void UDPD_SetDriverMutex(pthread_mutex_t* mutex);
void UDPD_IrqHandler(void);

// Link callbacks, supplied by the CDC serial driver.
void USBDCallbacks_Suspended(void);
void USBDCallbacks_Resumed(void);
void USBDDriverCallbacks_ConfigurationChanged(unsigned char configuration);
}

#endif
