#ifndef PLATFORM_PANELFRAMEREADER_H
#define PLATFORM_PANELFRAMEREADER_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform {

// One command as the panel's microcontroller takes it from the line.
struct PanelCommand {
    uint8_t code = 0;
    uint8_t length = 0;               // data bytes
    std::array<uint8_t, 12> data{};  // the LED image or the encoder number
    // Every data byte of the frame: the data test's length and data, the
    // update frame's confirmation bytes.
    std::array<uint8_t, 16> payload{};
};

// The microcontroller's side of the line, byte by byte: zero fill between
// commands is skipped; 0x80, 0x81 and 0xBF are single bytes; 0x82 (one data
// byte) and 0x87 (the 12-byte LED image) are framed and end with the XOR of
// their code and data. A frame whose XOR fails, and a byte that starts no
// command, are counted and ignored.
class PanelFrameReader {
public:
    // True when the byte completes a valid command, stored in command.
    bool feed(uint8_t byte, PanelCommand& command);

    unsigned badFrames() const { return m_badFrames; }
    unsigned unknownBytes() const { return m_unknownBytes; }
    bool idle() const { return m_expected == 0; }

private:
    uint8_t m_code = 0;
    uint8_t m_expected = 0; // data bytes of the current frame, 0 while idle
    uint8_t m_received = 0;
    uint8_t m_checksum = 0;
    bool m_awaitChecksum = false;
    std::array<uint8_t, 16> m_data{};
    unsigned m_badFrames = 0;
    unsigned m_unknownBytes = 0;
};

} // namespace Platform

#endif
