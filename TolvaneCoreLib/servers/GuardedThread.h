#ifndef TOLVANE_GUARDEDTHREAD_H
#define TOLVANE_GUARDEDTHREAD_H

#include <functional>

// Runs the body of a thread of the DSP link's servers and ports. Whatever it
// throws is reported on the framework's diagnostic output with the thread's
// name and goes no further, so no error of one client ends the program.
// Returns false when the body threw.
bool runGuarded(const char* threadName, const std::function<void()>& body) noexcept;

#endif
