/*
 * Plays the host side of the USB link for tests. VitrelFrameBuilder makes frames and
 * VitrelPayloadReader takes payloads apart, while VitrelTestClient exchanges messages with the
 * bridge over a local socket. The first byte of each message names its kind, and frames travel in
 * pieces inside Data messages. Received pieces collect in m_pending until a whole frame is there,
 * so attach() has to succeed before anything can be sent or read.
 */
#include "tests/support/VitrelTestClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "usb/UsbHostLink.h"

// The header takes the first six bytes; its length stays 0 until frame() fills it in.
VitrelFrameBuilder::VitrelFrameBuilder(uint16_t type)
{
    little(type, 2);
    little(0, 4);
}

// Appends the lowest byte first, so 0x1234 with width 2 becomes 34 12. Higher bytes are dropped,
// which keeps negative numbers in two's complement: -2 becomes FE FF.
void VitrelFrameBuilder::little(uint64_t value, int width)
{
    for (int b = 0; b < width; ++b) {
        m_bytes.push_back(static_cast<unsigned char>(value >> (8 * b)));
    }
}

VitrelFrameBuilder& VitrelFrameBuilder::s8(int value)
{
    little(static_cast<uint64_t>(value), 1);
    return *this;
}

VitrelFrameBuilder& VitrelFrameBuilder::s16(int value)
{
    little(static_cast<uint64_t>(value), 2);
    return *this;
}

// The wide parameter lets tests pass unsigned values such as 0xFFFFFFFF; the low four bytes are
// written.
VitrelFrameBuilder& VitrelFrameBuilder::s32(int64_t value)
{
    little(static_cast<uint64_t>(value), 4);
    return *this;
}

VitrelFrameBuilder& VitrelFrameBuilder::s64(int64_t value)
{
    little(static_cast<uint64_t>(value), 8);
    return *this;
}

// Writes a 4-byte length and the bytes without a terminator: "ab" becomes 02 00 00 00 61 62.
VitrelFrameBuilder& VitrelFrameBuilder::string(const std::string& text)
{
    little(text.size(), 4);
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

// Adds no length, so tests can also build malformed payloads.
VitrelFrameBuilder& VitrelFrameBuilder::raw(const std::vector<unsigned char>& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<unsigned char> VitrelFrameBuilder::frame() const
{
    // The length goes into a copy, so the builder can be extended and framed again. It leaves out
    // the header: 10 bytes in all give a length of 4.
    std::vector<unsigned char> bytes = m_bytes;
    const uint32_t length = static_cast<uint32_t>(bytes.size() - 6);
    for (int b = 0; b < 4; ++b) {
        bytes[2 + static_cast<std::size_t>(b)] = static_cast<unsigned char>(length >> (8 * b));
    }
    return bytes;
}

uint64_t VitrelPayloadReader::little(int width)
{
    // A read past the end returns 0, marks the reader as failed and does not move the position.
    // Later good reads do not clear the mark, so one ok() at the end covers them all.
    if (m_at + static_cast<std::size_t>(width) > m_payload.size()) {
        m_ok = false;
        return 0;
    }
    uint64_t value = 0;
    // Goes from the highest byte down: 34 12 gives 0x12 first and then 0x1234.
    for (int b = width - 1; b >= 0; --b) {
        value = value << 8 | m_payload[m_at + static_cast<std::size_t>(b)];
    }
    m_at += static_cast<std::size_t>(width);
    return value;
}

// The cast to the signed type of the same width restores the sign, so FF reads as -1.
int VitrelPayloadReader::s8() { return static_cast<int8_t>(little(1)); }
int VitrelPayloadReader::s16() { return static_cast<int16_t>(little(2)); }
int32_t VitrelPayloadReader::s32() { return static_cast<int32_t>(little(4)); }
int64_t VitrelPayloadReader::s64() { return static_cast<int64_t>(little(8)); }

std::string VitrelPayloadReader::string()
{
    const int32_t count = s32();
    // A zero or negative length reads as an empty string and is not a failure in itself.
    if (count <= 0) {
        return std::string();
    }
    if (m_at + static_cast<std::size_t>(count) > m_payload.size()) {
        m_ok = false;
        return std::string();
    }
    std::string text(m_payload.begin() + static_cast<long>(m_at), m_payload.begin() + static_cast<long>(m_at) + count);
    m_at += static_cast<std::size_t>(count);
    return text;
}

VitrelTestClient::~VitrelTestClient() { detach(); }

// Tries to connect until the time is up, since the bridge may not be listening yet, and then sends
// the speed as the first message.
bool VitrelTestClient::attach(const std::string& socketPath, bool highSpeed, int timeoutMs)
{
    detach();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero, which comes from the zeroed address.
    if (socketPath.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Each attempt uses a new socket. The sequenced packet type keeps message borders, so one
        // send is one receive on the other side.
        m_socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            break;
        }
        ::close(m_socket);
        m_socket = -1;
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Bytes left from an earlier connection would be taken for the start of a new frame.
    m_pending.clear();
    m_packetSizes.clear();
    return send({static_cast<unsigned char>(Platform::UsbHostMessage::Configure),
                 static_cast<unsigned char>(highSpeed ? 1 : 0)});
}

// Can be called repeatedly, because -1 marks that no socket is open.
void VitrelTestClient::detach()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

void VitrelTestClient::suspend() { send({static_cast<unsigned char>(Platform::UsbHostMessage::Suspend)}); }

void VitrelTestClient::resume() { send({static_cast<unsigned char>(Platform::UsbHostMessage::Resume)}); }

// Messages of other kinds that arrive before the answer are read and dropped, Data included. The
// result is empty when 5 seconds pass without a message.
std::vector<unsigned char> VitrelTestClient::descriptor(int type, int index)
{
    send({static_cast<unsigned char>(Platform::UsbHostMessage::Descriptor), static_cast<unsigned char>(type),
          static_cast<unsigned char>(index)});
    std::vector<unsigned char> message;
    while (receive(5000, message)) {
        if (!message.empty() && message[0] == static_cast<unsigned char>(Platform::UsbHostMessage::Descriptor)) {
            return std::vector<unsigned char>(message.begin() + 1, message.end());
        }
    }
    return {};
}

bool VitrelTestClient::send(const std::vector<unsigned char>& message)
{
    // Without MSG_NOSIGNAL, sending to a bridge that has closed the socket would raise SIGPIPE and
    // end the test program.
    return m_socket >= 0 && ::send(m_socket, message.data(), message.size(), MSG_NOSIGNAL) ==
                                static_cast<ssize_t>(message.size());
}

bool VitrelTestClient::sendPacket(const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> message{static_cast<unsigned char>(Platform::UsbHostMessage::Data)};
    message.insert(message.end(), bytes.begin(), bytes.end());
    return send(message);
}

// The packet size counts frame bytes only; the kind byte is added to each message on top.
bool VitrelTestClient::sendFrame(const std::vector<unsigned char>& frame, std::size_t packetSize)
{
    for (std::size_t at = 0; at < frame.size(); at += packetSize) {
        const std::size_t end = std::min(frame.size(), at + packetSize);
        if (!sendPacket(std::vector<unsigned char>(frame.begin() + static_cast<long>(at),
                                                   frame.begin() + static_cast<long>(end)))) {
            return false;
        }
    }
    return true;
}

bool VitrelTestClient::receive(int timeoutMs, std::vector<unsigned char>& message)
{
    if (m_socket < 0) {
        return false;
    }
    pollfd fd{m_socket, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) {
        return false;
    }
    message.resize(4096);
    const ssize_t got = ::recv(m_socket, message.data(), message.size(), 0);
    // 0 means that the other side closed the connection.
    if (got <= 0) {
        return false;
    }
    message.resize(static_cast<std::size_t>(got));
    return true;
}

// One message can end a frame and begin the next, or a frame can span many messages, so the buffer
// is checked before anything is received.
bool VitrelTestClient::readFrame(VitrelFrame& frame, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (m_pending.size() >= 6) {
            const uint32_t length = static_cast<uint32_t>(m_pending[2]) | static_cast<uint32_t>(m_pending[3]) << 8 |
                                    static_cast<uint32_t>(m_pending[4]) << 16 |
                                    static_cast<uint32_t>(m_pending[5]) << 24;
            if (m_pending.size() >= 6u + length) {
                frame.type = static_cast<uint16_t>(m_pending[0] | m_pending[1] << 8);
                frame.payload.assign(m_pending.begin() + 6, m_pending.begin() + 6 + length);
                // What follows the frame stays as the beginning of the next one.
                m_pending.erase(m_pending.begin(), m_pending.begin() + 6 + length);
                return true;
            }
        }
        // Worked out anew for each message, so a stream of small packets cannot stretch the time
        // limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        std::vector<unsigned char> message;
        if (left <= 0 || !receive(static_cast<int>(left), message)) {
            return false;
        }
        if (!message.empty() && message[0] == static_cast<unsigned char>(Platform::UsbHostMessage::Data)) {
            // Recorded without the kind byte, so tests can check how the bridge split its data.
            m_packetSizes.push_back(message.size() - 1);
            m_pending.insert(m_pending.end(), message.begin() + 1, message.end());
        }
    }
}

// Skips frames of type 0x8006. The time limit starts again for each frame read.
bool VitrelTestClient::readAnswer(VitrelFrame& frame, int timeoutMs)
{
    while (readFrame(frame, timeoutMs)) {
        if (frame.type != 0x8006) {
            return true;
        }
    }
    return false;
}
