#ifndef USBBRIDGE_CDCDSERIALDRIVERDESCRIPTORS_H
#define USBBRIDGE_CDCDSERIALDRIVERDESCRIPTORS_H

#include "usb/UsbDeviceFramework.h"

// The device's USB identity: a CDC abstract-control-model serial device.
constexpr unsigned short kUsbVendorId = 0x2F3A; // ours
constexpr unsigned short kUsbProductId = 0x0603;

#endif
