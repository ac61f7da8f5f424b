/*
 * Checks the simulated SPI bus first with a recording device and then with the simulated codec. A
 * transfer finds its device by the opened path and the chip select in the low bits of the device
 * value, while the device still sees the whole value. The codec also depends on its reset line,
 * which the tests move through the PIO registers: it refuses commands until that line is high.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "pio/PioController.h"
#include "sim/BoardLines.h"
#include "sim/SimulatedCodec.h"
#include "spi/SpiBus.h"
#include "tests/board/BoardFixture.h"

namespace Platform {
namespace {

using test::BoardTest;

// Logs the device value and length of each write but not the bytes, and answers reads with 1, 2, 3
// and so on, so a test can tell that the buffer was filled.
class RecordingDevice : public SpiDevice {
public:
    std::vector<std::pair<uint32_t, int>> writes;
    int write(uint32_t device, const uint8_t*, int length) override
    {
        writes.emplace_back(device, length);
        return length;
    }
    int read(uint32_t, uint8_t* buffer, int length) override
    {
        for (int i = 0; i < length; ++i) {
            buffer[i] = static_cast<uint8_t>(i + 1);
        }
        return length;
    }
};

using SpiTest = BoardTest;

TEST_F(SpiTest, UnknownControllerFailsToOpen)
{
    errno = 0;
    EXPECT_EQ(-1, spi_open("/dev/spi7"));
    EXPECT_EQ(ENOENT, errno);
    EXPECT_GT(spi_open("/dev/spi1"), 0);
}

TEST_F(SpiTest, TransfersGoByPathAndChipSelectWithFlagsPassedThrough)
{
    RecordingDevice dsp0, dsp1;
    board().spi().attach("/dev/spi0", 1, &dsp0);
    board().spi().attach("/dev/spi1", 0, &dsp1);
    const int fd0 = spi_open("/dev/spi0");
    const int fd1 = spi_open("/dev/spi1");
    const uint8_t bytes[6] = {};
    // 0x2001 goes to chip select 1 and 0x8000 to chip select 0; the upper bits are flags that play
    // no part in the choice.
    EXPECT_EQ(6, spi_write(fd0, 0x2001, bytes, 6));
    EXPECT_EQ(4, spi_write(fd1, 0x8000, bytes, 4));
    EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{{0x2001, 6}}), dsp0.writes);
    EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{{0x8000, 4}}), dsp1.writes);

    uint8_t in[3] = {};
    EXPECT_EQ(3, spi_read(fd0, 1, in, 3));
    EXPECT_EQ(3, in[2]);

    errno = 0;
    EXPECT_EQ(-1, spi_write(fd0, 5, bytes, 1)); // nobody on chip select 5
    EXPECT_EQ(ENODEV, errno);

    const SpiConfig config{0x1008, 25000000};
    EXPECT_EQ(0, spi_setcfg(fd0, 1, &config));
    EXPECT_EQ(0x1008u, board().spi().lastConfig("/dev/spi0", 1).mode);
    EXPECT_EQ(25000000u, board().spi().lastConfig("/dev/spi0", 1).clockRate);

    EXPECT_EQ(0, spi_close(fd0));
    errno = 0;
    // A closed descriptor gives EBADF, apart from the ENODEV of an empty chip select.
    EXPECT_EQ(-1, spi_write(fd0, 1, bytes, 1));
    EXPECT_EQ(EBADF, errno);
}

TEST_F(SpiTest, CodecTakesCommandsOnlyOutOfResetAndKeepsItsRegisters)
{
    SimulatedCodec codec;
    const int fd = spi_open("/dev/spi0");
    // Chip address, register, value.
    const uint8_t command[3] = {0x9E, 0x02, 0x41};
    EXPECT_EQ(-1, spi_write(fd, 2, command, 3)); // held in reset at power-on

    DeviceRegisters* a = mapDeviceRegisters(kPioABase, kPioLength);
    // Low, then high: the rising line ends the reset and counts as one pulse.
    writeRegister(a, kPioCodr, BoardLine::kCodecReset);
    writeRegister(a, kPioSodr, BoardLine::kCodecReset);
    EXPECT_EQ(1, codec.resetPulses());
    EXPECT_EQ(3, spi_write(fd, 2, command, 3));
    const uint8_t wrongChip[3] = {0x9C, 0x03, 0x50};
    const uint8_t tooLong[4] = {0x9E, 0x03, 0x50, 0};
    EXPECT_EQ(-1, spi_write(fd, 2, wrongChip, 3));
    EXPECT_EQ(-1, spi_write(fd, 2, tooLong, 4));

    EXPECT_EQ(0x41, codec.registerValue(0x02));
    EXPECT_EQ((std::vector<SimulatedCodec::Write>{{0x02, 0x41}}), codec.writes());
    // The command sent during reset, the wrong chip address and the four-byte write; none of them
    // reaches the write log.
    EXPECT_EQ(3, codec.refused());

    writeRegister(a, kPioCodr, BoardLine::kCodecReset); // reset clears the registers
    EXPECT_EQ(0x00, codec.registerValue(0x02));
}

TEST_F(SpiTest, CodecWriteLogKeepsOnlyTheLatestWrites)
{
    SimulatedCodec codec;
    const int fd = spi_open("/dev/spi0");
    DeviceRegisters* a = mapDeviceRegisters(kPioABase, kPioLength);
    writeRegister(a, kPioSodr, BoardLine::kCodecReset);
    const std::size_t total = SimulatedCodec::kWriteHistory + 300;
    for (std::size_t i = 0; i < total; ++i) {
        // The counter is split over register and value, so each write shows its place in the
        // sequence: 300 becomes register 0x01, value 0x2C.
        const uint8_t command[3] = {0x9E, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
        ASSERT_EQ(3, spi_write(fd, 2, command, 3));
    }
    const auto writes = codec.writes();
    ASSERT_EQ(SimulatedCodec::kWriteHistory, writes.size());
    // Equals 300, the number of writes pushed out, and so also the counter of the oldest one left.
    const std::size_t first = total - SimulatedCodec::kWriteHistory;
    EXPECT_EQ((SimulatedCodec::Write{static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(first)}), writes.front());
    EXPECT_EQ((SimulatedCodec::Write{static_cast<uint8_t>((total - 1) >> 8), static_cast<uint8_t>(total - 1)}),
              writes.back());
}

} // namespace
} // namespace Platform
