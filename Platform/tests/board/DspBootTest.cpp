/*
 * Boots a simulated DSP over the board's reset line and the SPI bus, and checks its state, its
 * lines and what it received. Each test builds its SimulatedDsp first, so that it is there to
 * follow the reset and the transfers, and then lets boot() play the driver's part. All of them
 * share the one board(), which the fixture resets around every test. The good image comes from the
 * flash tree, and the damaged ones are mostly made from copies of it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "pio/PioController.h"
#include "sim/BoardLines.h"
#include "sim/BootImage.h"
#include "sim/SimulatedDsp.h"
#include "spi/SpiBus.h"
#include "tests/board/BoardFixture.h"

namespace Platform {
namespace {

using test::BoardTest;

// A file that cannot be opened gives an empty vector, which the minimum size check of the first
// test reports.
std::vector<uint8_t> flashImage()
{
    std::ifstream in(PELKO_FLASH_TREE "/usr/PelkoDsp.ldr", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mirrors the bits of a byte: bit i moves to bit 7 - i, so 0x01 becomes 0x80 and 0x16 becomes
// 0x68.
uint8_t reversed(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (b & (1 << i)) {
            r |= static_cast<uint8_t>(0x80 >> i);
        }
    }
    return r;
}

bool lineHigh(uint32_t line) { return (board().pioA().pinLevels() & line) != 0; }

// The boot as the driver runs it, step by step on the board's lines and SPI.
class DspBootTest : public BoardTest {
protected:
    DeviceRegisters* a = nullptr;
    void SetUp() override
    {
        // The base resets the board, so it runs before the registers are mapped and used.
        BoardTest::SetUp();
        a = mapDeviceRegisters(kPioABase, kPioLength);
    }

    // The DSP is held in reset while the bus is opened and configured, and only then released to
    // take the image in two writes. A failed ASSERT here leaves only this helper: the calling test
    // goes on to its own checks.
    void boot(const std::vector<uint8_t>& image, const char* path, uint32_t device)
    {
        writeRegister(a, kPioCodr, BoardLine::kDspReset);
        const int fd = spi_open(path);
        ASSERT_GT(fd, 0);
        const SpiConfig config{0x1108, 5000000};
        ASSERT_EQ(0, spi_setcfg(fd, device, &config));
        writeRegister(a, kPioSodr, BoardLine::kDspReset);
        EXPECT_NE(0u, readRegister(a, kPioPdsr) & BoardLine::kDspResetOut); // raised at once
        // A mirrored copy is sent and the caller's image stays as it was, so a test can compare it
        // with what the DSP restored.
        std::vector<uint8_t> bits(image);
        for (auto& b : bits) {
            b = reversed(b);
        }
        // An image of 2048 bytes is sent as 1536 and 512. One of 200 bytes is sent as 200 and 0,
        // so the first write never reads past the end.
        const int first = std::min<int>(1536, static_cast<int>(bits.size()));
        EXPECT_EQ(first, spi_write(fd, device, bits.data(), first));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int rest = static_cast<int>(bits.size()) - first;
        // The second write adds 0x8000 to the device number: device 1 is recorded as 0x8001.
        EXPECT_EQ(rest, spi_write(fd, device + 0x8000, bits.data() + first, rest));
        spi_close(fd);
    }
};

TEST_F(DspBootTest, FlashImageHasAGoodHeaderAndTheMinimumSize)
{
    const auto image = flashImage();
    EXPECT_GE(image.size(), 1536u);
    EXPECT_EQ("", BootImage::check(image));
}

TEST_F(DspBootTest, ResetHoldsTheDspAndItsLines)
{
    SimulatedDsp dsp;
    EXPECT_EQ(SimulatedDsp::State::Reset, dsp.state());
    EXPECT_FALSE(lineHigh(BoardLine::kDspResetOut));
    EXPECT_TRUE(lineHigh(BoardLine::kDspHandshake));
}

TEST_F(DspBootTest, BootsFromTheFlashImageAndIdlesTheHandshakeLow)
{
    SimulatedDsp dsp;
    const auto image = flashImage();
    boot(image, "/dev/spi0", 1);
    // The running state may come a little after the last write, so it is waited for, one second at
    // the most.
    ASSERT_TRUE(dsp.waitForState(SimulatedDsp::State::Running, std::chrono::seconds(1))) << dsp.bootError();
    EXPECT_FALSE(lineHigh(BoardLine::kDspHandshake));
    EXPECT_EQ(image, dsp.image()); // bit order restored
    const std::vector<std::pair<uint32_t, int>> transfers{{1, 1536}, {0x8001, static_cast<int>(image.size()) - 1536}};
    EXPECT_EQ(transfers, dsp.imageTransfers());
    ASSERT_EQ(1u, dsp.configurations().size());
    EXPECT_EQ(0x1108u, dsp.configurations()[0].mode);
    EXPECT_EQ(5000000u, dsp.configurations()[0].clockRate);

    writeRegister(a, kPioCodr, BoardLine::kDspReset); // a new reset stops it again
    EXPECT_EQ(SimulatedDsp::State::Reset, dsp.state());
    EXPECT_FALSE(lineHigh(BoardLine::kDspResetOut));
}

TEST_F(DspBootTest, SecondControllerBootsTheDspOnItsChipSelectZero)
{
    SimulatedDsp::Options options;
    options.path = "/dev/spi1";
    options.chipSelect = 0;
    SimulatedDsp dsp(options);
    boot(flashImage(), "/dev/spi1", 0);
    EXPECT_TRUE(dsp.waitForState(SimulatedDsp::State::Running, std::chrono::seconds(1))) << dsp.bootError();
    // Device 0 is recorded as 0x8000 in the last write, where device 1 gives 0x8001.
    EXPECT_EQ(0x8000u, dsp.imageTransfers().back().first);
}

TEST_F(DspBootTest, RefusesDamagedImagesAndKeepsTheHandshakeHigh)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        const char* error;
    };
    auto image = flashImage();
    auto flipped = image;
    // An exclusive or changes the byte whatever it held, so the image is sure to differ in exactly
    // one bit.
    flipped[700] ^= 0x01;
    auto badMagic = image;
    badMagic[0] = 'X';
    auto longer = image;
    // The added byte makes 2049 while the header still says 2048.
    longer.push_back(0);
    const std::vector<uint8_t> shortImage = BootImage::build(std::vector<uint8_t>(100, 0x55));
    const Case cases[] = {
        {"one bit flipped", flipped, "checksum mismatch"},
        {"bad magic", badMagic, "bad magic"},
        {"size differs from header", longer, "image size 2049 differs from header 2048"},
        {"shorter than the first chunk", shortImage, "image shorter than 1536 bytes"},
    };
    for (const auto& c : cases) {
        // Reset before the new DSP is built, so that no case starts from the lines the last one
        // left.
        board().reset();
        SimulatedDsp dsp;
        boot(c.image, "/dev/spi0", 1);
        EXPECT_EQ(SimulatedDsp::State::Failed, dsp.state()) << c.name;
        EXPECT_EQ(c.error, dsp.bootError()) << c.name;
        EXPECT_TRUE(lineHigh(BoardLine::kDspHandshake)) << c.name;
    }
}

// Started as running, the DSP shows the same two line levels as after a boot, though boot() is
// never called.
TEST_F(DspBootTest, AlreadyRunningDspNeedsNoBoot)
{
    SimulatedDsp::Options options;
    options.running = true;
    SimulatedDsp dsp(options);
    EXPECT_EQ(SimulatedDsp::State::Running, dsp.state());
    EXPECT_TRUE(lineHigh(BoardLine::kDspResetOut));
    EXPECT_FALSE(lineHigh(BoardLine::kDspHandshake));
}

} // namespace
} // namespace Platform
