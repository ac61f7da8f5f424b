#ifndef CONTROLLER_HOMETIMERPOLL_H
#define CONTROLLER_HOMETIMERPOLL_H

#include <cstdint>
#include <functional>

#include "process/Timer.h"

// The time of day as seconds and microseconds; false when it cannot be read.
using TimeOfDay = std::function<bool(int64_t& seconds, int64_t& microseconds)>;

// The system's time of day.
bool systemTimeOfDay(int64_t& seconds, int64_t& microseconds);

// One pass of the main loop over the home timer: a running timer counts one
// down and fires (count set to 0) once the elapsed time is past its time-out,
// or when its count runs out. True when it fired.
bool pollHomeTimer(Timer& timer, const TimeOfDay& clock);

#endif
