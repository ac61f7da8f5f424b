/*
 * Routes SPI calls to simulated peers through three maps: descriptor to controller path, path and
 * chip select to peer, and the same pair to its last settings. A transfer needs a peer attached
 * and its controller opened, in either order, since the peer is looked up anew on each call. One
 * mutex guards the maps, but peers are called after it is released. The free functions at the end
 * forward to the bus of the board.
 */
#include "spi/SpiBus.h"

#include <cerrno>

#include "sim/Board.h"

namespace Platform {

void SpiDevice::configure(uint32_t, const SpiConfig&) {}

// Keeps the bare pointer without owning it, so the peer must outlive its attachment; a second
// attach to the same chip select replaces the first. The chip select is not masked here, while
// lookups use only 0 to 255.
void SpiBus::attach(const std::string& path, uint32_t chipSelect, SpiDevice* device)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_devices[{path, chipSelect}] = device;
}

void SpiBus::detach(const std::string& path, uint32_t chipSelect)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_devices.erase({path, chipSelect});
}

int SpiBus::open(const std::string& path)
{
    if (path != "/dev/spi0" && path != "/dev/spi1") {
        errno = ENOENT;
        return -1;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    const int fd = m_nextFd++;
    m_open[fd] = path;
    return fd;
}

int SpiBus::close(int fd)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_open.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

// The caller must hold m_lock. Flag bits do not affect the choice: device 0x102 finds the peer at
// chip select 2.
SpiDevice* SpiBus::findLocked(int fd, uint32_t device, std::string* path) const
{
    const auto open = m_open.find(fd);
    if (open == m_open.end()) {
        errno = EBADF;
        return nullptr;
    }
    *path = open->second;
    const auto found = m_devices.find({open->second, chipSelect(device)});
    if (found == m_devices.end()) {
        errno = ENODEV;
        return nullptr;
    }
    return found->second;
}

int SpiBus::setcfg(int fd, uint32_t device, const SpiConfig& config)
{
    SpiDevice* peer = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::string path;
        peer = findLocked(fd, device, &path);
        if (peer == nullptr) {
            return -1;
        }
        // Stored before the peer is told, so a peer that calls lastConfig from configure gets the
        // new settings.
        m_configs[{path, chipSelect(device)}] = config;
    }
    peer->configure(device, config);
    return 0;
}

SpiDevice* SpiBus::peerFor(int fd, uint32_t device, int length) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string path;
    SpiDevice* peer = findLocked(fd, device, &path);
    // Checked after the lookup, so EBADF and ENODEV take precedence over EINVAL; a zero length
    // still reaches the peer.
    if (peer != nullptr && length < 0) {
        errno = EINVAL;
        return nullptr;
    }
    return peer;
}

// The peer runs outside the bus lock: it may drive lines, and those wake the
// threads that read the bus.
int SpiBus::write(int fd, uint32_t device, const void* data, int length)
{
    SpiDevice* peer = peerFor(fd, device, length);
    return peer == nullptr ? -1 : peer->write(device, static_cast<const uint8_t*>(data), length);
}

int SpiBus::read(int fd, uint32_t device, void* buffer, int length)
{
    SpiDevice* peer = peerFor(fd, device, length);
    return peer == nullptr ? -1 : peer->read(device, static_cast<uint8_t*>(buffer), length);
}

SpiConfig SpiBus::lastConfig(const std::string& path, uint32_t chipSelect) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_configs.find({path, chipSelect});
    return found == m_configs.end() ? SpiConfig{} : found->second;
}

void SpiBus::reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_devices.clear();
    m_configs.clear();
    // m_nextFd keeps counting, so a descriptor from before the reset fails with EBADF instead of
    // matching a newly opened one.
    m_open.clear();
}

int spi_open(const char* path) { return board().spi().open(path); }
int spi_close(int fd) { return board().spi().close(fd); }
int spi_setcfg(int fd, uint32_t device, const SpiConfig* config) { return board().spi().setcfg(fd, device, *config); }
int spi_write(int fd, uint32_t device, const void* data, int length)
{
    return board().spi().write(fd, device, data, length);
}
int spi_read(int fd, uint32_t device, void* buffer, int length)
{
    return board().spi().read(fd, device, buffer, length);
}

} // namespace Platform
