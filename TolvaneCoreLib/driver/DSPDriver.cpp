#include "driver/DSPDriver.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <thread>

#include <sys/stat.h>

#include "board/Hal.h"
#include "board/NetworkIdentity.h"
#include "browser/BrisantModuleBrowser.h"
#include "dspcmd/DspcmdSocketServer.h"
#include "flash/DurableFile.h"
#include "flash/FlashPath.h"
#include "settings/HostSettings.h"
#include "spi/CSPIPort.h"
#include "spi/SpiBus.h"

namespace {

constexpr uint32_t kSpiMode = 0x1108;
constexpr uint32_t kBootClock = 5000000;
constexpr uint32_t kCodecClock = 1000000;
constexpr uint32_t kCodecDevice = 2;
constexpr uint32_t kImageEndFlag = 0x8000;
constexpr unsigned char kCodecChipAddress = 0x9E;

// The codec's start-up programme: register, value.
constexpr unsigned char kCodecSetUp[8][2] = {{0x02, 0x41}, {0x03, 0x00}, {0x04, 0x00}, {0x05, 0x40},
                                             {0x06, 0x0A}, {0x0D, 0x7F}, {0x0E, 0xC0}, {0x02, 0x40}};

void configure(int fd, uint32_t device, uint32_t clock)
{
    std::fprintf(stderr, "set configure set device %d configuration\n", static_cast<int>(device));
    const Platform::SpiConfig config{kSpiMode, clock};
    if (Platform::spi_setcfg(fd, device, &config) != 0) {
        std::fprintf(stderr, "spi_setcfg failed.\n");
    }
}

} // namespace

DSPDriver* DSPDriver::GetInstance()
{
    static DSPDriver instance;
    return &instance;
}

DSPDriver::DSPDriver()
    : m_hal(Hal::getHalInstance()),
      m_sleep([](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
}

DSPDriver::~DSPDriver() { Stop(); }

bool DSPDriver::Start(bool boot)
{
    m_hal->setAnalogOutputMute(false); // the line low mutes the analog outputs
    if (!m_started) {
        if (boot && LoadDSP(kBootImagePath) == 0) {
            return false;
        }
        m_port = new CSPIPort;
        if (m_port->Open(m_spi1 ? "/dev/spi1" : "/dev/spi0", m_spi1 ? 0 : 1) == 0) {
            delete m_port;
            m_port = nullptr;
            return false;
        }
        m_moduleBrowser = new BrisantModuleBrowser(Tolvane::String("DSP"), m_port);
        m_moduleBrowser->SetMaxResponseWaitTime(kBrowserResponseWaitMs);
        startDspcmdServer();
        openCodec();
        m_started = true;
    }
    writeIdentityFiles();
    setUpCodec();
    m_hal->setRtaAdcReset(true);
    setByName("Idle", &m_idleParam);
    return m_started;
}

// The console is a test tool: a port that cannot be opened is reported and
// the link comes up without it.
void DSPDriver::startDspcmdServer()
{
    IModuleBrowser* browser = m_moduleBrowser;
    m_dspcmdServer = new DspcmdSocketServer([browser] { return DspcmdSocketServer::CreateCommandProcessor(browser); },
                                            Platform::dspcmdPort());
    try {
        m_dspcmdServer->Start();
        // A port of 0 is the system's choice: a client has to be told it.
        if (Platform::dspcmdPort() == 0)
            std::cout << "dspcmd console: TCP port " << m_dspcmdServer->GetPort() << std::endl;
    } catch (std::exception const& e) {
        std::cerr << "dspcmd server not started: " << e.what() << std::endl;
        delete m_dspcmdServer;
        m_dspcmdServer = nullptr;
    }
}

void DSPDriver::openCodec()
{
    m_codecFd = Platform::spi_open("/dev/spi0");
    if (m_codecFd < 0) {
        std::fprintf(stderr, "SPI open failed, spi0_fd = %d errno = %d\n", m_codecFd, errno);
        return;
    }
    configure(m_codecFd, kCodecDevice, kCodecClock);
}

void DSPDriver::Stop()
{
    if (!m_started) {
        return;
    }
    delete m_dspcmdServer; // stops every console before the browser goes
    m_dspcmdServer = nullptr;
    m_port->Close(); // nothing more reaches the browser
    delete m_moduleBrowser;
    m_moduleBrowser = nullptr;
    delete m_port;
    m_port = nullptr;
    if (m_codecFd >= 0) {
        Platform::spi_close(m_codecFd);
    }
    m_codecFd = -1;
    m_started = false;
}

// Sets one of the DSP's root params to 0. A name that does not resolve is not
// sent: an empty id would address the root module.
void DSPDriver::setByName(const char* name, IModuleBrowser::ParamID* id)
{
    if (m_moduleBrowser->GetParamID(Tolvane::String(name), id) != IModuleBrowser::kSuccess) {
        std::fprintf(stderr, "DSP has no \"%s\" param\n", name);
        return;
    }
    bool accepted = false;
    m_moduleBrowser->SetValue(*id, 0.0f, Coordinate(0, 0), false, &accepted);
}

void DSPDriver::UnMute()
{
    if (!m_started) {
        return;
    }
    setByName("Mute", &m_muteParam);
    m_hal->setAnalogOutputMute(true);
}

// --- boot -----------------------------------------------------------------

bool DSPDriver::waitForResetOut()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Platform::dspBootTimeoutMs());
    while (m_hal->getDspResetOut() != 1) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

bool DSPDriver::waitForHandshakeLow()
{
    const unsigned polls = Platform::dspBootTimeoutMs() / 10 + 1;
    for (unsigned i = 0; i < polls; ++i) {
        if (m_hal->getDspInt() == 0) {
            return true;
        }
        m_sleep(10);
    }
    return m_hal->getDspInt() == 0;
}

void DSPDriver::ByteStreamBitTwiddle(unsigned char* buffer, int length)
{
    for (int i = 0; i < length; ++i) {
        unsigned char in = buffer[i];
        unsigned char out = 0;
        for (int bit = 0; bit < 8; ++bit) {
            out = static_cast<unsigned char>((out << 1) | (in & 1));
            in = static_cast<unsigned char>(in >> 1);
        }
        buffer[i] = out;
    }
}

// The first chunk, the pause, then the rest flagged as the image's end; short
// writes are reported (the handshake wait then tells whether the DSP runs).
void DSPDriver::writeImage(int fd, unsigned int device, std::vector<unsigned char>& image)
{
    const int size = static_cast<int>(image.size());
    ByteStreamBitTwiddle(image.data(), size);
    int written = Platform::spi_write(fd, device, image.data(), kFirstBootChunk);
    if (written != kFirstBootChunk) {
        std::fprintf(stderr, "DSP Load: Attempt to load %d bytes failed.  Loaded %d instead\n", kFirstBootChunk,
                     written);
    }
    m_sleep(10);
    const int remaining = size - kFirstBootChunk;
    written = Platform::spi_write(fd, device + kImageEndFlag, image.data() + kFirstBootChunk, remaining);
    if (written != remaining) {
        std::fprintf(stderr, "DSP Load: Attempt to load %d bytes failed.  Loaded %d instead\n", remaining, written);
    }
    std::fprintf(stderr, "DSP Load:%d bytes\n", remaining);
}

namespace {

// The whole file, or false when it cannot be opened or read. Only a regular
// file has a size to read: a folder opens, but its end lies nowhere.
bool readImage(std::string const& path, std::vector<unsigned char>& image)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    struct stat status {};
    bool ok = ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
        image.resize(static_cast<std::size_t>(status.st_size));
        ok = std::fread(image.data(), 1, image.size(), file) == image.size();
    }
    std::fclose(file);
    return ok;
}

} // namespace

int DSPDriver::LoadDSP(char const* path)
{
    m_hal->setDspReset(false);
    const char* controller = m_spi1 ? "/dev/spi1" : "/dev/spi0";
    const unsigned int device = m_spi1 ? 0 : 1;
    const int fd = Platform::spi_open(controller);
    if (fd < 0) {
        std::fprintf(stderr, "SPI open failed, spi_fd = %d errno = %d\n", fd, errno);
        return 0;
    }
    configure(fd, device, kBootClock);
    int result = 0;
    std::vector<unsigned char> image;
    m_hal->setDspReset(true);
    if (!waitForResetOut()) {
        std::fprintf(stderr, "DSP Load: the DSP did not leave reset within %u ms\n", Platform::dspBootTimeoutMs());
    } else if (!readImage(Platform::flashPath(path), image)) {
        std::fprintf(stderr, "DSP Load: Couldn't open ldr file\n");
    } else if (image.size() < static_cast<std::size_t>(kFirstBootChunk)) {
        std::fprintf(stderr, "DSP Load: the image has %d bytes, fewer than the %d-byte first chunk\n",
                     static_cast<int>(image.size()), kFirstBootChunk);
    } else {
        writeImage(fd, device, image);
        result = waitForHandshakeLow() ? 1 : 0;
        if (result == 0) {
            std::fprintf(stderr, "DSP Load: the DSP did not start within %u ms of its image\n",
                         Platform::dspBootTimeoutMs());
        }
    }
    Platform::spi_close(fd);
    return result;
}

// --- codec ----------------------------------------------------------------

void DSPDriver::SendCommandToCodec42528(int descriptor, unsigned char reg, unsigned char value)
{
    const unsigned char command[3] = {kCodecChipAddress, reg, value};
    Platform::spi_write(descriptor, kCodecDevice, command, 3);
}

void DSPDriver::sendCodecCommands(bool rate48k)
{
    for (auto const& command : kCodecSetUp) {
        const bool rate = command[0] == 0x03 && rate48k;
        SendCommandToCodec42528(m_codecFd, command[0], rate ? 0x50 : command[1]);
    }
}

void DSPDriver::setUpCodec()
{
    m_hal->setCodecReset(false);
    for (volatile int i = 0; i < 30000; i = i + 1) {
    }
    m_hal->setCodecReset(true);
    sendCodecCommands(false);
}

void DSPDriver::InitCodec(unsigned int rate) { sendCodecCommands(rate != 0); }

void DSPDriver::SetCodecSampleRate(unsigned int rate)
{
    SendCommandToCodec42528(m_codecFd, 0x03, rate != 0 ? 0x50 : 0x00);
}

void DSPDriver::SetCodecMute(bool mute) { SendCommandToCodec42528(m_codecFd, 0x0E, mute ? 0xFF : 0xFC); }

// --- identity files -------------------------------------------------------

namespace {

// Replaces the file whole, readable by all and written by its owner only,
// whatever the umask and whatever mode an earlier start left it with.
void writeLine(const char* unitPath, std::string const& line)
{
    std::string failure;
    if (Platform::replaceFile(Platform::flashPath(unitPath), line.data(), line.size(), failure)) {
        return;
    }
    if (failure.rfind("open ", 0) == 0) {
        std::fprintf(stderr, "Couldn't open %s file for write\n", unitPath);
    } else {
        std::fprintf(stderr, "Couldn't write %s: %s\n", unitPath, failure.c_str());
    }
}

} // namespace

void DSPDriver::writeIdentityFiles()
{
    unsigned char mac[6] = {}; // all zero when the interface has no MAC address
    if (ethernet_macaddr(mac) == 0) {
        std::fprintf(stderr, "No MAC address found for the network interface\n");
    }
    char line[64];
    std::snprintf(line, sizeof line, "MAC:%02X:%02X:%02X:%02X:%02X:%02X\n", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    writeLine(kMacFilePath, line);
    std::snprintf(line, sizeof line, "Firmware Version: %s\n", kFirmwareVersion);
    writeLine(kVersionFilePath, line);
}

// --- value helpers --------------------------------------------------------

DSPDriver::RC DSPDriver::SetValue(IModuleBrowser::ParamID const& id, float value, Coordinate element, bool flag,
                                  bool* accepted)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_moduleBrowser->SetValue(id, value, element, flag, accepted);
}

DSPDriver::RC DSPDriver::GetValue(IModuleBrowser::MeterID const& id, Coordinate element, float* value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_moduleBrowser->GetValue(id, element, value);
}

DSPDriver::RC DSPDriver::GetValue(IModuleBrowser::ParamID const& id, Coordinate element, float* value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_moduleBrowser->GetValue(id, element, value);
}

DSPDriver::RC DSPDriver::GetMin(IModuleBrowser::ParamID const& id, float* value)
{
    if (id.address.GetSize() == 0) {
        std::cout << "Attempt to call GetMin on bad ParamID\n";
        *value = 0.0f;
        return IModuleBrowser::kNotResolved;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    return m_moduleBrowser->GetMin(id, value);
}

namespace {

template <class Id, class Resolve>
IModuleBrowser::RC resolve(std::mutex& lock, const char* what, Tolvane::String const& path, Id* id, Resolve find)
{
    std::lock_guard<std::mutex> guard(lock);
    const IModuleBrowser::RC rc = find(path, id);
    if (rc != IModuleBrowser::kSuccess) {
        std::cout << "Failed to get " << what << " for path:  " << path << std::endl;
        *id = Id();
    }
    return rc;
}

} // namespace

DSPDriver::RC DSPDriver::GetParamID(Tolvane::String const& path, IModuleBrowser::ParamID* id)
{
    return resolve(m_lock, "ParamID", path, id, [this](Tolvane::String const& p, IModuleBrowser::ParamID* out) {
        return m_moduleBrowser->GetParamID(p, out);
    });
}

DSPDriver::RC DSPDriver::GetMeterID(Tolvane::String const& path, IModuleBrowser::MeterID* id)
{
    return resolve(m_lock, "MeterID", path, id, [this](Tolvane::String const& p, IModuleBrowser::MeterID* out) {
        return m_moduleBrowser->GetMeterID(p, out);
    });
}

DSPDriver::RC DSPDriver::SetValue(Tolvane::String const& path, float value, Coordinate element, bool flag,
                                  bool* accepted)
{
    IModuleBrowser::ParamID id;
    *accepted = false;
    const RC rc = GetParamID(path, &id);
    if (rc != IModuleBrowser::kSuccess) {
        return rc;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    return m_moduleBrowser->SetValue(id, value, element, nullptr, flag, accepted);
}

DSPDriver::RC DSPDriver::SetValue(Tolvane::String const& path, float value, bool flag, bool* accepted)
{
    return SetValue(path, value, Coordinate(0, 0), flag, accepted);
}
