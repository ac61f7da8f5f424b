#ifndef PLATFORM_SPIBUS_H
#define PLATFORM_SPIBUS_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Platform {

// Settings of one chip select: the SPI library's mode word and clock.
struct SpiConfig {
    uint32_t mode = 0;
    uint32_t clockRate = 0;
};

// A peer on an SPI controller. The device word that the caller passed comes
// along whole: its low byte selects the chip, the bits above are flags of the
// transfer (the peer gives them their meaning).
class SpiDevice {
public:
    virtual ~SpiDevice() = default;
    virtual void configure(uint32_t device, const SpiConfig& config);
    // Bytes taken, or -1.
    virtual int write(uint32_t device, const uint8_t* data, int length) = 0;
    // Bytes given, or -1.
    virtual int read(uint32_t device, uint8_t* buffer, int length) = 0;
};

// The board's SPI controllers ("/dev/spi0", "/dev/spi1") and the peers on
// their chip selects.
class SpiBus {
public:
    static uint32_t chipSelect(uint32_t device) { return device & 0xFF; }

    void attach(const std::string& path, uint32_t chipSelect, SpiDevice* device);
    void detach(const std::string& path, uint32_t chipSelect);

    // A descriptor (above 0), or -1 with errno ENOENT for a path that is no
    // controller of the board.
    int open(const std::string& path);
    int close(int fd);
    // 0, or -1 with errno set (EBADF, ENODEV).
    int setcfg(int fd, uint32_t device, const SpiConfig& config);
    int write(int fd, uint32_t device, const void* data, int length);
    int read(int fd, uint32_t device, void* buffer, int length);

    // The settings last given to a chip select (zero when never configured).
    SpiConfig lastConfig(const std::string& path, uint32_t chipSelect) const;
    // Power-on state: the two controllers, no peers, nothing open.
    void reset();

private:
    SpiDevice* findLocked(int fd, uint32_t device, std::string* path) const;
    // The peer of a transfer, or null with errno set.
    SpiDevice* peerFor(int fd, uint32_t device, int length) const;

    mutable std::mutex m_lock;
    std::map<std::pair<std::string, uint32_t>, SpiDevice*> m_devices;
    std::map<std::pair<std::string, uint32_t>, SpiConfig> m_configs;
    std::map<int, std::string> m_open;
    int m_nextFd = 3;
};

// The SPI library's call shapes, on the board's bus.
int spi_open(const char* path);
int spi_close(int fd);
int spi_setcfg(int fd, uint32_t device, const SpiConfig* config);
int spi_write(int fd, uint32_t device, const void* data, int length);
int spi_read(int fd, uint32_t device, void* buffer, int length);

} // namespace Platform

#endif
