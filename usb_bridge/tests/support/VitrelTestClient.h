#ifndef USBBRIDGE_TESTS_VITRELTESTCLIENT_H
#define USBBRIDGE_TESTS_VITRELTESTCLIENT_H

#include <cstdint>
#include <string>
#include <vector>

// A USB host for the bridge on the host's stand-in of the device port: it
// frames Vitrel requests, sends them as packets and reads the answers.

// Builds one frame: a type, then payload fields; frame() patches the length.
class VitrelFrameBuilder {
public:
    explicit VitrelFrameBuilder(uint16_t type);
    VitrelFrameBuilder& s8(int value);
    VitrelFrameBuilder& s16(int value);
    VitrelFrameBuilder& s32(int64_t value);
    VitrelFrameBuilder& s64(int64_t value);
    VitrelFrameBuilder& string(const std::string& text);
    VitrelFrameBuilder& raw(const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> frame() const;

private:
    void little(uint64_t value, int width);
    std::vector<unsigned char> m_bytes;
};

// Reads a payload field by field; fails (ok() false) past its end.
class VitrelPayloadReader {
public:
    explicit VitrelPayloadReader(const std::vector<unsigned char>& payload) : m_payload(payload) {}
    int s8();
    int s16();
    int32_t s32();
    int64_t s64();
    std::string string();
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_payload.size(); }

private:
    uint64_t little(int width);
    const std::vector<unsigned char>& m_payload;
    std::size_t m_at = 0;
    bool m_ok = true;
};

struct VitrelFrame {
    uint16_t type = 0;
    std::vector<unsigned char> payload;
};

class VitrelTestClient {
public:
    VitrelTestClient() = default;
    ~VitrelTestClient();
    VitrelTestClient(const VitrelTestClient&) = delete;
    VitrelTestClient& operator=(const VitrelTestClient&) = delete;

    // Connects (retrying while the port is not yet there) and configures the
    // device. The limits only end a wait for a device that never comes or
    // never answers: generous, as the bridge program, a sanitizer build, may
    // start and answer slowly on a loaded machine.
    bool attach(const std::string& socketPath, bool highSpeed = false, int timeoutMs = 120000);
    void detach();
    bool attached() const { return m_socket >= 0; }
    void suspend();
    void resume();
    // A descriptor as the device serves it at the configured speed.
    std::vector<unsigned char> descriptor(int type, int index);

    // One packet as it is; a frame in packets of packetSize bytes.
    bool sendPacket(const std::vector<unsigned char>& bytes);
    bool sendFrame(const std::vector<unsigned char>& frame, std::size_t packetSize = 64);
    // The next whole frame the device sends; false when none comes in time.
    bool readFrame(VitrelFrame& frame, int timeoutMs = 30000);
    // The next frame that is not a property-changed notification.
    bool readAnswer(VitrelFrame& frame, int timeoutMs = 30000);
    // The packets of device data received so far, with their sizes.
    const std::vector<std::size_t>& packetSizes() const { return m_packetSizes; }

private:
    bool receive(int timeoutMs, std::vector<unsigned char>& message);
    bool send(const std::vector<unsigned char>& message);
    int m_socket = -1;
    std::vector<unsigned char> m_pending;
    std::vector<std::size_t> m_packetSizes;
};

#endif
