/*
 * Assembles panel commands from single bytes, keeping its place between calls in members. A
 * nonzero m_expected means a frame is under way; zero means the next byte is taken as a code.
 * Codes without data complete at once, the others after their data and a checksum.
 */
#include "sim/panel/PanelFrameReader.h"

#include <algorithm>

namespace Platform {
namespace {

constexpr uint8_t kDataTest = 0xBE;
constexpr uint8_t kUpdate = 0xBD;

} // namespace

bool PanelFrameReader::feed(uint8_t byte, PanelCommand& command)
{
    if (m_expected != 0) {
        if (!m_awaitChecksum) {
            m_data[m_received++] = byte;
            m_checksum = static_cast<uint8_t>(m_checksum ^ byte);
            // The first data byte of this code is a count, so the length is known only now: a
            // count of 3 makes four data bytes, itself included.
            if (m_code == kDataTest && m_received == 1) {
                if (byte == 0 || byte > 15) {
                    ++m_badFrames;
                    m_expected = 0;
                    return false;
                }
                m_expected = static_cast<uint8_t>(1 + byte);
            }
            m_awaitChecksum = m_received == m_expected;
            return false;
        }
        const bool valid = byte == m_checksum;
        // Filled in before the verdict is returned, so the command is meaningful only when feed
        // returns true.
        command.code = m_code;
        command.length = m_expected;
        std::copy(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(command.data.size()),
                  command.data.begin());
        command.payload = m_data;
        m_expected = 0;
        m_awaitChecksum = false;
        if (!valid)
            ++m_badFrames;
        return valid;
    }
    switch (byte) {
    case 0x00: return false; // fill
    case 0x80:
    case 0x81:
    case 0xBF:
        command.code = byte;
        command.length = 0;
        return true;
    case 0x82:
    case 0x87:
    case kDataTest:
    case kUpdate:
        m_code = byte;
        m_expected = byte == 0x82 ? 1 : byte == 0x87 ? 12 : byte == kUpdate ? 7 : 1;
        m_received = 0;
        // The code is part of the XOR: 0x82 with data 0x05 needs the checksum 0x87.
        m_checksum = byte;
        m_awaitChecksum = false;
        return false;
    default: ++m_unknownBytes; return false;
    }
}

} // namespace Platform
