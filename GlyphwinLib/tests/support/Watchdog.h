#ifndef GLYPHWIN_TESTS_WATCHDOG_H
#define GLYPHWIN_TESTS_WATCHDOG_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

// Waits for a task started with std::async and ends the test program with a
// failure when it is not done within the time: the task's future would
// otherwise wait for it for ever as it goes, so a check that failed before
// would leave the run hanging instead of failing.
template <class T>
void MustBeDoneWithin(std::future<T>& task, std::chrono::seconds limit, char const* what)
{
    if (task.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not finish\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

// Runs `work` and ends the test program with a failure when it has not
// returned within the time: a drawing loop that never ends fails the run
// instead of hanging it.
inline void MustFinishWithin(std::chrono::seconds limit, char const* what, std::function<void()> work)
{
    auto task = std::async(std::launch::async, std::move(work));
    MustBeDoneWithin(task, limit, what);
    task.get();
}

#endif
