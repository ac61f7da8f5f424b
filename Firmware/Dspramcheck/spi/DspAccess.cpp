/*
 * Carries the image and the polls to the DSP over SPI, paced by the DSP's own lines. LoadDSP uses
 * a connection of its own and closes it before returning; InitSPI then opens the one that
 * AccessDSP shares through spi0_fd until CloseSPI. Line waits and pauses both go through
 * WaitMilliseconds, so the running total that the caller uses for its stall limit covers both.
 */
#include "spi/DspAccess.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

#include "board/Hal.h"
#include "flash/FlashPath.h"
#include "settings/HostSettings.h"
#include "spi/SpiBus.h"
#include "threads/BoardDelay.h"

namespace Dspramcheck {
namespace {

constexpr char kSpiPath[] = "/dev/spi0";
constexpr uint32_t kDevice = 1;
// These flags are combined with the device number in one argument: the last image chunk goes to 1
// | 0x8000 = 0x8001.
constexpr uint32_t kImageEndFlag = 0x8000;
constexpr uint32_t kPollFlag = 0x2000;
constexpr uint32_t kAnswerFlag = 0x1000;
constexpr uint32_t kBootMode = 0x1108;
constexpr uint32_t kPollMode = 0x1008;
constexpr unsigned kLinePollMs = 10;

// Belongs to the polling connection alone; -1 means closed.
int spi0_fd = -1;
Hal* _hal = nullptr;
unsigned long long waited = 0;

Hal* hal()
{
    // The registers are mapped at the first access to a line, not at program start.
    if (_hal == nullptr) {
        _hal = Hal::getHalInstance();
    }
    return _hal;
}

void configure(int fd, uint32_t mode, unsigned char mhz)
{
    const Platform::SpiConfig config{mode, static_cast<uint32_t>(mhz) * 1000000u};
    std::fprintf(stderr, "set configure set device %d configuration\n", static_cast<int>(kDevice));
    if (Platform::spi_setcfg(fd, kDevice, &config) != 0) {
        std::fprintf(stderr, "spi_setcfg failed.\n");
    }
    std::fprintf(stderr, "cfg.clock_rate = %d \n", static_cast<int>(config.clockRate));
}

// Polls a line every 10 ms until it reads the level or the boot time-out
// has passed; true when it did.
template <class Line> bool waitForLine(Line line, int level)
{
    // A time-out of 200 ms gives 200 / 10 + 1 = 21 reads with a pause after each, so up to 210 ms
    // are waited.
    const unsigned polls = Platform::dspBootTimeoutMs() / kLinePollMs + 1;
    for (unsigned i = 0; i < polls; ++i) {
        if (line() == level) {
            return true;
        }
        WaitMilliseconds(kLinePollMs);
    }
    // One more read catches a change during the last pause.
    return line() == level;
}

bool waitWhileDspBusy()
{
    // The DSP holds this line high while it is busy and lowers it when it is ready.
    return waitForLine([] { return hal()->getDspInt(); }, 0);
}

// The whole of an open file, or false when it cannot be read. Only a
// regular file has a size to read: a folder opens, but its end lies nowhere.
bool readWhole(std::FILE* file, std::vector<unsigned char>& bytes)
{
    struct stat status {};
    if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    // A file that yields fewer bytes than its size counts as unreadable.
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

void writeChunk(int fd, uint32_t device, unsigned char const* data, int count)
{
    const int written = Platform::spi_write(fd, device, data, count);
    if (written != count) {
        std::fprintf(stderr, "DSP Load: Attempt to load %d bytes failed.  Loaded %d instead\n", count, written);
    }
}

} // namespace

void ByteStreamBitTwiddle(unsigned char* buffer, int length)
{
    for (int i = 0; i < length; ++i) {
        unsigned char in = buffer[i];
        unsigned char out = 0;
        for (int bit = 0; bit < 8; ++bit) {
            // The lowest bit of in is taken first and ends up highest in out: 0x12 (00010010)
            // becomes 0x48 (01001000).
            out = static_cast<unsigned char>((out << 1) | (in & 1));
            in = static_cast<unsigned char>(in >> 1);
        }
        buffer[i] = out;
    }
}

void WaitMilliseconds(unsigned milliseconds)
{
    Platform::boardDelay(std::chrono::milliseconds(milliseconds));
    // Adds the time asked for, so the total stays exact when a hook replaces the real delay.
    waited += milliseconds;
}

unsigned long long WaitedMilliseconds() { return waited; }

int LoadDSP(char const* path, unsigned char mhz)
{
    // Opened before any line is touched: a missing image leaves the DSP as it was.
    std::FILE* file = std::fopen(Platform::flashPath(path).c_str(), "r");
    if (file == nullptr) {
        std::fprintf(stderr, "DSP Load: Couldn't open ldr file\n");
        return 0;
    }
    // The DSP is held in reset while the bus is opened and set to the boot mode, and is released
    // only after that.
    hal()->setDspReset(false);
    const int fd = Platform::spi_open(kSpiPath);
    if (fd < 0) {
        std::fprintf(stderr, "SPI open failed, spi_fd = %d errno = %d\n", fd, 0);
        std::fclose(file);
        return 0;
    }
    configure(fd, kBootMode, mhz);
    hal()->setDspReset(true);
    // Stays 0 unless the last branch succeeds. The branches do not return, so the file and the
    // connection are closed on each of these paths.
    int result = 0;
    std::vector<unsigned char> image;
    if (!waitForLine([] { return hal()->getDspResetOut(); }, 1)) {
        std::fprintf(stderr, "DSP Load: the DSP did not leave reset within %u ms\n", Platform::dspBootTimeoutMs());
    } else if (!readWhole(file, image)) {
        std::fprintf(stderr, "DSP Load: Couldn't open ldr file\n");
    } else if (image.size() < static_cast<std::size_t>(kFirstBootChunk)) {
        std::fprintf(stderr, "DSP Load: the image has %d bytes, fewer than the %d-byte first chunk\n",
                     static_cast<int>(image.size()), kFirstBootChunk);
    } else {
        const int size = static_cast<int>(image.size());
        ByteStreamBitTwiddle(image.data(), size);
        writeChunk(fd, kDevice, image.data(), kFirstBootChunk);
        WaitMilliseconds(10);
        // The end flag goes with the rest of the image. For 5000 bytes the chunks are 1536 and
        // 3464.
        writeChunk(fd, kDevice | kImageEndFlag, image.data() + kFirstBootChunk, size - kFirstBootChunk);
        std::fprintf(stderr, "DSP Load:%d bytes\n", size - kFirstBootChunk);
        std::fprintf(stderr, "wait for the DSP\n");
        if (waitWhileDspBusy()) {
            std::fprintf(stderr, "DSP ready\n");
            result = 1;
        } else {
            std::fprintf(stderr, "DSP Load: the DSP did not start within %u ms of its image\n",
                         Platform::dspBootTimeoutMs());
        }
    }
    std::fclose(file);
    Platform::spi_close(fd);
    return result;
}

bool InitSPI(unsigned char mhz)
{
    spi0_fd = Platform::spi_open(kSpiPath);
    if (spi0_fd < 0) {
        std::fprintf(stderr, "SPI open failed, spi0_fd = %d errno = %d\n", spi0_fd, 0);
        // Any negative result is stored as -1, the closed state.
        spi0_fd = -1;
        return false;
    }
    configure(spi0_fd, kPollMode, mhz);
    return true;
}

void CloseSPI()
{
    // Harmless after a failed InitSPI or a second call, so the caller need not check first.
    if (spi0_fd >= 0) {
        Platform::spi_close(spi0_fd);
    }
    spi0_fd = -1;
}

bool SpiIsOpen() { return spi0_fd >= 0; }

void AccessDSP(unsigned char const* src, unsigned long n, unsigned char* dst, unsigned long* count)
{
    // The early returns leave dst and the caller's count as they were.
    if (n == 0 || spi0_fd < 0) {
        return;
    }
    if (n > kMaxPollBytes) {
        std::fprintf(stderr, "Write error: writeByteCount Large.\n");
        return;
    }
    unsigned char message[4 + kMaxPollBytes];
    // The length goes first, lowest byte leading: n = 8 gives 8, 0, 0, 0 and a message of 12
    // bytes.
    for (int i = 0; i < 4; ++i) {
        message[i] = static_cast<unsigned char>(n >> (8 * i));
    }
    for (unsigned long i = 0; i < n; ++i) {
        message[4 + i] = src[i];
    }
    Platform::spi_write(spi0_fd, kDevice | kPollFlag, message, static_cast<int>(4 + n));
    *count = 0;
    // The answer may be read only once the line is low. On a time-out dst keeps its old content.
    if (!waitWhileDspBusy()) {
        std::fprintf(stderr, "The DSP did not answer within %u ms\n", Platform::dspBootTimeoutMs());
        return;
    }
    const int read = Platform::spi_read(spi0_fd, kDevice | kAnswerFlag, dst, static_cast<int>(n));
    *count = read < 0 ? 0 : static_cast<unsigned long>(read);
    // Waits again so that the next message does not meet a busy DSP. A time-out here is only
    // reported; the bytes already read still count.
    if (!waitWhileDspBusy()) {
        std::fprintf(stderr, "The DSP did not answer within %u ms\n", Platform::dspBootTimeoutMs());
    }
}

} // namespace Dspramcheck
