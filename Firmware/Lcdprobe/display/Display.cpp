#include "display/Display.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/Hal.h"
#include "spi/SpiBus.h"
#include "threads/BoardDelay.h"

namespace Lcdprobe {
namespace {

constexpr char kSpiPath[] = "/dev/spi1";
constexpr uint32_t kCommandDevice = 3;
constexpr uint32_t kFrameDevice = 0x4003;
constexpr uint32_t kSpiMode = 0x1108;
// The unit counts busy loops of 30,000 and 3,000,000 steps around the reset
// pulse: about these times.
constexpr std::chrono::microseconds kResetHold(100);
constexpr std::chrono::microseconds kResetRecovery(10000);
constexpr unsigned char kSetContrast = 0x81;
constexpr unsigned char kContrastMask = 0x3F;

} // namespace

Display* Display::getInstance()
{
    static Display instance;
    return &instance;
}

Display::Display() : CDisplayFormat(drawBuffer, sendBuffer), m_hal(Hal::getHalInstance()) {}

Display::~Display()
{
    if (m_spi >= 0) {
        Platform::spi_close(m_spi);
    }
}

void Display::Start(unsigned char clockMhz)
{
    if (m_spi >= 0) {
        Platform::spi_close(m_spi);
    }
    m_spi = Platform::spi_open(kSpiPath);
    if (m_spi < 0) {
        std::fprintf(stderr, "SPI open failed, spi1_fd = %d errno = %d\n", m_spi, 0);
    } else {
        const Platform::SpiConfig config{kSpiMode, static_cast<uint32_t>(clockMhz) * 1000000u};
        if (Platform::spi_setcfg(m_spi, kCommandDevice, &config) != 0) {
            std::fprintf(stderr, "spi_setcfg failed.\n");
        }
        std::fprintf(stderr, "cfg.clock_rate = %d \n", static_cast<int>(config.clockRate));
    }
    InitLcd();
    ClearLcd();
}

void Display::InitLcd()
{
    auto command = [this](std::initializer_list<unsigned char> bytes) {
        Platform::spi_write(m_spi, kCommandDevice, bytes.begin(), static_cast<int>(bytes.size()));
    };
    m_hal->setLcdReset(false);
    Platform::boardDelay(kResetHold);
    m_hal->setLcdReset(true);
    Platform::boardDelay(kResetRecovery);
    m_hal->setLcdA0CmdData(false);
    command({0xA2}); // bias 1/9
    command({0xA0}); // columns left to right
    command({0xC8}); // rows bottom to top
    command({0x25}); // regulator resistor ratio
    command({kSetContrast, 0x20});
    command({0x2F}); // booster, regulator and follower on
    command({0xAF}); // display on
}

void Display::SetLcdContrast(unsigned char value)
{
    m_hal->setLcdA0CmdData(false);
    const unsigned char bytes[2] = {kSetContrast, static_cast<unsigned char>(value & kContrastMask)};
    Platform::spi_write(m_spi, kCommandDevice, bytes, 2);
    m_hal->setLcdA0CmdData(true);
}

void Display::sendFrame(unsigned char const* frame)
{
    Platform::spi_write(m_spi, kFrameDevice, frame, static_cast<int>(kFrameBytes));
}

void Display::ClearLcd()
{
    const unsigned char blank[kFrameBytes] = {};
    sendFrame(blank);
}

void Display::FillLcd()
{
    unsigned char lit[kFrameBytes];
    std::memset(lit, 0xFF, sizeof lit);
    sendFrame(lit);
}

void Display::Flush(rectangle const&)
{
    std::memcpy(SendBuffer(), DrawBuffer(), kFrameBytes);
    sendFrame(SendBuffer());
}

} // namespace Lcdprobe
