/*
 * Blocks SIGTERM and SIGINT, then leaves a detached thread to wait for them, keep the first in an
 * atomic and call the handler. The rest of the program reads that atomic and needs no lock.
 */
#include "system/StopSignals.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace Platform {
namespace {

std::atomic<int> received{0};

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void catchStopSignals(StopHandler onStop)
{
    const sigset_t set = stopSignals();
    if (const int error = ::pthread_sigmask(SIG_BLOCK, &set, nullptr); error != 0) {
        // Without the mask a signal would end the program as before: said, not hidden.
        std::fprintf(stderr, "Stop signals cannot be blocked (error %d): they end the program at once\n", error);
        return;
    }
    std::thread([set, onStop = std::move(onStop)] {
        for (;;) {
            int signal = 0;
            if (::sigwait(&set, &signal) != 0)
                continue;
            int none = 0;
            // The exchange succeeds only while the record is 0: after a SIGTERM, a later SIGINT
            // leaves it unchanged, yet still reaches onStop.
            received.compare_exchange_strong(none, signal);
            if (onStop)
                onStop(signal);
        }
    }).detach();
}

int stopSignalReceived() { return received.load(); }

} // namespace Platform
