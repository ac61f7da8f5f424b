#include "panelscan/DisplayScan.h"

#include <cerrno>
#include <cstdio>

#include "board/Hal.h"
#include "spi/SpiBus.h"

namespace {

constexpr uint32_t kSpiClock = 15000000;
// The three chip selects and their mode words (8-bit, then 16-bit characters).
constexpr uint32_t kDeviceModes[3] = {520, 4624, 4880};

} // namespace

DisplayScan::DisplayScan() : m_hal(Hal::getHalInstance())
{
    m_spi = Platform::spi_open("/dev/spi1");
    if (m_spi < 0) {
        std::fprintf(stderr, "SPI open failed, spi1_fd = %d errno = %d\n", m_spi, errno);
        return;
    }
    std::printf("set configure set SPI1 device configuration\n");
    for (uint32_t device = 0; device < 3; ++device) {
        Platform::SpiConfig config;
        config.mode = kDeviceModes[device];
        config.clockRate = kSpiClock;
        if (Platform::spi_setcfg(m_spi, device, &config) != 0)
            std::printf("spi_setcfg failed.\n");
    }
    std::fflush(stdout);
}

DisplayScan::~DisplayScan()
{
    if (m_spi >= 0)
        Platform::spi_close(m_spi);
}

void DisplayScan::setRepeatHold(unsigned hold, unsigned period)
{
    m_holdCount = hold;
    m_blinkPeriod = period;
}

void DisplayScan::scan()
{
    if (m_holdCount != 0) {
        --m_holdCount;
        m_blinkCounter = 0;
        m_blinkPhase = m_holdCount == 0 ? 1 : 0;
    } else if (++m_blinkCounter > m_blinkPeriod) {
        m_blinkCounter = 0;
        m_blinkPhase ^= 1u;
    }
    m_scanCounter = static_cast<uint8_t>((m_scanCounter + 1) % 5);
    if (m_flashDuration != 0)
        --m_flashDuration;
    if (m_scanCounter != 4)
        return;
    bool differs = false;
    for (unsigned w = 0; w < kPlaneWords; ++w)
        differs = differs || m_disp[kPlaneWords + w] != m_disp[w];
    if (differs) {
        for (unsigned w = 0; w < kPlaneWords; ++w)
            m_disp[w] = m_disp[kPlaneWords + w];
    }
}
