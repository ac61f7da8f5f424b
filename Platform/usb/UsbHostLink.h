#ifndef PLATFORM_USBHOSTLINK_H
#define PLATFORM_USBHOSTLINK_H

// The messages between a USB host (a client of the port's packet socket) and
// the host's stand-in of the device port. Each socket message is one kind
// byte and its body.

namespace Platform {

constexpr int kUsbInterruptLine = 23;

enum class UsbHostMessage : unsigned char {
    Configure = 1,  // host -> device: body one byte, 0 full speed, 1 high speed
    Data = 2,       // both ways: one packet of the bulk endpoints
    Suspend = 3,    // host -> device: the bus goes idle
    Resume = 4,     // host -> device: the bus wakes
    Descriptor = 5, // host -> device: type, index; device -> host: the descriptor's bytes
};

} // namespace Platform

#endif
