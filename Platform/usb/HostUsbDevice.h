#ifndef PLATFORM_HOSTUSBDEVICE_H
#define PLATFORM_HOSTUSBDEVICE_H

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "pio/DeviceRegisters.h"
#include "usb/UsbDeviceFramework.h"

namespace Platform {

// The register windows of the USB device port (port registers, power
// management, clock generator, endpoint FIFO), as physical address and length.
struct UsbRegisterWindow {
    uint32_t address;
    uint32_t length;
};
constexpr UsbRegisterWindow kUsbRegisterWindows[] = {
    {0xF803C000u, 0x374u}, {0xFFFFFC00u, 0x84u}, {0xFFFFFC1Cu, 0x10u}, {0x00500000u, 0x70000u}};

// The host's stand-in of the unit's USB device port and its framework. The
// USB host is a client of an AF_UNIX SOCK_SEQPACKET listener at the host
// setting PELKO_USB_SOCKET (mode 0600, one client at a time). A client that
// connects and sends Configure configures the device (state 5); leaving or a
// suspend message makes it state 0, a resume message restores the state
// before. One client message is one packet; the device's writes go out as
// packets of the bulk IN endpoint's size. Every event raises interrupt 23;
// the driver's interrupt thread services it with UDPD_IrqHandler.
class HostUsbDevice {
public:
    static HostUsbDevice& instance();

    // The driver's link callbacks, called on its interrupt thread.
    struct LinkCallbacks {
        void (*suspended)();
        void (*resumed)();
        void (*configurationChanged)(unsigned char configuration);
    };
    void initialize(const USBDDriverDescriptors& descriptors, const LinkCallbacks& callbacks);
    // Opens the listener; 0, or -1 when the socket cannot be made.
    int connect();
    unsigned char state();
    unsigned char startWrite(const void* data, unsigned size, TransferCallback callback, void* argument);
    unsigned char startRead(void* data, unsigned size, TransferCallback callback, void* argument);
    unsigned short maxReadPacketSize();
    void setDriverMutex(pthread_mutex_t* mutex);
    void serviceInterrupt();

    // The register windows the driver maps (no register is used on the host).
    DeviceRegisters* mapWindow();

    // Test hooks: hold back write completions until released; complete the
    // next received packet with an error; refuse the register windows.
    void withholdWriteCompletions(bool withhold);
    void failNextReceive();
    void refuseRegisterMapping(bool refuse);

    // Packets that arrived while no read was started (dropped).
    unsigned droppedPackets();

private:
    enum class EventKind { Configure, Suspend, Resume, Leave, Data, WriteDone };
    struct Event {
        EventKind kind;
        unsigned char value = 0; // speed or status
        std::vector<unsigned char> data;
        unsigned writeId = 0;
    };
    struct Completion {
        TransferCallback callback = nullptr;
        void* argument = nullptr;
        unsigned size = 0;
    };

    HostUsbDevice() = default;
    void ioLoop();
    void handleClientMessage(int client, const unsigned char* message, long length);
    void sendWrite(int client);
    void push(Event event);
    void wake();
    unsigned packetSize(unsigned char endpointAddress);
    std::vector<unsigned char> descriptor(unsigned char type, unsigned char index);

    std::mutex m_lock;
    const USBDDriverDescriptors* m_descriptors = nullptr;
    LinkCallbacks m_callbacks{nullptr, nullptr, nullptr};
    pthread_mutex_t* m_driverMutex = nullptr;
    std::deque<Event> m_events;
    unsigned char m_state = USBD_STATE_SUSPENDED;
    unsigned char m_previousState = USBD_STATE_SUSPENDED;
    bool m_highSpeed = false;
    // The started read.
    bool m_readArmed = false;
    unsigned char* m_readBuffer = nullptr;
    unsigned m_readSize = 0;
    Completion m_read;
    // The write in flight: copied at its start, sent by the I/O thread.
    bool m_writeInFlight = false;
    bool m_writeQueued = false;
    std::vector<unsigned char> m_writeData;
    Completion m_write;
    unsigned m_writeId = 0;
    bool m_withhold = false;
    bool m_withheld = false;
    bool m_failNextReceive = false;
    unsigned m_dropped = 0;
    std::atomic<bool> m_refuseMapping{false};
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    int m_listener = -1;
};

} // namespace Platform

#endif
