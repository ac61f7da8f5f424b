#include "usb/HostUsbDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "usb/UsbHostLink.h"
#include "threads/ThreadName.h"

namespace Platform {
namespace {

// The port's registers: nothing on the host reads or writes them.
class IdleRegisters : public DeviceRegisters {
public:
    uint32_t read(uint32_t) override { return 0; }
    void write(uint32_t, uint32_t) override {}
};

// Locks the driver's mutex (when one was handed over) for a transfer start.
class DriverMutexHold {
public:
    explicit DriverMutexHold(pthread_mutex_t* mutex) : m_mutex(mutex)
    {
        if (m_mutex != nullptr) {
            ::pthread_mutex_lock(m_mutex);
        }
    }
    ~DriverMutexHold()
    {
        if (m_mutex != nullptr) {
            ::pthread_mutex_unlock(m_mutex);
        }
    }
    DriverMutexHold(const DriverMutexHold&) = delete;
    DriverMutexHold& operator=(const DriverMutexHold&) = delete;

private:
    pthread_mutex_t* m_mutex;
};

unsigned configurationLength(const unsigned char* configuration)
{
    return configuration == nullptr ? 0u : static_cast<unsigned>(configuration[2] | configuration[3] << 8);
}

constexpr std::size_t kLargestClientMessage = 2048;

} // namespace

HostUsbDevice& HostUsbDevice::instance()
{
    // Never destroyed: the driver's threads may still call in at process exit.
    static HostUsbDevice* device = new HostUsbDevice();
    return *device;
}

void HostUsbDevice::initialize(const USBDDriverDescriptors& descriptors, const LinkCallbacks& callbacks)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_descriptors = &descriptors;
    m_callbacks = callbacks;
}

int HostUsbDevice::connect()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_listener >= 0) {
        return 0;
    }
    const std::string path = usbSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        std::printf("USB port socket path unusable: %s\n", path.c_str());
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return -1;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid()) {
        ::unlink(path.c_str()); // left by an earlier run of ours
    }
    int wake[2];
    // Owner-only before anyone can connect: listen comes after the chmod.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(listener, 4) != 0 ||
        ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::printf("USB port socket %s: %s\n", path.c_str(), std::strerror(errno));
        ::close(listener);
        return -1;
    }
    m_listener = listener;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    std::thread([this] {
        nameThread("usb-port-io");
        ioLoop();
    }).detach();
    return 0;
}

unsigned char HostUsbDevice::state()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_state;
}

unsigned char HostUsbDevice::startWrite(const void* data, unsigned size, TransferCallback callback, void* argument)
{
    DriverMutexHold hold(m_driverMutex);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_state != USBD_STATE_CONFIGURED || m_writeInFlight) {
            return 1;
        }
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_writeData.assign(bytes, bytes + size);
        m_write = Completion{callback, argument, size};
        m_writeInFlight = true;
        m_writeQueued = true;
        ++m_writeId;
    }
    wake();
    return 0;
}

unsigned char HostUsbDevice::startRead(void* data, unsigned size, TransferCallback callback, void* argument)
{
    DriverMutexHold hold(m_driverMutex);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_state != USBD_STATE_CONFIGURED || m_readArmed) {
        return 1;
    }
    m_readArmed = true;
    m_readBuffer = static_cast<unsigned char*>(data);
    m_readSize = size;
    m_read = Completion{callback, argument, size};
    return 0;
}

unsigned short HostUsbDevice::maxReadPacketSize()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<unsigned short>(packetSize(0x01));
}

void HostUsbDevice::setDriverMutex(pthread_mutex_t* mutex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_driverMutex = mutex;
}

// Runs on the driver's interrupt thread with the driver mutex held; the
// callbacks run without this stand-in's own lock, as they start transfers.
void HostUsbDevice::serviceInterrupt()
{
    for (;;) {
        Event event;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_events.empty()) {
                break;
            }
            event = std::move(m_events.front());
            m_events.pop_front();
        }
        Completion done;
        unsigned char status = 0;
        unsigned transferred = 0;
        switch (event.kind) {
        case EventKind::Configure:
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_state = USBD_STATE_CONFIGURED;
                m_highSpeed = event.value != 0;
            }
            m_callbacks.configurationChanged(1);
            break;
        case EventKind::Suspend:
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_state != USBD_STATE_SUSPENDED) {
                    m_previousState = m_state;
                }
                m_state = USBD_STATE_SUSPENDED;
            }
            m_callbacks.suspended();
            break;
        case EventKind::Resume:
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_state = m_previousState;
            }
            m_callbacks.resumed();
            break;
        case EventKind::Leave:
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_state = USBD_STATE_SUSPENDED;
                m_previousState = USBD_STATE_SUSPENDED;
                m_readArmed = false;
                if (m_writeInFlight) { // the bus reset aborts the transfer
                    done = m_write;
                    m_writeInFlight = false;
                    m_writeQueued = false;
                    m_withheld = false;
                }
            }
            if (done.callback != nullptr) {
                done.callback(done.argument, 1, 0, done.size);
            }
            m_callbacks.suspended();
            break;
        case EventKind::Data:
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (!m_readArmed) {
                    ++m_dropped;
                    break;
                }
                m_readArmed = false;
                transferred = std::min<unsigned>(static_cast<unsigned>(event.data.size()), m_readSize);
                std::memcpy(m_readBuffer, event.data.data(), transferred);
                done = m_read;
                status = m_failNextReceive ? 1 : 0;
                m_failNextReceive = false;
            }
            if (done.callback != nullptr) {
                done.callback(done.argument, status, status == 0 ? transferred : 0, done.size - transferred);
            }
            break;
        case EventKind::WriteDone:
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (!m_writeInFlight || event.writeId != m_writeId) {
                    break; // a transfer that a bus reset already ended
                }
                m_writeInFlight = false;
                done = m_write;
            }
            if (done.callback != nullptr) {
                done.callback(done.argument, event.value, event.value == 0 ? done.size : 0,
                              event.value == 0 ? 0 : done.size);
            }
            break;
        }
    }
    wake(); // the I/O thread takes the client's next packet
}

DeviceRegisters* HostUsbDevice::mapWindow()
{
    static IdleRegisters registers;
    return m_refuseMapping ? nullptr : &registers;
}

void HostUsbDevice::withholdWriteCompletions(bool withhold)
{
    bool release = false;
    unsigned id = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_withhold = withhold;
        if (!withhold && m_withheld) {
            m_withheld = false;
            release = true;
            id = m_writeId;
        }
    }
    if (release) {
        Event event{EventKind::WriteDone, 0, {}, id};
        push(std::move(event));
    }
}

void HostUsbDevice::failNextReceive()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_failNextReceive = true;
}

void HostUsbDevice::refuseRegisterMapping(bool refuse) { m_refuseMapping = refuse; }

unsigned HostUsbDevice::droppedPackets()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dropped;
}

void HostUsbDevice::push(Event event)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(std::move(event));
    }
    board().interrupts().raise(kUsbInterruptLine);
}

void HostUsbDevice::wake()
{
    if (m_wakeWrite >= 0) {
        const char one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &one, 1);
    }
}

// Called with m_lock held.
unsigned HostUsbDevice::packetSize(unsigned char endpointAddress)
{
    const unsigned char* configuration = nullptr;
    if (m_descriptors != nullptr) {
        configuration = m_highSpeed ? m_descriptors->hsConfiguration : m_descriptors->fsConfiguration;
    }
    const unsigned total = configurationLength(configuration);
    for (unsigned at = 0; at + 6 <= total && configuration[at] != 0; at += configuration[at]) {
        if (configuration[at + 1] == 5 && configuration[at + 2] == endpointAddress) {
            return static_cast<unsigned>(configuration[at + 4] | configuration[at + 5] << 8);
        }
    }
    return 64;
}

std::vector<unsigned char> HostUsbDevice::descriptor(unsigned char type, unsigned char index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const USBDDriverDescriptors* d = m_descriptors;
    if (d == nullptr) {
        return {};
    }
    const unsigned char* bytes = nullptr;
    unsigned length = 0;
    switch (type) {
    case 1: bytes = d->device; break;
    case 2: bytes = m_highSpeed ? d->hsConfiguration : d->fsConfiguration; break;
    case 3: bytes = index < d->stringCount ? d->strings[index] : nullptr; break;
    case 6: bytes = d->qualifier; break;
    case 7: bytes = m_highSpeed ? d->hsOtherSpeedConfiguration : d->fsOtherSpeedConfiguration; break;
    default: break;
    }
    if (bytes == nullptr) {
        return {};
    }
    length = (type == 2 || type == 7) ? configurationLength(bytes) : bytes[0];
    return std::vector<unsigned char>(bytes, bytes + length);
}

void HostUsbDevice::handleClientMessage(int client, const unsigned char* message, long length)
{
    const auto kind = static_cast<UsbHostMessage>(message[0]);
    switch (kind) {
    case UsbHostMessage::Configure:
        push(Event{EventKind::Configure, static_cast<unsigned char>(length > 1 && message[1] != 0), {}, 0});
        break;
    case UsbHostMessage::Data:
        {
            const unsigned size = static_cast<unsigned>(length - 1);
            unsigned limit = 0;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                limit = packetSize(0x01);
            }
            if (size > limit) { // longer than the endpoint's packets: not a packet at all
                std::lock_guard<std::mutex> guard(m_lock);
                ++m_dropped;
                break;
            }
            push(Event{EventKind::Data, 0, std::vector<unsigned char>(message + 1, message + length), 0});
        }
        break;
    case UsbHostMessage::Suspend: push(Event{EventKind::Suspend, 0, {}, 0}); break;
    case UsbHostMessage::Resume: push(Event{EventKind::Resume, 0, {}, 0}); break;
    case UsbHostMessage::Descriptor:
        {
            std::vector<unsigned char> answer{static_cast<unsigned char>(UsbHostMessage::Descriptor)};
            if (length >= 3) {
                const std::vector<unsigned char> bytes = descriptor(message[1], message[2]);
                answer.insert(answer.end(), bytes.begin(), bytes.end());
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        break;
    }
}

void HostUsbDevice::sendWrite(int client)
{
    std::vector<unsigned char> data;
    unsigned packet = 64;
    unsigned id = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        data = m_writeData;
        packet = packetSize(0x82);
        id = m_writeId;
    }
    unsigned char status = client < 0 ? 1 : 0;
    std::size_t at = 0;
    std::vector<unsigned char> message;
    do {
        const std::size_t chunk = std::min<std::size_t>(packet, data.size() - at);
        message.assign(1, static_cast<unsigned char>(UsbHostMessage::Data));
        message.insert(message.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + chunk));
        if (status == 0 && ::send(client, message.data(), message.size(), MSG_NOSIGNAL) < 0) {
            status = 1;
        }
        at += chunk;
    } while (status == 0 && at < data.size());
    bool holdBack = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_writeQueued = false;
        holdBack = m_withhold && status == 0 && id == m_writeId;
        if (holdBack) {
            m_withheld = true;
        }
    }
    if (!holdBack) {
        push(Event{EventKind::WriteDone, status, {}, id});
    }
}

void HostUsbDevice::ioLoop()
{
    int client = -1;
    std::vector<unsigned char> buffer(kLargestClientMessage);
    for (;;) {
        bool eventsPending = false;
        bool writeQueued = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            eventsPending = !m_events.empty();
            writeQueued = m_writeQueued;
        }
        if (writeQueued) {
            sendWrite(client);
            continue;
        }
        pollfd fds[3] = {{m_wakeRead, POLLIN, 0}, {m_listener, POLLIN, 0}, {client, POLLIN, 0}};
        // The client's next packet waits until the driver took the last event.
        const nfds_t count = client >= 0 && !eventsPending ? 3 : 2;
        if (::poll(fds, count, -1) < 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            char drain[64];
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const int accepted = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0 && client < 0) {
                client = accepted;
            } else if (accepted >= 0) {
                ::close(accepted); // one USB host at a time
            }
        }
        if (count == 3 && fds[2].revents != 0) {
            const ssize_t got = ::recv(client, buffer.data(), buffer.size(), MSG_TRUNC);
            if (got <= 0) {
                ::close(client);
                client = -1;
                push(Event{EventKind::Leave, 0, {}, 0});
            } else if (static_cast<std::size_t>(got) <= buffer.size()) {
                handleClientMessage(client, buffer.data(), static_cast<long>(got));
            } else {
                std::lock_guard<std::mutex> guard(m_lock);
                ++m_dropped;
            }
        }
    }
}

} // namespace Platform

