#ifndef OV2_CONSOLELOCK_H
#define OV2_CONSOLELOCK_H

#include <cstdint>

#include "console/ConsoleAddress.h"
#include "console/SVLock.h"
#include "text/PyxString.h"

namespace OV2 {

class Console;

// A console's lock on one SV, or on all SVs of an object and its subtree.
// The console owns it; the object only refers to it.
class ConsoleLock : public SVLock<ConsoleAddress> {
public:
    ConsoleLock(uint16_t svId, bool allSvs, const ConsoleAddress& ownerAddress, Console* owner, const PyxString& name);

    ObjectCallbackOwner* getOwner() override;
    PyxString toString() override;
    // 1 (asked for its own SV) for a single SV, 0 (asked for every SV of the
    // object and its descendants) for all SVs.
    int getType() const override { return allSvs ? 0 : 1; }
    uint16_t getSVId() const override { return svId; }

    const PyxString& getName() const { return name; }
    Console* getConsole() const { return owner; }

    // Whether a console may lock every SV of the object and of its subtree:
    // it must hold the set right on each of them, and no other console may
    // hold a lock on any of them (on the SV, on its object or above) or
    // anywhere inside the subtree.
    static bool canLockAllSvs(PyxObject& object, const ConsoleAddress& requester);

private:
    Console* owner;
    PyxString name;
};

} // namespace OV2

#endif
