#include "threads/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

int setRoundRobinPriority(int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    pthread_setschedparam(pthread_self(), SCHED_RR, &param); // refused without rights: keep running
    int policy = 0;
    sched_param now{};
    if (pthread_getschedparam(pthread_self(), &policy, &now) != 0) {
        return 0;
    }
    return now.sched_priority;
}

int requestIoPrivileges() { return 0; }

int currentThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

} // namespace Platform
