/*
 * Tests the link by sending frames and comparing the panel's echo with what was sent. A pass opens
 * the line, asks for the alive state and the version, then sends the data tests, and the shared
 * parser holds what each reply wait decoded. A good pass closes the line; a mismatch returns with
 * it open, and the next open or the destructor closes it.
 */
#include "probe/Panelprobe.h"

#include <array>

#include "frontpanel/FrontPanel.h"
#include "line/ReplyWait.h"

namespace {

constexpr unsigned char kAreYouAlive = 0x80;
constexpr unsigned char kGetVersion = 0xBF;
constexpr unsigned char kDataTest = 0xBE;
constexpr std::size_t kReadChunk = 16;
constexpr std::size_t kDrainChunk = 128;
constexpr int kLongestTest = 15;

} // namespace

// The caller's buffer must hold length + 1 bytes. Length 3 with i 254 gives 3, 254, 255, 0.
std::size_t dataTestPayload(int length, int i, unsigned char* payload)
{
    payload[0] = static_cast<unsigned char>(length);
    for (int m = 0; m < length; ++m)
        payload[1 + m] = static_cast<unsigned char>((i + m) % 256);
    return static_cast<std::size_t>(length) + 1;
}

Panelprobe::Panelprobe(FrontPanel& parser, std::ostream& errors, std::chrono::milliseconds replyBound)
    : m_parser(parser), m_errors(errors), m_replyBound(replyBound), m_line(errors)
{
}

// Code, payload and checksum share a 128-byte frame, so a payload may have at most 126 bytes.
// Payload 1, 0 with code 0xBE goes out as BE 01 00 BF.
void Panelprobe::sendFrame(unsigned char code, const unsigned char* payload, unsigned char size)
{
    if (size == 0 || !m_line.isOpen())
        return;
    std::array<unsigned char, 128> frame{};
    frame[0] = code;
    unsigned char checksum = code;
    for (unsigned i = 0; i < size; ++i) {
        frame[1 + i] = payload[i];
        checksum = static_cast<unsigned char>(checksum ^ payload[i]);
    }
    frame[1u + size] = checksum;
    m_line.write(frame.data(), size + 2u);
}

int Panelprobe::waitForIt()
{
    int result = 0;
    return waitForReply(m_line, m_parser, kReadChunk, m_replyBound, &result) ? result : 0;
}

bool Panelprobe::runPass()
{
    // A failed open does not stop the pass: writes then do nothing, the waits run out, and the
    // first data test ends it with a count error.
    m_line.open(kDrainChunk);
    // Without this an answer from an earlier pass would still print Alive.
    m_parser.clearAlive();

    m_line.write(kAreYouAlive);
    waitForReply(m_line, m_parser, kReadChunk, m_replyBound);
    m_errors << (m_parser.alive() != 0 ? "Alive\n" : "Dead\n");

    m_line.write(kGetVersion);
    waitForReply(m_line, m_parser, kReadChunk, m_replyBound);
    // The cast prints a number instead of a character, and std::dec restores decimal for the sizes
    // and reports that follow.
    m_errors << "Version 0x" << std::hex << static_cast<int>(m_parser.firmwareVersion()) << std::dec << "\n";

    m_errors << "Test Front Panel write and read integrity\n";
    std::array<unsigned char, 16> payload{};
    for (int length = 1; length <= kLongestTest; ++length) {
        m_errors << (length == 1 ? "size: " : " ") << length << std::flush;
        // The highest byte sent is i + length - 1 = 254, so the pattern does not wrap within a
        // pass.
        for (int i = 0; i <= 255 - length; ++i) {
            const std::size_t size = dataTestPayload(length, i, payload.data());
            sendFrame(kDataTest, payload.data(), static_cast<unsigned char>(size));
            // A reply that never came counts as none: count 0.
            const bool replied = waitForReply(m_line, m_parser, kReadChunk, m_replyBound);
            // The parser keeps the count of an earlier echo, which could equal this length.
            const int count = replied ? m_parser.testCount() : 0;
            if (count != length) {
                m_errors << "count error: " << length << " " << count << "\n";
                return false;
            }
            for (int m = 0; m < length; ++m) {
                const unsigned char received = m_parser.testData()[static_cast<std::size_t>(m)];
                if (received != payload[1 + m]) {
                    m_errors << "data error: " << m << " " << static_cast<int>(payload[1 + m]) << " "
                             << static_cast<int>(received) << "\n";
                    return false;
                }
            }
        }
    }
    m_errors << "\n";
    m_line.close();
    return true;
}

// Returns only after a mismatch; with a good panel it goes on without end.
int Panelprobe::run()
{
    while (runPass()) {
    }
    return 1;
}
