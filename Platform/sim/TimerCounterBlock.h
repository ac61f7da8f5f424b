#ifndef PLATFORM_TIMERCOUNTERBLOCK_H
#define PLATFORM_TIMERCOUNTERBLOCK_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "pio/DeviceRegisters.h"

namespace Platform {

class InterruptController;

// Timer/counter block 0 of the board's processor (channels 0 to 2).
constexpr uint32_t kTimerBlockBase = 0xF8008000;
constexpr uint32_t kTimerBlockLength = 0x100;
constexpr int kTimerInterrupt = 17;

// Register offsets the front-panel tick uses.
enum TimerRegister : uint32_t {
    kTimerCh0Control = 0x00,
    kTimerCh0Status = 0x20,   // reading clears the status bits
    kTimerCh1Counter = 0x50,  // ticks, low 16 bits of the tick count
    kTimerCh2Counter = 0x90,  // wraps of channel 1, high 16 bits
};
constexpr uint32_t kTimerRcCompare = 0x10;  // status bit of the RC compare
constexpr uint32_t kTimerClockEnable = 0x01;
constexpr uint32_t kTimerSoftwareTrigger = 0x04;

// The timer block as the front-panel tick sees it: every write is recorded,
// channels 1 and 2 read back the low and high halves of a 32-bit tick count,
// and each tick sets channel 0's RC-compare status bit (cleared by reading
// the status) and raises interrupt 17. Ticks come every 2 ms of the host's
// clock once channel 0 has been enabled and triggered, or, in manual mode,
// only from advanceTicks. Host ticks need no thread of their own: the count
// and the status catch up with the clock when they are read, and the thread
// waiting on interrupt 17 is woken when the next tick is due (so an idle
// unit wakes once per tick, not twice). The count always follows the host's
// clock; ticks that came while the waiting thread was held up raise the line
// once, never once each.
//
// A quiet panel sleeps: while the quiet check that the panel's driver gives
// says that no tick can change anything until the panel sends a byte, a tick
// does not raise the line (the count still goes on), and host ticks stop
// waking the waiting thread until wakeFromQuiet says that a byte came; the
// next tick then raises the line again. Manual ticks ask the check at each
// tick.
class TimerCounterBlock : public DeviceRegisters {
public:
    // Writes kept for the test side: a unit that runs for days writes on.
    static constexpr std::size_t kWriteHistory = 4096;

    explicit TimerCounterBlock(InterruptController& interrupts);
    ~TimerCounterBlock() override;
    TimerCounterBlock(const TimerCounterBlock&) = delete;
    TimerCounterBlock& operator=(const TimerCounterBlock&) = delete;

    uint32_t read(uint32_t offset) override;
    void write(uint32_t offset, uint32_t value) override;

    // Test side. Manual mode: no host thread; ticks only from advanceTicks.
    void setManualTicks(bool manual);
    // Raises n ticks one by one; after each, goes on only once the thread
    // attached to the interrupt waits again (at once when none is attached).
    // False when that thread did not come back within 5 s.
    bool advanceTicks(unsigned n);
    // Waits until a thread waits on the timer's interrupt.
    bool waitForTickWaiter(std::chrono::milliseconds timeout);
    void presetCount(uint32_t ticks);
    uint32_t count() const;
    // The latest kWriteHistory writes (offset, value), oldest first.
    std::vector<std::pair<uint32_t, uint32_t>> writes() const;
    bool ticking() const;
    // Ticks that raised the line so far (a held-back tick raises nothing).
    uint64_t raisedTicks() const;

    // The panel driver's side. quiet(count) is asked with the block's lock
    // held, so it must not read the block; an empty check never holds back.
    void setQuietCheck(std::function<bool(uint32_t count)> quiet);
    // A byte came on the panel's line: held-back ticks raise the line again
    // from the next tick on.
    void wakeFromQuiet();

    // Power-on state: counters 0, nothing recorded, no host thread, real ticks.
    void reset();

private:
    // One manual tick; whether it raised the line.
    bool tick();
    void startHostTicks();
    void stopHostTicks();
    // With m_lock held: counts the host ticks due by now and sets the status
    // bit for them; whether any came.
    bool catchUpLocked() const;
    // With m_lock held: whether the quiet check holds the line back now.
    bool quietLocked() const;

    InterruptController& m_interrupts;
    mutable std::mutex m_lock;
    std::map<uint32_t, uint32_t> m_registers;
    std::deque<std::pair<uint32_t, uint32_t>> m_writes;
    mutable uint32_t m_status = 0;
    mutable std::atomic<uint32_t> m_count{0};
    bool m_ch0Enabled = false;
    bool m_manual = false;

    // Host ticks: whether they run and when the next one is due (under m_lock).
    bool m_hostTicking = false;
    mutable std::chrono::steady_clock::time_point m_nextTick;
    // Host ticks that came since the line was last raised for them.
    mutable bool m_lineDue = false;

    std::function<bool(uint32_t)> m_quiet;
    // Host ticks hold the line back until the next wakeFromQuiet.
    bool m_heldBack = false;
    uint64_t m_raised = 0;
};

} // namespace Platform

#endif
