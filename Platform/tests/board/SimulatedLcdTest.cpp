/*
 * Drives the simulated LCD through the same SPI calls a driver uses, with its reset and A0 lines
 * set on the simulated PIO, and checks what it took, refused and recorded. A write counts only
 * once the reset line is high; the device value then separates commands from frames, and the A0
 * level separates commands from display data. Two further tests cover the replaceable board delay
 * and the choice of the LCD mirror port.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "settings/HostSettings.h"
#include "sim/BoardLines.h"
#include "sim/SimulatedLcd.h"
#include "spi/SpiBus.h"
#include "tests/board/BoardFixture.h"
#include "threads/BoardDelay.h"

namespace Platform {
namespace {

using Bytes = std::vector<uint8_t>;

class SimulatedLcdTest : public test::BoardTest {
protected:
    void SetUp() override
    {
        // The board comes first, as the LCD and the opened bus belong to it; TearDown goes the
        // other way and drops the LCD while the board still stands.
        BoardTest::SetUp();
        lcd = std::make_unique<SimulatedLcd>();
        fd = spi_open("/dev/spi1");
    }
    void TearDown() override
    {
        lcd.reset();
        BoardTest::TearDown();
    }
    // The board drives the lines here as the driver would through the PIO.
    static void lines(bool reset, bool a0)
    {
        board().pioA().driveInput(BoardLine::kLcdReset, reset);
        board().pioA().driveInput(BoardLine::kLcdA0, a0);
    }
    int send(uint32_t device, const Bytes& bytes)
    {
        return spi_write(fd, device, bytes.data(), static_cast<int>(bytes.size()));
    }

    std::unique_ptr<SimulatedLcd> lcd;
    int fd = -1;
};

TEST_F(SimulatedLcdTest, TakesNothingUntilItsResetLineGoesHigh)
{
    EXPECT_EQ(-1, send(3, {0xAF}));
    EXPECT_EQ(-1, send(0x4003, Bytes(1024, 0xFF)));
    // Both the command and the full-size frame count as refused, though their form is right.
    EXPECT_EQ(2, lcd->refused());
    lines(true, false);
    EXPECT_EQ(1, lcd->resetPulses());
    EXPECT_EQ(1, send(3, {0xAF}));
    EXPECT_EQ(Bytes{0xAF}, lcd->commandBytes());
    EXPECT_EQ(0, lcd->frames());
}

TEST_F(SimulatedLcdTest, RecordsCommandsWithTheLineLevelsAndTheContrastTheySet)
{
    lines(true, false);
    // 0xC8 is 1100 1000 in binary; its low six bits leave 0x08.
    EXPECT_EQ(2, send(3, {0x81, 0xC8})); // only the low six bits count
    EXPECT_EQ(0x08, lcd->contrast());
    EXPECT_EQ(1, send(3, {0x81}));
    EXPECT_EQ(1, send(3, {0x15})); // the value may come in the next write
    EXPECT_EQ(0x15, lcd->contrast());
    lines(true, true);
    EXPECT_EQ(1, send(3, {0x81})); // display data, not a command
    EXPECT_EQ(0x15, lcd->contrast());

    // Each entry is the byte, the A0 level and the reset level at the time of the write.
    const std::vector<SimulatedLcd::Command> expected = {
        {0x81, false, true}, {0xC8, false, true}, {0x81, false, true}, {0x15, false, true}, {0x81, true, true}};
    EXPECT_EQ(expected, lcd->commands());
    // The same five bytes, grouped by write: the first write held two of them.
    EXPECT_EQ((std::vector<Bytes>{{0x81, 0xC8}, {0x81}, {0x15}, {0x81}}), lcd->commandWrites());

    lines(false, false); // a reset puts the power-on contrast back
    EXPECT_EQ(SimulatedLcd::kPowerOnContrast, lcd->contrast());
}

TEST_F(SimulatedLcdTest, KeepsOnlyTheLatestCommands)
{
    lines(true, false);
    // One byte per write, no contrast command among them.
    const std::size_t total = SimulatedLcd::kCommandHistory + 10;
    // The modulo keeps the bytes at 0x7F or below, so 0x81 never comes up and no byte is taken as
    // a contrast value.
    for (std::size_t i = 0; i < total; ++i)
        ASSERT_EQ(1, send(3, {static_cast<uint8_t>(i % 0x80)}));
    const auto commands = lcd->commands();
    ASSERT_EQ(SimulatedLcd::kCommandHistory, commands.size());
    // Ten writes more than the log holds push out bytes 0 to 9, so the oldest one left is 10.
    EXPECT_EQ(10, commands.front().byte);
    EXPECT_EQ((total - 1) % 0x80, commands.back().byte);
    const auto writes = lcd->commandWrites();
    ASSERT_EQ(SimulatedLcd::kCommandHistory, writes.size());
    EXPECT_EQ(Bytes{10}, writes.front());
}

TEST_F(SimulatedLcdTest, TakesOnlyWholeFramesWithTheFrameDeviceValue)
{
    lines(true, false); // A0 stays low: frames are told apart by the device value
    Bytes frame(1024, 0);
    // A byte holds eight pixels of one column, lowest bit on top, in rows of 128 bytes: 133 is 1 *
    // 128 + 5, so x is 5, and bit 1 gives y = 8 + 1 = 9.
    frame[133] = 0x02;  // pixel (5, 9)
    frame[1023] = 0x80; // pixel (127, 63)
    EXPECT_EQ(1024, send(0x4003, frame));
    EXPECT_EQ(-1, send(0x4003, Bytes(1023, 0xFF)));
    EXPECT_EQ(-1, send(0x2003, frame));
    EXPECT_EQ(1, lcd->frames());
    EXPECT_EQ(2, lcd->refused());
    EXPECT_TRUE(lcd->pixel(5, 9));
    EXPECT_TRUE(lcd->pixel(127, 63));
    // Would be lit if the refused write of 0xFF bytes had been taken in part.
    EXPECT_FALSE(lcd->pixel(5, 8));
    EXPECT_FALSE(lcd->pixel(128, 0));
    EXPECT_TRUE(lcd->commands().empty());
}

TEST_F(SimulatedLcdTest, OpenAndConfigurationFailuresCanBeInjectedUntilReset)
{
    const SpiConfig config{0x1108, 10000000};
    board().spi().failConfigure("/dev/spi1", 3, EIO);
    // Cleared first, so that an older errno cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(-1, spi_setcfg(fd, 3, &config));
    EXPECT_EQ(EIO, errno);
    // The injected failure stops the call before the LCD counts a configuration.
    EXPECT_EQ(0, lcd->configurations());

    board().spi().failOpen("/dev/spi1", EBUSY);
    errno = 0;
    EXPECT_EQ(-1, spi_open("/dev/spi1"));
    EXPECT_EQ(EBUSY, errno);
    EXPECT_GT(spi_open("/dev/spi0"), 0);

    board().spi().reset();
    // The bus reset is followed by attaching the LCD by hand and opening a new descriptor, so the
    // rest does not lean on the state from SetUp.
    board().spi().attach("/dev/spi1", 3, lcd.get());
    const int again = spi_open("/dev/spi1");
    EXPECT_GT(again, 0);
    EXPECT_EQ(0, spi_setcfg(again, 3, &config));
    EXPECT_EQ(1, lcd->configurations());
    EXPECT_EQ(0x1108u, board().spi().lastConfig("/dev/spi1", 3).mode);
}

TEST(BoardDelay, TestsReplaceTheHostSleep)
{
    std::vector<std::chrono::microseconds> waits;
    setBoardDelayHook([&](std::chrono::microseconds d) { waits.push_back(d); });
    boardDelay(std::chrono::seconds(100)); // would hang the test if it slept
    setBoardDelayHook(nullptr);
    const auto start = std::chrono::steady_clock::now();
    boardDelay(std::chrono::milliseconds(2));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
    // One entry only: the 2 ms delay went to the real sleep after the hook was taken out.
    EXPECT_EQ(std::vector<std::chrono::microseconds>{std::chrono::seconds(100)}, waits);
}

TEST(MirrorPort, OverrideThenEnvironmentThenTheUnitsPort)
{
    resetHostSettings();
    ::unsetenv("PELKO_LCD_MIRROR_PORT");
    EXPECT_EQ(19276, lcdMirrorPort());
    // Zero is a valid port; a number above 65535, a negative one or one with trailing letters
    // falls back to the default.
    const struct {
        const char* text;
        int port;
    } cases[] = {{"0", 0}, {"4242", 4242}, {"65536", 19276}, {"-1", 19276}, {"12ab", 19276}};
    for (const auto& c : cases) {
        ::setenv("PELKO_LCD_MIRROR_PORT", c.text, 1);
        EXPECT_EQ(c.port, lcdMirrorPort()) << c.text;
    }
    // The override of 0 counts as set and wins over the variable, which still holds the last
    // case's text.
    setLcdMirrorPort(0);
    EXPECT_EQ(0, lcdMirrorPort());
    resetHostSettings();
    ::unsetenv("PELKO_LCD_MIRROR_PORT");
    EXPECT_EQ(19276, lcdMirrorPort());
}

} // namespace
} // namespace Platform
