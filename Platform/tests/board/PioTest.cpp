#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "interrupts/InterruptController.h"
#include "pio/PioController.h"
#include "sim/BoardLines.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/JoinedThread.h"

namespace Platform {
namespace {

using test::BoardTest;

class PioTest : public BoardTest {
protected:
    DeviceRegisters* a = nullptr;
    void SetUp() override
    {
        BoardTest::SetUp();
        a = mapDeviceRegisters(kPioABase, kPioLength);
        ASSERT_NE(nullptr, a);
    }
    // Yields until done() holds, for ten seconds at the most.
    static bool yieldUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        return done();
    }
};

TEST_F(PioTest, OnlyTheThreeControllersMap)
{
    EXPECT_NE(nullptr, mapDeviceRegisters(kPioBBase, kPioLength));
    EXPECT_NE(nullptr, mapDeviceRegisters(kPioCBase, kPioLength));
    EXPECT_EQ(&board().pioC(), mapDeviceRegisters(kPioCBase, kPioLength));
    EXPECT_EQ(nullptr, mapDeviceRegisters(0xFFFFFA00, kPioLength));
    EXPECT_EQ(nullptr, mapDeviceRegisters(kPioABase, kPioLength + 4));
}

TEST_F(PioTest, SetAndClearRegistersDriveOnlyTheirOutputLines)
{
    writeRegister(a, kPioSodr, BoardLine::kAnalogOutputs | BoardLine::kDspReset);
    EXPECT_EQ(BoardLine::kAnalogOutputs | BoardLine::kDspReset, readRegister(a, kPioPdsr));
    writeRegister(a, kPioCodr, BoardLine::kDspReset);
    EXPECT_EQ(BoardLine::kAnalogOutputs, readRegister(a, kPioPdsr));

    // A line that is no output keeps the level its peer drives.
    writeRegister(a, kPioSodr, BoardLine::kLcdReset);
    EXPECT_EQ(0u, readRegister(a, kPioPdsr) & BoardLine::kLcdReset);
    writeRegister(a, kPioOer, BoardLine::kLcdReset);
    EXPECT_NE(0u, readRegister(a, kPioPdsr) & BoardLine::kLcdReset);
    EXPECT_NE(0u, readRegister(a, kPioOsr) & BoardLine::kLcdReset);
}

TEST_F(PioTest, StatusRecordsEveryChangeAndClearsWhenRead)
{
    readRegister(a, kPioIsr);
    board().pioA().driveInput(BoardLine::kDspHandshake, true);
    board().pioA().driveInput(BoardLine::kDspResetOut, true);
    board().pioA().driveInput(BoardLine::kDspResetOut, true); // no change, no bit
    EXPECT_EQ(BoardLine::kDspHandshake | BoardLine::kDspResetOut, readRegister(a, kPioIsr));
    EXPECT_EQ(0u, readRegister(a, kPioIsr));

    // Two changes back to the same level still leave the bit set.
    board().pioA().driveInput(BoardLine::kDspHandshake, false);
    board().pioA().driveInput(BoardLine::kDspHandshake, true);
    EXPECT_EQ(BoardLine::kDspHandshake, readRegister(a, kPioIsr));
    EXPECT_NE(0u, readRegister(a, kPioPdsr) & BoardLine::kDspHandshake);
}

TEST_F(PioTest, EnabledLinesRaiseTheSharedInterruptMaskedUntilUnmasked)
{
    const int id = InterruptAttachEvent(kPioInterrupt);
    ASSERT_GT(id, 0);
    writeRegister(a, kPioIer, BoardLine::kDspHandshake);
    EXPECT_EQ(BoardLine::kDspHandshake, readRegister(a, kPioImr));

    board().pioA().driveInput(BoardLine::kDspResetOut, true); // not enabled: no interrupt
    board().pioA().driveInput(BoardLine::kDspHandshake, true);
    EXPECT_EQ(0, InterruptWait(id));
    EXPECT_EQ(BoardLine::kDspHandshake | BoardLine::kDspResetOut, readRegister(a, kPioIsr));

    // A change while masked is held and delivered after the unmask.
    board().pioA().driveInput(BoardLine::kDspHandshake, false);
    std::atomic<bool> delivered{false};
    test::JoinedThread waiter([&] { delivered = InterruptWait(id) == 0; }, [&] { InterruptDetach(id); });
    EXPECT_TRUE(board().interrupts().waitForIdleWaiter(kPioInterrupt, std::chrono::milliseconds(50)) == false);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(0, InterruptUnmask(kPioInterrupt, id));
    EXPECT_TRUE(waiter.join()) << "not delivered after the unmask";
    EXPECT_TRUE(delivered);
    EXPECT_EQ(0, InterruptDetach(id));
}

TEST_F(PioTest, DetachWakesAWaitingThreadWithAFailure)
{
    const int id = InterruptAttachEvent(kPioInterrupt);
    std::atomic<int> result{1};
    // Should the detach not wake it, the line raised does.
    test::JoinedThread waiter([&] { result = InterruptWait(id); }, [] { board().interrupts().raise(kPioInterrupt); });
    ASSERT_TRUE(board().interrupts().waitForIdleWaiter(kPioInterrupt, std::chrono::seconds(5)));
    EXPECT_EQ(0, InterruptDetach(id));
    EXPECT_TRUE(waiter.join()) << "the detach did not wake the waiting thread";
    EXPECT_EQ(-1, result);
    EXPECT_EQ(-1, InterruptWait(id));
    EXPECT_EQ(-1, InterruptDetach(id));
}

TEST_F(PioTest, IdleHookRunsOnTheWaitingThreadBeforeItSleeps)
{
    const int id = InterruptAttachEvent(kPioInterrupt);
    std::atomic<int> calls{0};
    std::thread::id hookThread;
    // The hook raises the line once, as a peer that paces its edges by the
    // receive thread does: the wait then delivers without another thread.
    const int hook = board().interrupts().addIdleHook(kPioInterrupt, [&] {
        hookThread = std::this_thread::get_id();
        if (calls++ == 0) {
            EXPECT_TRUE(board().interrupts().hasIdleWaiter(kPioInterrupt)); // marked waiting first
            board().interrupts().raise(kPioInterrupt);
        }
    });
    std::atomic<int> result{1};
    std::thread::id waiterThread;
    std::thread waiter([&] {
        waiterThread = std::this_thread::get_id();
        result = InterruptWait(id);
    });
    if (!yieldUntil([&] { return result != 1; })) {
        InterruptDetach(id); // never delivered: end the wait so the test can fail
    }
    waiter.join();
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(waiterThread, hookThread);

    // A removed hook is not run: the next wait sleeps until the line is raised.
    board().interrupts().removeIdleHook(hook);
    EXPECT_EQ(0, InterruptUnmask(kPioInterrupt, id));
    test::JoinedThread second([&] { result = InterruptWait(id); }, [&] { InterruptDetach(id); });
    ASSERT_TRUE(board().interrupts().waitForIdleWaiter(kPioInterrupt, std::chrono::seconds(5)));
    EXPECT_EQ(1, calls);
    board().interrupts().raise(kPioInterrupt);
    EXPECT_TRUE(second.join()) << "the raised line was not delivered";
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, InterruptDetach(id));
}

TEST_F(PioTest, IdleHooksRunAgainOnTheWaitingThreadWhenAskedTo)
{
    const int id = InterruptAttachEvent(kPioInterrupt);
    std::atomic<bool> work{false};
    std::atomic<int> calls{0};
    std::thread::id hookThread;
    // Nothing to do on the first call: the waiter then sleeps, and only the
    // request below gets the hook run again.
    const int hook = board().interrupts().addIdleHook(kPioInterrupt, [&] {
        ++calls;
        if (work.exchange(false)) {
            hookThread = std::this_thread::get_id();
            board().interrupts().raise(kPioInterrupt);
        }
    });
    std::atomic<int> result{1};
    std::thread::id waiterThread;
    test::JoinedThread waiter(
        [&] {
            waiterThread = std::this_thread::get_id();
            result = InterruptWait(id);
        },
        [&] { InterruptDetach(id); });
    ASSERT_TRUE(board().interrupts().waitForIdleWaiter(kPioInterrupt, std::chrono::seconds(5)));
    EXPECT_TRUE(yieldUntil([&] { return calls != 0; }));
    EXPECT_EQ(1, result.load()); // asleep, nothing delivered
    work = true;
    board().interrupts().runIdleHooksSoon(kPioInterrupt);
    if (!yieldUntil([&] { return result != 1; })) {
        InterruptDetach(id); // the hook never ran again: end the wait so the test can fail
    }
    waiter.join();
    EXPECT_EQ(0, result.load());
    EXPECT_EQ(2, calls.load());
    EXPECT_EQ(waiterThread, hookThread);
    board().interrupts().removeIdleHook(hook);
    InterruptDetach(id);
}

TEST_F(PioTest, RefusedAttachReportsFailure)
{
    board().interrupts().refuseAttach(true);
    EXPECT_EQ(-1, InterruptAttachEvent(kPioInterrupt));
}

} // namespace
} // namespace Platform
