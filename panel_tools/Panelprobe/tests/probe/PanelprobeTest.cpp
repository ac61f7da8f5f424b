/*
 * Checks the link test against a simulated panel that can echo correctly, corrupt one chosen echo
 * or stay silent. The probe writes its report to a string stream, and the panel counts and keeps
 * the frames it received, so both ends of the link can be compared. Some tests first run a pass
 * that fails on purpose, because this leaves the probe's line open for direct calls to sendFrame
 * and waitForIt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frontpanel/FrontPanel.h"
#include "probe/Panelprobe.h"
#include "settings/HostSettings.h"
#include "sim/panel/SimulatedPanel.h"

namespace {

// The parser belongs to the fixture and not to the probe, so what it decoded carries over when a
// test makes another probe.
class PanelprobeTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setPanelSerialDevice(m_panel.devicePath()); }
    void TearDown() override { Platform::resetHostSettings(); }

    Platform::SimulatedPanel m_panel;
    FrontPanel m_parser;
    std::ostringstream m_output;
};

TEST_F(PanelprobeTest, PassSendsEveryFrameAndPrintsTheSizesOnOneLine)
{
    m_panel.setVersion(0x2C);
    Panelprobe probe(m_parser, m_output);

    EXPECT_TRUE(probe.runPass());

    EXPECT_EQ(m_output.str(), "Alive\nVersion 0x2c\nTest Front Panel write and read integrity\n"
                              "size: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n");
    // The sum of 256 - L for L from 1 to 15 is 3840 - 120 = 3720.
    EXPECT_EQ(m_panel.dataTestFrames(), 3720u);
    EXPECT_EQ(m_panel.badFrames(), 0u);
    // The last frame of length 3.
    const std::vector<uint8_t> frame{0xBE, 3, 252, 253, 254, static_cast<uint8_t>(0xBE ^ 3 ^ 252 ^ 253 ^ 254)};
    const std::vector<uint8_t> sent = m_panel.bytesReceived();
    EXPECT_NE(std::search(sent.begin(), sent.end(), frame.begin(), frame.end()), sent.end());
}

TEST(PanelprobePayload, DataBytesShiftWithTheFrameAndWrapAt256)
{
    struct PayloadCase {
        int length;
        int i;
        std::vector<unsigned char> payload;
    };
    // With i 254 the third byte is 256 modulo 256, or 0. With i 241 the fifteenth is exactly 255,
    // the last value before the wrap.
    const PayloadCase cases[] = {
        {1, 0, {1, 0}},
        {3, 254, {3, 254, 255, 0}},
        {15, 241, {15, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255}},
    };
    for (const PayloadCase& c : cases) {
        unsigned char payload[16] = {};
        const std::size_t size = dataTestPayload(c.length, c.i, payload);
        EXPECT_EQ(std::vector<unsigned char>(payload, payload + size), c.payload);
    }
}

// A mismatch ends the pass with its report.
struct ProbeFaultCase {
    const char* name;
    // Counts the data-test frames from 0, across the lengths.
    unsigned frame;
    Platform::SimulatedPanel::EchoFault fault;
    const char* report;
};

TEST_F(PanelprobeTest, MismatchEndsThePassWithItsReport)
{
    // A wrong byte comes back with its bits inverted: 0 as 255 and 5 as 250. Length 1 takes frames
    // 0 to 254, so frame 260 is length 2 with i 5. A reply with a bad checksum does not complete,
    // so the wait runs out and the count is 0.
    const ProbeFaultCase cases[] = {
        {"wrong echo byte", 0, Platform::SimulatedPanel::EchoFault::WrongByte, "size: 1data error: 0 0 255\n"},
        {"wrong echo byte of L 2", 260, Platform::SimulatedPanel::EchoFault::WrongByte, "size: 1 2data error: 0 5 250\n"},
        {"bad reply checksum", 3, Platform::SimulatedPanel::EchoFault::BadChecksum, "size: 1count error: 1 0\n"},
    };
    for (const ProbeFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_output.str("");
        m_panel.corruptEcho(c.frame, c.fault);
        Panelprobe probe(m_parser, m_output);
        EXPECT_FALSE(probe.runPass());
        const std::string text = m_output.str();
        // A shorter text would make the subtraction below wrap around, and substr would throw.
        ASSERT_GE(text.size(), std::string(c.report).size());
        EXPECT_EQ(text.substr(text.size() - std::string(c.report).size()), c.report);
    }
}

TEST_F(PanelprobeTest, SilentPanelCountsAsCountZeroInsteadOfHanging)
{
    // The parser still holds an earlier good echo of length 1.
    const unsigned char earlier[] = {0xFE, 0x01, 0x07, 0xFE ^ 0x01 ^ 0x07};
    for (unsigned char b : earlier)
        m_parser.parse(b);
    ASSERT_EQ(m_parser.testCount(), 1);
    m_panel.setSilent(true);
    Panelprobe probe(m_parser, m_output, std::chrono::milliseconds(50));

    EXPECT_EQ(probe.run(), 1);

    EXPECT_EQ(m_output.str(), "Dead\nVersion 0x0\nTest Front Panel write and read integrity\nsize: 1count error: 1 0\n");
}

TEST_F(PanelprobeTest, PortThatDoesNotOpenIsReportedAndEndsThePass)
{
    // Replaces the path from SetUp. The line looks the path up when it opens, so this must come
    // before runPass.
    Platform::setPanelSerialDevice("/nonexistent/panel-line");
    // An unopened line still waits out its time, here for the alive answer, the version and the
    // first echo, so the bound is kept short.
    Panelprobe probe(m_parser, m_output, std::chrono::milliseconds(20));

    EXPECT_FALSE(probe.runPass());

    EXPECT_EQ(m_output.str(), "Error with open().  Make sure exists.\nDead\nVersion 0x0\n"
                              "Test Front Panel write and read integrity\nsize: 1count error: 1 0\n");
    EXPECT_EQ(m_panel.dataTestFrames(), 0u);
}

TEST_F(PanelprobeTest, EmptyPayloadSendsNothing)
{
    Panelprobe probe(m_parser, m_output, std::chrono::milliseconds(50));
    // Silence makes the pass fail at its first data test, before it reaches the close.
    m_panel.setSilent(true);
    ASSERT_FALSE(probe.runPass()); // leaves the line open
    m_panel.clearReceived();
    const unsigned char payload[1] = {1};
    probe.sendFrame(0xBE, payload, 0);
    probe.sendFrame(0x80, payload, 0);
    // The size is checked before the payload is touched, so a null pointer is allowed here.
    probe.sendFrame(0xBF, nullptr, 0);
    const unsigned char marker = 0x42;
    probe.sendFrame(0xBE, &marker, 1); // one frame that does arrive, so the wait has an end
    EXPECT_TRUE(m_panel.waitForReceived([](const std::vector<uint8_t>& bytes) { return bytes.size() >= 3; },
                                        std::chrono::seconds(5)));
    // Bytes arrive in the order sent, so anything from the three empty calls would stand in front
    // of this frame.
    EXPECT_EQ(m_panel.bytesReceived(), (std::vector<uint8_t>{0xBE, 0x42, 0xBE ^ 0x42}));
}

// The reply wait as a function: the parser's result for the last byte of
// the read in which a reply completed, and 0 when none completes in time.
TEST_F(PanelprobeTest, WaitForItGivesTheParsersResultForTheLastByteRead)
{
    Panelprobe probe(m_parser, m_output, std::chrono::milliseconds(300));
    m_panel.setSilent(true);
    ASSERT_FALSE(probe.runPass()); // leaves the line open
    m_panel.setSilent(false);
    struct WaitCase {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    };
    // The rows build on each other and must keep their order. In the second, 0xC0 completes a
    // reply, but the last byte, 0xFF, only starts the next one, so the result is 0. The third
    // finishes it with 0x2C and the checksum 0xD3.
    const WaitCase cases[] = {
        {"the alive answer", {0xC0}, 1},
        {"the alive answer and the start of the next reply", {0xC0, 0xFF}, 0},
        {"the rest of that version reply", {0x2C, 0xFF ^ 0x2C}, 1},
        {"nothing", {}, 0},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            m_panel.sendRaw(c.bytes);
        EXPECT_EQ(c.result, probe.waitForIt());
    }
    // The version came in two parts over two waits, so this shows that the parser keeps a
    // half-received reply.
    EXPECT_EQ(m_parser.firmwareVersion(), 0x2C);
    EXPECT_EQ(m_parser.alive(), 1);
}

} // namespace
