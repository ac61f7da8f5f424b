#ifndef PLATFORM_SIMULATEDCODEC_H
#define PLATFORM_SIMULATEDCODEC_H

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "spi/SpiBus.h"

namespace Platform {

// The audio codec on "/dev/spi0" chip select 2. It takes three-byte writes
// (chip address 0x9E, register, value) and keeps its registers and a log of
// every write it took. While its reset line (A15) is low it takes nothing and
// a reset pulse clears its registers.
class SimulatedCodec : public SpiDevice {
public:
    static constexpr uint8_t kChipAddress = 0x9E;

    struct Write {
        uint8_t reg;
        uint8_t value;
        bool operator==(const Write& other) const { return reg == other.reg && value == other.value; }
    };

    SimulatedCodec();
    ~SimulatedCodec() override;
    SimulatedCodec(const SimulatedCodec&) = delete;
    SimulatedCodec& operator=(const SimulatedCodec&) = delete;

    int write(uint32_t device, const uint8_t* data, int length) override;
    int read(uint32_t device, uint8_t* buffer, int length) override;

    // Writes the log keeps: the latest ones.
    static constexpr std::size_t kWriteHistory = 4096;

    // The latest kWriteHistory writes taken, oldest first.
    std::vector<Write> writes() const;
    uint8_t registerValue(uint8_t reg) const;
    // Writes refused: held in reset, or not a well-formed command.
    int refused() const;
    int resetPulses() const;

private:
    void onLines(uint32_t changed, uint32_t levels);

    mutable std::mutex m_lock;
    std::array<uint8_t, 256> m_registers{};
    std::deque<Write> m_writes;
    int m_refused = 0;
    int m_resetPulses = 0;
    bool m_inReset = true;
    int m_watcher = 0;
};

} // namespace Platform

#endif
