/*
 * Implements a one-second wait that another thread can end early through a flag under the mutex.
 */
#include "menus/wizard/WizardTickSource.h"

#include <chrono>

bool SteadyWizardTickSource::Wait()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate absorbs spurious wakeups; true means the deadline passed uninterrupted.
    return !woken.wait_until(lock, deadline, [this] { return interrupted; });
}

void SteadyWizardTickSource::Interrupt()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        interrupted = true;
    }
    woken.notify_all();
}

void SteadyWizardTickSource::Restart()
{
    std::lock_guard<std::mutex> lock(mutex);
    interrupted = false;
}
