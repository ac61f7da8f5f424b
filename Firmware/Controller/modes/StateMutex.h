#ifndef CONTROLLER_STATEMUTEX_H
#define CONTROLLER_STATEMUTEX_H

#include <mutex>

// The process-wide recursive mutex of the modes' state: the console client
// holds it while it delivers model reports, and every mode step takes it
// after the main mode's display mutex.
std::recursive_mutex& getStateMutex();

// True when the calling thread holds the state mutex (a wait for a model
// report under it could never end).
bool stateMutexHeldHere();

#endif
