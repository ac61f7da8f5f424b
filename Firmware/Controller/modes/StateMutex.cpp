#include "modes/StateMutex.h"

#include <sys/syscall.h>
#include <unistd.h>


std::recursive_mutex& getStateMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

bool stateMutexHeldHere()
{
    // The host C library records the owning thread of a locked mutex.
    return getStateMutex().native_handle()->__data.__owner == static_cast<int>(syscall(SYS_gettid));
}
