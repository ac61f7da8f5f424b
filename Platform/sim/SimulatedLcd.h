#ifndef PLATFORM_SIMULATEDLCD_H
#define PLATFORM_SIMULATEDLCD_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "spi/SpiBus.h"

namespace Platform {

// The front panel's 128 x 64 LCD controller on "/dev/spi1" chip select 3.
// A write with the device value 3 is command bytes: each is recorded with
// the A0 and reset line levels of the moment, and 0x81 sets the contrast
// from the byte after it. A write of 1024 bytes with the device value 0x4003
// is a whole frame in the page layout (byte (y / 8) * 128 + x, bit y mod 8);
// the A0 line is not looked at for frames. While its reset line (A25) is low
// it takes nothing, and a reset puts the contrast back to its power-on value.
class SimulatedLcd : public SpiDevice {
public:
    static constexpr uint32_t kChipSelect = 3;
    static constexpr uint32_t kCommandDevice = 3;
    static constexpr uint32_t kFrameDevice = 0x4003;
    static constexpr int kFrameBytes = 1024;
    static constexpr int kPowerOnContrast = 0x20;
    // Command bytes and command writes kept for the test side.
    static constexpr std::size_t kCommandHistory = 4096;

    struct Command {
        uint8_t byte;
        bool a0;    // A0 high (display data) when the byte came
        bool reset; // reset line high (running) when the byte came
        bool operator==(const Command& other) const
        {
            return byte == other.byte && a0 == other.a0 && reset == other.reset;
        }
    };
    using Frame = std::array<uint8_t, kFrameBytes>;

    SimulatedLcd();
    ~SimulatedLcd() override;
    SimulatedLcd(const SimulatedLcd&) = delete;
    SimulatedLcd& operator=(const SimulatedLcd&) = delete;

    void configure(uint32_t device, const SpiConfig& config) override;
    int write(uint32_t device, const uint8_t* data, int length) override;
    int read(uint32_t device, uint8_t* buffer, int length) override;

    // The latest kCommandHistory command bytes, oldest first.
    std::vector<Command> commands() const;
    std::vector<uint8_t> commandBytes() const;
    // The latest kCommandHistory command writes one by one, as the bytes of
    // each write.
    std::vector<std::vector<uint8_t>> commandWrites() const;
    int contrast() const;
    int frames() const;
    Frame lastFrame() const;
    bool pixel(int x, int y) const;
    // Writes refused: held in reset, an unknown device value or a frame of
    // the wrong size.
    int refused() const;
    int resetPulses() const;
    int configurations() const;

private:
    void onLines(uint32_t changed, uint32_t levels);

    mutable std::mutex m_lock;
    std::deque<Command> m_commands;
    std::deque<std::vector<uint8_t>> m_commandWrites;
    bool m_contrastNext = false;
    int m_contrast = kPowerOnContrast;
    int m_frames = 0;
    Frame m_frame{};
    int m_refused = 0;
    int m_resetPulses = 0;
    int m_configurations = 0;
    bool m_inReset = true;
    int m_watcher = 0;
};

} // namespace Platform

#endif
