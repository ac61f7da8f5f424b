#include "console/ConsoleLock.h"

#include "console/Console.h"

namespace OV2 {

ConsoleLock::ConsoleLock(uint16_t svId_, bool allSvs_, const ConsoleAddress& ownerAddress_, Console* owner_,
                         const PyxString& name_)
    : SVLock<ConsoleAddress>(svId_, allSvs_, ownerAddress_), owner(owner_), name(name_)
{
}

ObjectCallbackOwner* ConsoleLock::getOwner() { return owner; }

PyxString ConsoleLock::toString() { return PyxString("Console lock ") + name; }

namespace {

bool subtreeLockable(PyxObject& object, const ConsoleAddress& requester)
{
    for (ObjectCallback* callback : object.getCallbacks()) {
        const auto* lock = dynamic_cast<const ConsoleLock*>(callback);
        if (lock != nullptr && !lock->getOwnerAddress().equals(requester))
            return false;
    }
    for (const auto& entry : object.getSVs()) {
        if (!object.checkSVPermissions(requester, entry.first, RIGHT_SET_SV) ||
            object.isSVLocked(*entry.second, requester))
            return false;
    }
    for (PyxObject* child : object.getChildObjects()) {
        if (!subtreeLockable(*child, requester))
            return false;
    }
    return true;
}

} // namespace

bool ConsoleLock::canLockAllSvs(PyxObject& object, const ConsoleAddress& requester)
{
    return subtreeLockable(object, requester);
}

} // namespace OV2
