// SIGTERM and SIGINT taken by the stop-signal thread: recorded (the first
// one stays), handed on, and the process lives on, as do its threads,
// including one started after the signals were caught.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "system/StopSignals.h"

namespace {

bool eventually(const std::atomic<int>& value, int wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (value.load() != wanted) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs in a child process of its own (the signals are caught for the whole
// process from then on): exit code 0 when every step held.
int catchTwoStops()
{
    std::atomic<int> handed{0};
    Platform::catchStopSignals([&](int signal) { handed = signal; });
    if (Platform::stopSignalReceived() != 0)
        return 1;
    // A thread started afterwards must not take the signal with the default action.
    std::thread worker([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    ::kill(::getpid(), SIGTERM);
    if (!eventually(handed, SIGTERM) || Platform::stopSignalReceived() != SIGTERM)
        return 2;
    ::kill(::getpid(), SIGINT);
    if (!eventually(handed, SIGINT) || Platform::stopSignalReceived() != SIGTERM)
        return 3;
    worker.join();
    return 0;
}

TEST(StopSignals, EachSignalIsHandedOnTheFirstIsRecordedAndTheProcessLivesOn)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(std::_Exit(catchTwoStops()), ::testing::ExitedWithCode(0), "");
}

} // namespace
