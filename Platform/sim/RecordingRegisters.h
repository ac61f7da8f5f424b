#ifndef PLATFORM_RECORDINGREGISTERS_H
#define PLATFORM_RECORDINGREGISTERS_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "pio/DeviceRegisters.h"

namespace Platform {

// The processor's analogue-to-digital converter.
constexpr uint32_t kAdcBase = 0xF804C000;
constexpr uint32_t kAdcLength = 236;

// A register block that only remembers: a read gives the last value written
// to the offset (0 before), and the latest writes are kept for tests.
class RecordingRegisters : public DeviceRegisters {
public:
    // Writes kept: a board that runs for days must not grow.
    static constexpr std::size_t kWriteHistory = 4096;

    uint32_t read(uint32_t offset) override;
    void write(uint32_t offset, uint32_t value) override;

    // The latest kWriteHistory writes (offset, value), oldest first.
    std::vector<std::pair<uint32_t, uint32_t>> writes() const;
    void reset();

private:
    mutable std::mutex m_lock;
    std::map<uint32_t, uint32_t> m_registers;
    std::deque<std::pair<uint32_t, uint32_t>> m_writes;
};

} // namespace Platform

#endif
