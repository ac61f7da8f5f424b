#ifndef USBBRIDGE_MUTEXHOLD_H
#define USBBRIDGE_MUTEXHOLD_H

#include <pthread.h>

// Holds a POSIX mutex for a scope.
class MutexHold {
public:
    explicit MutexHold(pthread_mutex_t& mutex) : m_mutex(mutex) { ::pthread_mutex_lock(&m_mutex); }
    ~MutexHold() { ::pthread_mutex_unlock(&m_mutex); }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    pthread_mutex_t& m_mutex;
};

#endif
