#ifndef CONTROLLER_SUPERVISOR_H
#define CONTROLLER_SUPERVISOR_H

#include "modes/LockOutMode.h"
#include "modes/MainMode.h"
#include "modes/TechMode.h"
#include "supervisor/SupervisorT.h"

// The program's supervisor with its three operating modes.
class Supervisor final : public SupervisorT<TechMode, MainMode, LockOutMode> {
public:
    Supervisor() = default;
    ~Supervisor() override;
};

#endif
