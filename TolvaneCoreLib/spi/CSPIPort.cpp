#include "spi/CSPIPort.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "board/PioRegisters.h"
#include "interrupts/InterruptController.h"
#include "pio/DeviceRegisters.h"
#include "ports/IPortListener.h"
#include "settings/HostSettings.h"
#include "spi/SpiBus.h"
#include "threads/ThreadPriority.h"
#include "threads/ThreadName.h"

namespace {

using namespace PioRegisters;
constexpr uint32_t kA18 = 1u << 18;
constexpr int kPioInterrupt = kInterrupt;
constexpr int kReceivePriority = 20;
constexpr uint32_t kSpiMode = 0x1008; // 8-bit characters, bit 12 of the library's mode word
constexpr uint32_t kSpiClock = 25000000;
constexpr uint32_t kWriteFlag = 0x2000;

} // namespace

CSPIPort::CSPIPort() = default;

CSPIPort::~CSPIPort() { Close(); }

int CSPIPort::Open(char const* path, unsigned int device)
{
    const int fd = Platform::spi_open(path);
    if (fd < 0) {
        std::fprintf(stderr, "SPI open failed, _spi_fd = %d errno = %d\n", fd, errno);
        return 0;
    }
    m_spiFd = fd;
    m_device = device;
    std::fprintf(stderr, "set configure set device %d configuration\n", device);
    const Platform::SpiConfig config{kSpiMode, kSpiClock};
    if (Platform::spi_setcfg(fd, device, &config) != 0) {
        std::fprintf(stderr, "spi_setcfg failed.\n");
    }
    m_closing = false;
    m_started = std::promise<bool>();
    std::future<bool> started = m_started.get_future();
    m_thread = std::thread([this] { PortA_BIntThread(); });
    if (!started.get()) {
        // The thread could not watch the handshake line: a port without it
        // would never see a frame, so opening fails.
        m_thread.join();
        Platform::spi_close(m_spiFd);
        m_spiFd = 0;
        return 0;
    }
    return 1;
}

void CSPIPort::Close()
{
    if (m_spiFd == 0) {
        return;
    }
    const bool fromReceiveThread = m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
    {
        std::unique_lock<std::mutex> guard(m_flagLock);
        m_closing = true;
        m_flagsCleared.notify_all();
        // The DSP paces its frame by this link's reads, and its end comes
        // after the payload the listener already has. Cut off before it, the
        // end would reach the next link, which would take it for the start
        // of a frame that never ends: so a frame in progress ends here first,
        // within the acknowledgement time-out. From the listener the receive
        // thread cannot see that end, so it does not wait.
        if (!fromReceiveThread) {
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(Platform::spiAcknowledgeTimeoutMs());
            if (!m_flagsCleared.wait_until(guard, deadline, [this] { return m_readInProgress == 0; })) {
                std::printf("Close error: the DSP did not end its frame.\n");
            }
        }
    }
    Platform::InterruptDetach(m_interruptId); // wakes the receive thread
    if (m_thread.joinable()) {
        if (fromReceiveThread) {
            m_thread.detach(); // closed from the listener: the thread ends on its own
        } else {
            m_thread.join();
        }
    }
    Platform::spi_close(m_spiFd);
    m_spiFd = 0;
    m_interruptId = -1;
}

void CSPIPort::SetListener(IPortListener* listener) { m_listener = listener; }

bool CSPIPort::setUpLines()
{
    m_pioA = Platform::mapDeviceRegisters(kControllerA, kLength);
    m_pioB = Platform::mapDeviceRegisters(kControllerB, kLength);
    if (m_pioA == nullptr || m_pioB == nullptr) {
        std::perror("mmap failed");
        return false;
    }
    Platform::requestIoPrivileges();
    m_interruptId = Platform::InterruptAttachEvent(kPioInterrupt);
    if (m_interruptId < 0) {
        std::printf("PortA_BIntThread error: InterruptAttach failed.\n");
        std::fflush(stdout);
        return false;
    }
    Platform::writeRegister(m_pioA, kIdr, ~kA18);
    Platform::writeRegister(m_pioA, kIer, kA18);
    Platform::writeRegister(m_pioB, kIdr, 0xFFFFFFFF);
    Platform::readRegister(m_pioA, kIsr); // drop a change that is already pending
    return true;
}

void CSPIPort::PortA_BIntThread()
{
    Platform::nameThread("spi-receive");
    const int priority = Platform::setRoundRobinPriority(kReceivePriority);
    std::printf("Entered PortA_BIntThread (ID=%d) with priority %d\n", Platform::currentThreadId(), priority);
    const bool ready = setUpLines();
    // Kept here, not read from the port on each pass: a listener that closes
    // the port may let it go before this thread is back from the listener,
    // and the closed attachment's wait then ends the thread.
    const int interruptId = m_interruptId;
    m_started.set_value(ready);
    if (!ready) {
        return;
    }
    while (Platform::InterruptWait(interruptId) == 0) {
        const uint32_t status = Platform::readRegister(m_pioA, kIsr);
        Platform::InterruptUnmask(kPioInterrupt, interruptId);
        if ((status & kA18) == 0) {
            continue;
        }
        try {
            onEdge((Platform::readRegister(m_pioA, kPdsr) & kA18) != 0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "PortA_BIntThread error: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "PortA_BIntThread error: unknown exception\n");
        }
    }
}

void CSPIPort::clearFlag(std::atomic<int>& flag)
{
    std::lock_guard<std::mutex> guard(m_flagLock);
    flag = 0;
    m_flagsCleared.notify_all();
}

void CSPIPort::onEdge(bool high)
{
    if (!high) {
        if (m_readInProgress == 0) {
            m_readInProgress = 1;
            unsigned char word[4] = {};
            Platform::spi_read(m_spiFd, m_device, word, 4);
            m_rxLength = static_cast<int32_t>(word[0] | (word[1] << 8) | (word[2] << 16) | (uint32_t(word[3]) << 24));
        } else {
            clearFlag(m_readInProgress); // the DSP's frame is over
        }
        return;
    }
    if (m_readInProgress == 1 && m_rxLength >= 1 && m_rxLength <= static_cast<int32_t>(kMaxFrame)) {
        if (Platform::spi_read(m_spiFd, m_device, m_rxBuffer, m_rxLength) != m_rxLength) {
            std::printf("PortA_BIntThread error: SPI read failed.\n");
            return;
        }
        if (IPortListener* listener = m_listener) {
            listener->OnDataReceived(m_rxBuffer, static_cast<unsigned long>(m_rxLength));
        }
        return;
    }
    if (m_writePending == 1) {
        clearFlag(m_writePending); // the DSP has taken the host's frame
    } else {
        std::printf("PortA_BIntThread error: Int High.\n");
    }
}

bool CSPIPort::linkBusy() const { return m_readInProgress != 0 || m_writePending != 0; }

bool CSPIPort::waitForLink(std::unique_lock<std::mutex>& guard)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(Platform::spiAcknowledgeTimeoutMs());
    auto nextMessage = start + std::chrono::seconds(1);
    while (linkBusy()) {
        if (m_closing) {
            return false;
        }
        m_flagsCleared.wait_until(guard, std::min(deadline, nextMessage));
        const auto now = Clock::now();
        if (linkBusy() && now >= deadline) {
            // The DSP did not take the last frame (or never ended its own):
            // drop this one so the caller's exchange times out, and let the
            // next write through.
            std::printf("Write error: no acknowledgement, frame dropped.\n");
            m_writePending = 0;
            m_readInProgress = 0;
            return false;
        }
        if (now >= nextMessage) {
            std::printf("Write error: read/write active.\n");
            nextMessage += std::chrono::seconds(1);
        }
    }
    return true;
}

void CSPIPort::Write(char const* data, unsigned long count)
{
    if (count == 0 || m_spiFd == 0) {
        return;
    }
    if (count > kMaxFrame) {
        std::printf("Write error: byteCount Large.\n");
        return;
    }
    {
        std::unique_lock<std::mutex> guard(m_flagLock);
        // The clock and the time-out setting are read only when the write
        // has to wait: most writes find the link free. The receive thread
        // sets read-in-progress without the lock, so a link found free here
        // may be busy a moment later: the wait below starts from its own
        // look at the flags, never from times taken for a free link.
        if (linkBusy() && !waitForLink(guard)) {
            return;
        }
        m_writePending = 1;
    }
    m_txFrame[0] = static_cast<unsigned char>(count);
    m_txFrame[1] = static_cast<unsigned char>(count >> 8);
    m_txFrame[2] = static_cast<unsigned char>(count >> 16);
    m_txFrame[3] = static_cast<unsigned char>(count >> 24);
    std::memcpy(m_txFrame + 4, data, count);
    m_txCount = static_cast<uint32_t>(count);
    const int total = static_cast<int>(count + 4);
    if (Platform::spi_write(m_spiFd, m_device | kWriteFlag, m_txFrame, total) != total) {
        std::printf("Write error: SPI write failed.\n");
        clearFlag(m_writePending); // nothing went out, so nothing will be acknowledged
    }
}
