#include "threads/ThreadPriority.h"

#include <atomic>
#include <cstdio>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "settings/HostSettings.h"

namespace Platform {
namespace {

std::atomic<bool> noticeGiven{false};

int priorityReadBack()
{
    int policy = 0;
    sched_param now{};
    if (pthread_getschedparam(pthread_self(), &policy, &now) != 0) {
        return 0;
    }
    return now.sched_priority;
}

} // namespace

const char* const kPrioritiesOffNotice =
    "Real-time thread priorities are off: every thread runs at the ordinary policy "
    "(PELKO_REALTIME_PRIORITIES=1 takes the unit's round-robin priorities)\n";

int setRoundRobinPriority(int priority)
{
    if (!realtimePriorities()) {
        if (!noticeGiven.exchange(true)) {
            std::fputs(kPrioritiesOffNotice, stdout);
            std::fflush(stdout);
        }
        return priorityReadBack();
    }
    sched_param param{};
    param.sched_priority = priority;
    pthread_setschedparam(pthread_self(), SCHED_RR, &param); // refused without rights: keep running
    return priorityReadBack();
}

void forgetPrioritiesOffNotice() { noticeGiven = false; }

int requestIoPrivileges() { return 0; }

int currentThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

} // namespace Platform
