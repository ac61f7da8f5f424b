/*
 * Checks the simulated timer block, from its count and status registers to the interrupt it
 * raises, and with it the mapping of device registers, the write logs and the panel's serial
 * settings. Ticks come in two ways: by hand through advanceTicks, which waits for an attached
 * handler, or from the host clock once channel 0 has been given its clock and then triggered. A
 * waiter thread attaches to the line, waits, handles and unmasks; detaching ends its loop. Tests
 * that need exact counts choose manual ticks before they touch the count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "interrupts/InterruptController.h"
#include "pio/DeviceRegisters.h"
#include "serial/SerialDevice.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/JoinedThread.h"

namespace Platform {
namespace test {
namespace {

using namespace std::chrono_literals;

using TimerBlockTest = BoardTest;

TEST_F(TimerBlockTest, ChannelsGiveTheHalvesOfTheCountAndStatusClearsOnRead)
{
    DeviceRegisters* timer = mapDeviceRegisters(kTimerBlockBase, kTimerBlockLength);
    // The mapping hands out the board's own object, so register access and the direct calls below
    // work on the same state.
    ASSERT_EQ(&board().timerBlock(), timer);
    board().timerBlock().setManualTicks(true);
    // Channel 1 shows the low 16 bits and channel 2 the high ones. One tick from 0x0001FFFF
    // carries over to 0x00020000, which changes both.
    board().timerBlock().presetCount(0x0001FFFF);
    EXPECT_EQ(0xFFFFu, readRegister(timer, kTimerCh1Counter));
    EXPECT_EQ(0x0001u, readRegister(timer, kTimerCh2Counter));
    EXPECT_EQ(0u, readRegister(timer, kTimerCh0Status));
    EXPECT_TRUE(board().timerBlock().advanceTicks(1));
    EXPECT_EQ(0x0000u, readRegister(timer, kTimerCh1Counter));
    EXPECT_EQ(0x0002u, readRegister(timer, kTimerCh2Counter));
    EXPECT_EQ(kTimerRcCompare, readRegister(timer, kTimerCh0Status));
    EXPECT_EQ(0u, readRegister(timer, kTimerCh0Status)) << "reading the status clears it";

    writeRegister(timer, 0x1C, 33334);
    EXPECT_EQ(33334u, readRegister(timer, 0x1C));
    const std::vector<std::pair<uint32_t, uint32_t>> writes = {{0x1C, 33334}};
    // The log holds this one write; reads, the preset and the tick leave no entry.
    EXPECT_EQ(writes, board().timerBlock().writes());
}

TEST_F(TimerBlockTest, ManualTicksWaitForTheWaiterToComeBack)
{
    board().timerBlock().setManualTicks(true);
    std::atomic<int> handled{0};
    const int id = InterruptAttachEvent(kTimerInterrupt);
    ASSERT_GE(id, 0);
    JoinedThread waiter(
        [&] {
            while (InterruptWait(id) == 0) {
                std::this_thread::sleep_for(1ms); // a slow handler: the tick waits for it
                ++handled;
                InterruptUnmask(kTimerInterrupt, id);
            }
        },
        [&] { InterruptDetach(id); });
    // Without this, the first tick could come before the thread has reached InterruptWait.
    ASSERT_TRUE(board().timerBlock().waitForTickWaiter(5000ms));
    EXPECT_TRUE(board().timerBlock().advanceTicks(25));
    EXPECT_EQ(25, handled.load()) << "every tick handled before the next";
    // Detaching makes InterruptWait stop returning 0, the loop's only way out, so it must come
    // before the join.
    InterruptDetach(id);
    waiter.join();
    EXPECT_TRUE(board().timerBlock().advanceTicks(3)) << "nobody attached: no wait";
    // The 25 handled ticks plus the 3 that nobody waited for: the count goes on without a
    // listener.
    EXPECT_EQ(28u, board().timerBlock().count());
    EXPECT_FALSE(board().timerBlock().ticking());
}

TEST_F(TimerBlockTest, HostTicksStartOnceChannel0RunsUnlessManual)
{
    DeviceRegisters* timer = mapDeviceRegisters(kTimerBlockBase, kTimerBlockLength);
    writeRegister(timer, 0x00, 0x04);
    EXPECT_FALSE(board().timerBlock().ticking()) << "triggered without a clock";
    // The clock is enabled by one write and the trigger comes in the next, so the block has to
    // remember the enable between them.
    writeRegister(timer, 0x00, 0x01);
    writeRegister(timer, 0x00, 0x04);
    EXPECT_TRUE(board().timerBlock().ticking());
    // The deadline turns a clock that never ticks into a failed check instead of a hang.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (board().timerBlock().count() < 3 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(board().timerBlock().count(), 3u);
    board().timerBlock().setManualTicks(true);
    EXPECT_FALSE(board().timerBlock().ticking());

    board().timerBlock().reset();
    // Manual mode is set after the reset and before the start sequence, which then starts nothing.
    board().timerBlock().setManualTicks(true);
    writeRegister(timer, 0x00, 0x01);
    writeRegister(timer, 0x00, 0x04);
    EXPECT_FALSE(board().timerBlock().ticking());
}

// Host ticks have no thread of their own: the waiter on the line is woken
// when a tick is due, the status shows it, and the count has gone on by it.
TEST_F(TimerBlockTest, HostTicksReachTheThreadWaitingOnTheLine)
{
    DeviceRegisters* timer = mapDeviceRegisters(kTimerBlockBase, kTimerBlockLength);
    // Attached before the timer starts, so that the ticks have a listener from the first one on.
    const int id = InterruptAttachEvent(kTimerInterrupt);
    ASSERT_GE(id, 0);
    writeRegister(timer, 0x00, 0x01);
    writeRegister(timer, 0x00, 0x04);
    ASSERT_TRUE(board().timerBlock().ticking());
    std::atomic<int> delivered{0};
    std::atomic<int> withStatus{0};
    JoinedThread waiter(
        [&] {
            while (InterruptWait(id) == 0) {
                ++delivered;
                // The read clears the status, so each delivery can only find the flag if its own
                // tick has set it.
                if ((readRegister(timer, kTimerCh0Status) & kTimerRcCompare) != 0)
                    ++withStatus;
                InterruptUnmask(kTimerInterrupt, id);
            }
        },
        [&] { InterruptDetach(id); });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (delivered.load() < 5 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    // The thread is finished before the two counters are compared; in mid-loop, delivered can be
    // one ahead of withStatus.
    InterruptDetach(id);
    waiter.join();
    EXPECT_GE(delivered.load(), 5);
    EXPECT_EQ(delivered.load(), withStatus.load()) << "each delivery comes with its tick's status";
    EXPECT_GE(board().timerBlock().count(), static_cast<uint32_t>(delivered.load()));
    board().timerBlock().setManualTicks(true);
    EXPECT_FALSE(board().timerBlock().ticking());
}

// A quiet panel: the line stays down and the waiter sleeps until a byte
// comes on the panel's line, however long; the count follows the clock all
// the while, and the ticks that passed are not raised afterwards.
TEST_F(TimerBlockTest, HostTicksHoldTheLineBackWhileQuietAndTheCountFollowsTheClock)
{
    using Clock = std::chrono::steady_clock;
    TimerCounterBlock& block = board().timerBlock();
    DeviceRegisters* timer = mapDeviceRegisters(kTimerBlockBase, kTimerBlockLength);
    std::atomic<bool> quiet{true};
    std::atomic<int> asked{0};
    // Installed before the timer is started, so that the very first tick is already held back. The
    // counter shows how often the block asks.
    block.setQuietCheck([&](uint32_t) {
        ++asked;
        return quiet.load();
    });
    const int id = InterruptAttachEvent(kTimerInterrupt);
    ASSERT_GE(id, 0);
    std::atomic<int> delivered{0};
    JoinedThread waiter(
        [&] {
            while (InterruptWait(id) == 0) {
                ++delivered;
                InterruptUnmask(kTimerInterrupt, id);
            }
        },
        [&] { InterruptDetach(id); });
    // The exact start lies somewhere between these two moments, and the count is bounded from
    // both.
    const auto startedBefore = Clock::now();
    writeRegister(timer, 0x00, 0x01);
    writeRegister(timer, 0x00, 0x04);
    const auto startedAfter = Clock::now();
    // The count a 2 ms clock started between the two moments shows between
    // the two moments of a read.
    auto expectCountFollowsTheClock = [&] {
        const auto before = Clock::now();
        const uint32_t count = block.count();
        const auto after = Clock::now();
        // One tick of slack on either side. After 250 ms the lower bound is 250 / 2 - 1 = 124. The
        // subtraction is unsigned and would wrap for a quotient of 0, so the lambda may only be
        // called once at least 2 ms have passed since the start.
        EXPECT_GE(count, static_cast<uint32_t>((before - startedAfter) / 2ms) - 1);
        EXPECT_LE(count, static_cast<uint32_t>((after - startedBefore) / 2ms) + 1);
    };

    // About 100 ticks of 2 ms go by here.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(0, delivered.load()) << "nothing raised while quiet";
    EXPECT_EQ(0u, block.raisedTicks());
    // Taken before quiet changes: an equal number later proves that the sleeping tick does not
    // poll and so cannot notice the change by itself.
    const int askedWhileAsleep = asked.load();
    quiet = false;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(0, delivered.load()) << "asleep until a byte comes";
    EXPECT_EQ(askedWhileAsleep, asked.load()) << "a sleeping tick asks nothing";
    expectCountFollowsTheClock();

    // Read before the wake, so that ticks raised by the wake all fall into the difference below.
    const uint32_t atWake = block.count();
    block.wakeFromQuiet();
    const auto end = Clock::now() + 5s;
    while (delivered.load() < 5 && Clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(delivered.load(), 5);
    const uint32_t ticksSinceWake = block.count() - atWake;
    EXPECT_LE(static_cast<uint32_t>(delivered.load()), ticksSinceWake) << "the ticks slept through are not raised";
    expectCountFollowsTheClock();

    // Quiet again: the next tick holds the line back once more.
    quiet = true;
    const auto settle = Clock::now() + 5s;
    // No delivery count is -1, so the loop runs at least once.
    int seen = -1;
    // A tick already on its way when quiet was set may still arrive. The count is taken as settled
    // when two looks 20 ms apart, about ten ticks, agree.
    while (seen != delivered.load() && Clock::now() < settle) {
        seen = delivered.load();
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(seen, delivered.load());
    InterruptDetach(id);
    waiter.join();
}

TEST_F(TimerBlockTest, MappingTheTimerAndTheAdcAndInjectedFailures)
{
    EXPECT_EQ(&board().adc(), mapDeviceRegisters(kAdcBase, kAdcLength));
    // A length past the end of the block is refused, even by a single register.
    EXPECT_EQ(nullptr, mapDeviceRegisters(kAdcBase, kAdcLength + 4));
    EXPECT_EQ(nullptr, mapDeviceRegisters(kTimerBlockBase, kTimerBlockLength + 4));
    // The failure belongs to one base address: the ADC still maps, and the board reset takes the
    // failure away.
    board().failMapping(kTimerBlockBase);
    errno = 0;
    EXPECT_EQ(nullptr, mapDeviceRegisters(kTimerBlockBase, kTimerBlockLength));
    EXPECT_NE(0, errno);
    EXPECT_EQ(&board().adc(), mapDeviceRegisters(kAdcBase, kAdcLength));
    board().reset();
    EXPECT_EQ(&board().timerBlock(), mapDeviceRegisters(kTimerBlockBase, kTimerBlockLength));
    writeRegister(&board().adc(), 0, 2);
    EXPECT_EQ(2u, board().adc().read(0));
    EXPECT_EQ(1u, board().adc().writes().size());
}

TEST_F(TimerBlockTest, AdcWriteLogKeepsOnlyTheLatestWrites)
{
    RecordingRegisters& adc = board().adc();
    const uint32_t total = RecordingRegisters::kWriteHistory + 300;
    for (uint32_t i = 0; i < total; ++i)
        writeRegister(&adc, (i % 8) * 4, i);
    const auto writes = adc.writes();
    ASSERT_EQ(RecordingRegisters::kWriteHistory, writes.size());
    // Works out as 300, so the oldest entry left is offset (300 % 8) * 4 = 16 with value 300.
    const uint32_t first = total - RecordingRegisters::kWriteHistory;
    EXPECT_EQ(std::make_pair((first % 8) * 4, first), writes.front());
    EXPECT_EQ(std::make_pair(((total - 1) % 8) * 4, total - 1), writes.back());
    // Reads still give the last value of every offset.
    EXPECT_EQ(total - 1, adc.read(((total - 1) % 8) * 4));
    adc.reset();
    EXPECT_TRUE(adc.writes().empty());
}

TEST_F(TimerBlockTest, TimerWriteLogKeepsOnlyTheLatestWrites)
{
    TimerCounterBlock& timer = board().timerBlock();
    timer.setManualTicks(true);
    // Offsets past channel 0's control: the writes start no ticks.
    const uint32_t total = TimerCounterBlock::kWriteHistory + 300;
    // Cycles through 0x04 to 0x10; entry 300, the oldest left, falls on 0x04.
    for (uint32_t i = 0; i < total; ++i)
        writeRegister(&timer, 0x04 + (i % 4) * 4, i);
    const auto writes = timer.writes();
    ASSERT_EQ(TimerCounterBlock::kWriteHistory, writes.size());
    const uint32_t first = total - TimerCounterBlock::kWriteHistory;
    EXPECT_EQ(std::make_pair(0x04 + (first % 4) * 4, first), writes.front());
    EXPECT_EQ(std::make_pair(0x04 + ((total - 1) % 4) * 4, total - 1), writes.back());
    // Register values are kept apart from the log, and the last write to an offset is what a read
    // gives.
    EXPECT_EQ(total - 1, timer.read(0x04 + ((total - 1) % 4) * 4));
    timer.reset();
    EXPECT_TRUE(timer.writes().empty());
}

TEST_F(TimerBlockTest, ThePanelLineMapsToItsHostSetting)
{
    // With no setting, a path comes back unchanged; the setting redirects the panel's line only,
    // as /dev/ser1 shows.
    EXPECT_EQ("/dev/ser3", serialDevicePath("/dev/ser3"));
    setPanelSerialDevice("/dev/pts/9");
    EXPECT_EQ("/dev/pts/9", serialDevicePath("/dev/ser3"));
    EXPECT_EQ("/dev/ser1", serialDevicePath("/dev/ser1"));
    EXPECT_EQ(100u, panelWriteTimeoutMs());
    EXPECT_EQ(-1, panelSimulatorPort());
    // Port 0 is a setting in its own right, distinct from the -1 that stands when none is given.
    setPanelSimulatorPort(0);
    EXPECT_EQ(0, panelSimulatorPort());
    setPanelSimulatorPort(-1);
    EXPECT_EQ(-1, panelSimulatorPort());
}

} // namespace
} // namespace test
} // namespace Platform
