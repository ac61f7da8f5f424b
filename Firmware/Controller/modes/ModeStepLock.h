#ifndef CONTROLLER_MODESTEPLOCK_H
#define CONTROLLER_MODESTEPLOCK_H

#include <mutex>

// Held by a mode for the whole of one key, encoder or home-timer step: the
// main mode's display mutex (when the supervisor exists), then the state
// mutex, in the controller's lock order.
class ModeStepLock {
public:
    ModeStepLock();
    ModeStepLock(const ModeStepLock&) = delete;
    ModeStepLock& operator=(const ModeStepLock&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_display;
    std::unique_lock<std::recursive_mutex> m_state;
};

#endif
