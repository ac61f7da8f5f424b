#include "transports/ConsoleOutputPass.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace OV2 {
namespace {

thread_local bool passRunning = false;

// The conditions passes will wake, of every thread; a leaf lock, held while
// they are woken so that a console going meanwhile waits for it.
std::mutex deferredMutex;
std::vector<std::condition_variable*> deferred;

} // namespace

ConsoleOutputPass::ConsoleOutputPass() { passRunning = true; }

ConsoleOutputPass::~ConsoleOutputPass()
{
    passRunning = false;
    std::lock_guard<std::mutex> guard(deferredMutex);
    // A pass of another thread that runs at the same time has its lines
    // woken here, a little early: they are in their queues already.
    for (std::condition_variable* wake : deferred)
        wake->notify_all();
    deferred.clear();
}

bool ConsoleOutputPass::defer(std::condition_variable& wake)
{
    if (!passRunning)
        return false;
    std::lock_guard<std::mutex> guard(deferredMutex);
    if (std::find(deferred.begin(), deferred.end(), &wake) == deferred.end())
        deferred.push_back(&wake);
    return true;
}

void ConsoleOutputPass::forget(std::condition_variable& wake)
{
    std::lock_guard<std::mutex> guard(deferredMutex);
    deferred.erase(std::remove(deferred.begin(), deferred.end(), &wake), deferred.end());
}

std::size_t ConsoleOutputPass::waiting()
{
    std::lock_guard<std::mutex> guard(deferredMutex);
    return deferred.size();
}

} // namespace OV2
