#ifndef PLATFORM_RECORDINGREGISTERS_H
#define PLATFORM_RECORDINGREGISTERS_H

#include <cstdint>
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
// to the offset (0 before), and every write is recorded for tests.
class RecordingRegisters : public DeviceRegisters {
public:
    uint32_t read(uint32_t offset) override;
    void write(uint32_t offset, uint32_t value) override;

    std::vector<std::pair<uint32_t, uint32_t>> writes() const;
    void reset();

private:
    mutable std::mutex m_lock;
    std::map<uint32_t, uint32_t> m_registers;
    std::vector<std::pair<uint32_t, uint32_t>> m_writes;
};

} // namespace Platform

#endif
