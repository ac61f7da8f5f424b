#ifndef PLATFORM_PIOCONTROLLER_H
#define PLATFORM_PIOCONTROLLER_H

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "pio/DeviceRegisters.h"

namespace Platform {

// Parallel I/O controllers of the board's processor.
constexpr uint32_t kPioABase = 0xFFFFF400;
constexpr uint32_t kPioBBase = 0xFFFFF600;
constexpr uint32_t kPioCBase = 0xFFFFF800;
constexpr uint32_t kPioLength = 0x118;
constexpr int kPioInterrupt = 2; // shared by controllers A and B
constexpr int kPioCInterrupt = 4;

// Register offsets.
enum PioRegister : uint32_t {
    kPioPer = 0x00,  // PIO enable
    kPioPdr = 0x04,  // PIO disable
    kPioPsr = 0x08,  // PIO status
    kPioOer = 0x10,  // output enable
    kPioOdr = 0x14,  // output disable
    kPioOsr = 0x18,  // output status
    kPioSodr = 0x30, // set output data
    kPioCodr = 0x34, // clear output data
    kPioOdsr = 0x38, // output data status
    kPioPdsr = 0x3C, // pin data status
    kPioIer = 0x40,  // interrupt enable
    kPioIdr = 0x44,  // interrupt disable
    kPioImr = 0x48,  // interrupt mask
    kPioIsr = 0x4C,  // interrupt status: a bit per changed line, cleared by reading
};

// One controller. A line's pin level is its output data while it is an output
// and the level a peer drives while it is an input. Every change of a pin
// level sets the line's status bit; while that bit is enabled the controller
// raises its interrupt.
class PioController : public DeviceRegisters {
public:
    // Called with the lines whose pin level changed and the new pin levels.
    using Watcher = std::function<void(uint32_t changed, uint32_t levels)>;

    explicit PioController(int irq);

    uint32_t read(uint32_t offset) override;
    void write(uint32_t offset, uint32_t value) override;

    // Board side.
    void driveInput(uint32_t mask, bool high);
    uint32_t pinLevels() const;
    uint32_t outputLines() const;
    // Watchers run on the thread that changed the line, outside the
    // controller's lock, so they may drive lines themselves.
    int addWatcher(Watcher watcher);
    void removeWatcher(int token);
    // Power-on state with the given lines as outputs, all low, nothing enabled.
    void reset(uint32_t outputs);

private:
    uint32_t pinLevelsLocked() const;
    void applyLocked(uint32_t before, uint32_t& changed, bool& raise);
    void notify(uint32_t changed, bool raise);

    const int m_irq;
    mutable std::mutex m_lock;
    uint32_t m_pioEnabled = 0;
    uint32_t m_outputs = 0;
    uint32_t m_outputData = 0;
    uint32_t m_inputLevels = 0;
    uint32_t m_interruptMask = 0;
    uint32_t m_status = 0;
    // Replaced whole on every change, so a change of a line takes a snapshot
    // without copying the watchers.
    using WatcherList = std::vector<std::pair<int, Watcher>>;
    std::shared_ptr<const WatcherList> m_watchers = std::make_shared<const WatcherList>();
    int m_nextToken = 1;
};

} // namespace Platform

#endif
