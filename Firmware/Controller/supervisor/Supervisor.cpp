/*
 * Instantiates the whole supervisor template here for the three real modes.
 */
#include "supervisor/Supervisor.h"

template class SupervisorT<TechMode, MainMode, LockOutMode>;

Supervisor::~Supervisor() = default;
