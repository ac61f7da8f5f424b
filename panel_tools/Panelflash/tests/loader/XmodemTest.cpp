// The loader's XMODEM sender and its single-byte reads, on the simulated
// panel's line.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "line/PanelLine.h"
#include "loader/MonitorWaits.h"
#include "loader/Xmodem.h"
#include "settings/HostSettings.h"
#include "sim/panel/SimulatedPanel.h"

namespace {

// Chains the CRC step over the bytes, starting from 0, as a sender does over a block's data.
unsigned int CrcOf(const std::string& bytes)
{
    unsigned int crc = 0;
    for (char c : bytes)
        crc = Uart_xmodem_calculate_crc(crc, static_cast<unsigned char>(c));
    return crc;
}

TEST(XmodemCrc, IsCrc16XmodemByteByByte)
{
    struct CrcCase {
        std::string bytes;
        unsigned int crc;
    };
    // The full unsigned int is compared, so bits left above bit 15 would fail too. The 128 bytes
    // of 0xFF have the length of a block's data.
    const CrcCase cases[] = {
        {"", 0x0000},
        {"123456789", 0x31C3}, // the check value
        {"A", 0x58E5},
        {std::string(128, '\xFF'), 0xEDA9},
    };
    for (const CrcCase& c : cases)
        EXPECT_EQ(c.crc, CrcOf(c.bytes)) << c.bytes.size() << " bytes";
}

// Opens a real PanelLine on the simulated panel's device. Members are destroyed in reverse order,
// so the line goes before the error stream it refers to and before the panel.
class XmodemLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::setPanelSerialDevice(m_panel.devicePath());
        // 200 is the chunk size in which stale input is drained, not a time.
        ASSERT_TRUE(m_line.open(200));
    }
    void TearDown() override
    {
        m_line.close();
        Platform::resetHostSettings();
    }

    Platform::SimulatedPanel m_panel;
    std::ostringstream m_errors;
    PanelLine m_line{m_errors};
};

TEST_F(XmodemLineTest, ABlockIsHeaderNumberComplementDataAndCrcHighByteFirst)
{
    struct BlockCase {
        unsigned char number;
        unsigned char complement;
    };
    // The complement is 0xFF minus the number: 1 gives 0xFE, and the highest number, 0xFF, gives
    // 0x00.
    const BlockCase cases[] = {{1, 0xFE}, {0xFF, 0x00}};
    std::vector<unsigned char> data(128);
    for (unsigned i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    for (const BlockCase& c : cases) {
        m_panel.clearReceived();
        Uart_Xmodem(m_line, data.data(), c.number);
        std::vector<uint8_t> expected{0x01, c.number, c.complement};
        expected.insert(expected.end(), data.begin(), data.end());
        expected.insert(expected.end(), {0xE8, 0x0A}); // CRC-16/XMODEM of 0 .. 127
        // The bytes reach the panel asynchronously, so the test waits for 3 + 128 + 2 = 133 of
        // them before it compares.
        EXPECT_TRUE(m_panel.waitForReceived([](const std::vector<uint8_t>& bytes) { return bytes.size() >= 133; },
                                            std::chrono::seconds(5)));
        EXPECT_EQ(expected, m_panel.bytesReceived()) << int(c.number);
    }
    // A closed line sends nothing.
    m_line.close();
    m_panel.clearReceived();
    Uart_Xmodem(m_line, data.data(), 2);
    // Nothing signals that no byte was sent, so the panel gets a fixed time in which one would
    // have shown up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(m_panel.bytesReceived().empty());
}

// Since 0 stands for a timeout, a caller cannot tell it from a received zero byte.
TEST_F(XmodemLineTest, OneByteReadsGiveTheByteOrZeroWhenNoneComes)
{
    m_panel.sendRaw({0xC8});
    EXPECT_EQ(0xC8, getOneUnsignedChar(m_line, std::chrono::seconds(5)));
    m_panel.sendRaw({0xC8});
    // Where char is signed, 0xC8 is -56, so the expected value needs the same conversion.
    EXPECT_EQ(static_cast<char>(0xC8), getOneChar(m_line, std::chrono::seconds(5)));
    m_panel.sendRaw({'>'});
    EXPECT_EQ('>', getOneChar(m_line, std::chrono::seconds(5)));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(0, getOneUnsignedChar(m_line, std::chrono::milliseconds(50)));
    EXPECT_EQ(0, getOneChar(m_line, std::chrono::milliseconds(50)));
    // Two waits of 50 ms in a row must take at least 100 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100)) << "each waits its bound";
}

} // namespace
