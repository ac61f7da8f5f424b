#include "threads/ThreadName.h"

#include <cstring>
#include <pthread.h>

namespace Platform {

void nameThread(const char* name)
{
    constexpr std::size_t kLongest = 15;
    char cut[kLongest + 1] = {};
    std::strncpy(cut, name, kLongest);
    pthread_setname_np(pthread_self(), cut);
}

} // namespace Platform
