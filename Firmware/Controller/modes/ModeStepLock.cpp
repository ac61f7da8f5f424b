/*
 * Takes both mutexes on construction; members are destroyed in reverse order, so the state mutex
 * is released before the display mutex.
 */
#include "modes/ModeStepLock.h"

#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"

ModeStepLock::ModeStepLock()
{
    if (MainMode* mainMode = getMainMode())
        m_display = std::unique_lock<std::recursive_mutex>(mainMode->getDisplayMutex());
    m_state = std::unique_lock<std::recursive_mutex>(getStateMutex());
}
