#ifndef GLYPHWIN_TESTS_WATCHDOG_H
#define GLYPHWIN_TESTS_WATCHDOG_H

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

// Runs `work` and ends the test program with a failure when it has not
// returned within the time: a drawing loop that never ends fails the run
// instead of hanging it.
inline void MustFinishWithin(std::chrono::seconds limit, char const* what, std::function<void()> work)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread runner([done, work] {
        work();
        *done = true;
    });
    auto until = std::chrono::steady_clock::now() + limit;
    while (!*done && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!*done) {
        std::fprintf(stderr, "FAILED: %s did not finish\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    runner.join();
}

#endif
