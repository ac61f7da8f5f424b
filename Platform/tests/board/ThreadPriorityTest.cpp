/*
 * Checks which scheduling policy a thread really gets when it asks for a round-robin priority,
 * with the real-time setting off, on by environment and overridden. Each request runs on a
 * short-lived thread that reads its own policy back from the system, so the test's thread is never
 * changed. As the result depends on the rights of the process, a probe decides first whether a
 * test can show anything. A last test covers the length limit of thread names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>

#include "settings/HostSettings.h"
#include "tests/board/BoardFixture.h"
#include "threads/ThreadName.h"
#include "threads/ThreadPriority.h"

namespace Platform {
namespace test {
namespace {

// The -1 defaults match neither SCHED_OTHER nor priority 0, so a field left unfilled cannot pass a
// check.
struct Scheduling {
    int asked = -1;    // what the helper returned
    int policy = -1;   // what the thread then ran at
    int priority = -1;
};

// Asks on a fresh thread, so the test's own thread keeps its policy.
Scheduling askOnAThread(int priority)
{
    Scheduling seen;
    // Joined before the return, so seen is completely written when it is read and outlives the
    // thread that refers to it.
    std::thread([&] {
        seen.asked = setRoundRobinPriority(priority);
        sched_param now{};
        pthread_getschedparam(pthread_self(), &seen.policy, &now);
        seen.priority = now.sched_priority;
    }).join();
    return seen;
}

// Whether this process may take a round-robin priority at all (root with
// its rights, or a real-time limit): without, neither setting can show.
bool mayTakeRoundRobin()
{
    bool may = false;
    // A thread of its own here too: a granted SCHED_RR ends with it.
    std::thread([&] {
        sched_param param{};
        param.sched_priority = 1;
        may = pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
    }).join();
    return may;
}

class ThreadPriorityTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The notice is given once per process, so a test that expects it must first clear the
        // memory of an earlier one.
        forgetPrioritiesOffNotice();
        unsetenv("PELKO_REALTIME_PRIORITIES");
    }
    void TearDown() override
    {
        unsetenv("PELKO_REALTIME_PRIORITIES");
        BoardTest::TearDown();
    }
};

TEST_F(ThreadPriorityTest, OffByDefaultThreadsKeepTheOrdinaryPolicyAndTheProgramSaysSoOnce)
{
    // Without the right, a thread would stay at SCHED_OTHER whatever the setting, and the checks
    // would pass for the wrong reason.
    if (!mayTakeRoundRobin())
        GTEST_SKIP() << "this process may not take real-time priorities, so keeping them off shows nothing";
    EXPECT_FALSE(realtimePriorities());
    testing::internal::CaptureStdout();
    const Scheduling first = askOnAThread(23);
    const Scheduling second = askOnAThread(11);
    const std::string printed = testing::internal::GetCapturedStdout();

    for (const Scheduling& seen : {first, second}) {
        EXPECT_EQ(SCHED_OTHER, seen.policy);
        EXPECT_EQ(0, seen.asked) << "the priority read back";
    }
    const std::string notice = kPrioritiesOffNotice;
    // Has to be an ASSERT: for a missing notice, npos + 1 wraps to 0 and the next search would
    // start from the beginning.
    ASSERT_NE(std::string::npos, printed.find(notice));
    EXPECT_EQ(std::string::npos, printed.find(notice, printed.find(notice) + 1)) << "said once: " << printed;
}

TEST_F(ThreadPriorityTest, OnTheThreadTakesRoundRobinAtTheUnitsPriority)
{
    if (!mayTakeRoundRobin())
        GTEST_SKIP() << "this process may not take real-time priorities";
    struct Case {
        const char* value;
        bool on;
    };
    // Upper and lower case both work. Other numbers do not count as on, as "2" shows.
    for (const Case& c : {Case{"1", true}, Case{"ON", true}, Case{"yes", true}, Case{"True", true},
                          Case{"0", false}, Case{"off", false}, Case{"2", false}}) {
        SCOPED_TRACE(c.value);
        setenv("PELKO_REALTIME_PRIORITIES", c.value, 1);
        EXPECT_EQ(c.on, realtimePriorities());
    }

    setenv("PELKO_REALTIME_PRIORITIES", "1", 1);
    testing::internal::CaptureStdout();
    const Scheduling seen = askOnAThread(23);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(SCHED_RR, seen.policy);
    EXPECT_EQ(23, seen.priority);
    EXPECT_EQ(23, seen.asked);
    EXPECT_EQ(std::string::npos, printed.find(kPrioritiesOffNotice)) << "nothing to say when they are on";

    setRealtimePriorities(false); // a test's override beats the environment
    EXPECT_EQ(SCHED_OTHER, askOnAThread(23).policy);
}

TEST_F(ThreadPriorityTest, AThreadNameIsCutToWhatTheHostKeeps)
{
    // Linux keeps 15 characters and a terminating null; the long name becomes "a-very-long-thr".
    for (const std::string& name : {std::string("fp-scan"), std::string("a-very-long-thread-name")}) {
        char seen[32] = {};
        std::thread([&] {
            nameThread(name.c_str());
            pthread_getname_np(pthread_self(), seen, sizeof seen);
        }).join();
        EXPECT_EQ(name.substr(0, 15), std::string(seen));
    }
}

} // namespace
} // namespace test
} // namespace Platform
