#include "modes/StateMutex.h"

std::recursive_mutex& getStateMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
