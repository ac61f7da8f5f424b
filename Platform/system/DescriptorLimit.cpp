/*
 * Asks the system for the process's descriptor limit, raises the soft part when it is too low, and
 * answers with what then holds.
 */
#include "system/DescriptorLimit.h"

#include <algorithm>
#include <limits>
#include <sys/resource.h>

namespace Platform {

unsigned long raiseDescriptorLimit(unsigned long wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return wanted; // nothing known: the caller's wish stands
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        // The hard limit caps the wish: with wanted 65536 and a hard limit of 4096, 4096 is asked
        // for.
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<unsigned long>::max()
                                           : static_cast<unsigned long>(limit.rlim_cur);
}

} // namespace Platform
