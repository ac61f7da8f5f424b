#include "lcd/LcdDisplay.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "board/Hal.h"
#include "servers/BinarySocketServer.h"
#include "settings/HostSettings.h"
#include "spi/SpiBus.h"
#include "threads/BoardDelay.h"

namespace {

constexpr char kSpiPath[] = "/dev/spi1";
constexpr uint32_t kCommandDevice = 3;
constexpr uint32_t kFrameDevice = 0x4003;
constexpr uint32_t kSpiMode = 0x1108; // 8-bit transfers
constexpr uint32_t kSpiClockRate = 10000000;

// The unit's busy loops of 30,000 and 3,000,000 turns around the reset pulse.
constexpr std::chrono::microseconds kResetHold(100);
constexpr std::chrono::microseconds kResetRecovery(10000);

constexpr unsigned char kSetContrast = 0x81;
constexpr unsigned char kContrastMask = 0x3F;

using Lock = std::lock_guard<std::recursive_mutex>;

} // namespace

// ---- VirtualDisplayClient ----

void LcdDisplay::VirtualDisplayClient::SetListener(IPortListener* listener)
{
    Lock lock(m_lcd->m_mutex);
    m_listener = listener;
}

void LcdDisplay::VirtualDisplayClient::Start() { m_lcd->AddVirtualDisplayClient(this); }

void LcdDisplay::VirtualDisplayClient::Stop() { m_lcd->RemoveVirtualDisplayClient(this); }

void LcdDisplay::VirtualDisplayClient::TransmitDisplayBuffer(char const* data, unsigned long length)
{
    Lock lock(m_lcd->m_mutex);
    if (m_listener != nullptr) {
        m_listener->OnDataReceived(data, length);
    }
}

// ---- LcdDisplay ----

LcdDisplay& LcdDisplay::getInstance()
{
    static LcdDisplay* const _singleton = new LcdDisplay();
    return *_singleton;
}

LcdDisplay::LcdDisplay() : CLcdDisplayFormat(drawBuffer.data(), outputBuffer.data()), m_hal(Hal::getHalInstance()) {}

LcdDisplay::~LcdDisplay()
{
    // The mirror's connections leave the client list as they stop, so the
    // mutex must still be there.
    Stop();
    if (m_spi >= 0) {
        Platform::spi_close(m_spi);
    }
}

bool LcdDisplay::Start()
{
    if (m_started) {
        return m_started;
    }
    // A viewer is a convenience: without its port the LCD still has to work.
    const int port = Platform::lcdMirrorPort();
    auto mirror = std::make_unique<BinarySocketServer>([this] { return createPort(this); }, port);
    mirror->SetThreadName("mirror");
    try {
        mirror->Start();
        // A port of 0 is the system's choice: a viewer has to be told it.
        if (port == 0) {
            std::printf("LCD mirror: TCP port %d\n", static_cast<int>(mirror->GetPort()));
            std::fflush(stdout);
        }
        m_mirror = std::move(mirror);
    } catch (std::exception const&) {
        std::fprintf(stderr, "LCD mirror: TCP port %d cannot be opened; the LCD runs without a mirror\n", port);
    }
    m_started = true;

    // Drawing threads may come as soon as the mirror serves; they see the
    // SPI descriptor only once it is settled.
    Lock lock(m_mutex);
    m_spi = Platform::spi_open(kSpiPath);
    if (m_spi < 0) {
        const int error = errno;
        std::fprintf(stderr, "SPI open failed, spi1_fd = %d errno = %d\n", m_spi, error);
    } else {
        const Platform::SpiConfig config{kSpiMode, kSpiClockRate};
        if (Platform::spi_setcfg(m_spi, kCommandDevice, &config) != 0) {
            std::fprintf(stderr, "spi_setcfg failed.\n");
        }
    }
    InitLcd();
    ClearLcd();
    return m_started;
}

void LcdDisplay::Stop()
{
    // Not under the display mutex: stopping a connection takes it.
    if (m_started) {
        m_mirror.reset();
    }
}

int LcdDisplay::GetMirrorPort() const { return m_mirror ? m_mirror->GetPort() : 0; }

void LcdDisplay::WriteCommand(std::initializer_list<unsigned char> bytes)
{
    Platform::spi_write(m_spi, kCommandDevice, bytes.begin(), static_cast<int>(bytes.size()));
}

// A frame goes out whether or not the SPI device could be opened: a write on
// a bad descriptor fails and is ignored, like every SPI failure after start.
void LcdDisplay::WriteFrame(unsigned char const* frame)
{
    Platform::spi_write(m_spi, kFrameDevice, frame, static_cast<int>(kFrameBytes));
}

void LcdDisplay::InitLcd()
{
    Lock lock(m_mutex);
    m_hal->setLcdReset(false);
    Platform::boardDelay(kResetHold);
    m_hal->setLcdReset(true);
    Platform::boardDelay(kResetRecovery);
    m_hal->setLcdA0CmdData(false);
    WriteCommand({0xA2}); // bias 1/9
    WriteCommand({0xA0}); // columns left to right
    WriteCommand({0xC8}); // rows bottom to top
    WriteCommand({0x25}); // regulator resistor ratio
    WriteCommand({kSetContrast, 0x20});
    WriteCommand({0x2F}); // booster, regulator and follower on
    WriteCommand({0xA7}); // reverse display
    WriteCommand({0xAF}); // display on
    // A0 stays low: frames are told apart by their device value.
}

void LcdDisplay::ClearLcd()
{
    Lock lock(m_mutex);
    const std::array<unsigned char, kFrameBytes> blank{};
    WriteFrame(blank.data());
}

void LcdDisplay::FillLcd()
{
    Lock lock(m_mutex);
    std::array<unsigned char, kFrameBytes> full{};
    full.fill(0xFF);
    WriteFrame(full.data());
}

void LcdDisplay::SetLcdContrast(unsigned char value)
{
    Lock lock(m_mutex);
    m_hal->setLcdA0CmdData(false);
    WriteCommand({kSetContrast, static_cast<unsigned char>(value & kContrastMask)});
    m_hal->setLcdA0CmdData(true);
}

std::shared_ptr<IBinaryPort> LcdDisplay::createPort(LcdDisplay* lcd)
{
    return std::make_shared<VirtualDisplayClient>(lcd);
}

void LcdDisplay::AddVirtualDisplayClient(VirtualDisplayClient* client)
{
    Lock lock(m_mutex);
    m_clients.push_back(client);
    client->TransmitDisplayBuffer(reinterpret_cast<char const*>(OutputBuffer()), kFrameBytes);
}

void LcdDisplay::RemoveVirtualDisplayClient(VirtualDisplayClient* client)
{
    Lock lock(m_mutex);
    const auto found = std::find(m_clients.begin(), m_clients.end(), client);
    if (found != m_clients.end()) {
        m_clients.erase(found);
    }
}

void LcdDisplay::FlushToClient(VirtualDisplayClient* client)
{
    Lock lock(m_mutex);
    client->TransmitDisplayBuffer(reinterpret_cast<char const*>(OutputBuffer()), kFrameBytes);
}

void LcdDisplay::Flush(rectangle const&)
{
    Lock lock(m_mutex);
    std::memcpy(OutputBuffer(), DrawBuffer(), kFrameBytes);
    // Each viewer's connection queues the frame for its own thread, so a
    // viewer that stops reading never holds up drawing.
    for (VirtualDisplayClient* client : m_clients) {
        client->TransmitDisplayBuffer(reinterpret_cast<char const*>(OutputBuffer()), kFrameBytes);
    }
    std::memcpy(OutputBuffer(), DrawBuffer(), kFrameBytes);
    WriteFrame(OutputBuffer());
}
