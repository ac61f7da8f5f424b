// Subscriptions, asynchronous reads, acknowledgements and locks of the
// console: the places where "sub", "subt", "unsub", "subs", "asyncget",
// "setr", "lock", "unlock" and "locks" reach the object model.
//
// Every element first looks its target up as the console's own address, so a
// console can subscribe to, read or lock only what its user may read; the
// callbacks then check the right again for every change they report.

#include <memory>

#include "console/Console.h"
#include "console/ConsoleCallback.h"
#include "console/ConsoleFormats.h"
#include "console/ConsoleLock.h"
#include "console/ConsolePathElements.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/PyxInterface.h"

namespace OV2 {

namespace {

using CallbackMap = std::map<ConsoleCallbackAddress, ConsoleCallback*>;

// Registers the callback on its object and enters it under its key; nothing
// is kept when the registration fails.
void enter(CallbackMap& map, std::unique_ptr<ConsoleCallback> callback, PyxInterface& interface,
           const GlobalAddress& requester)
{
    const ConsoleCallbackAddress key = callback->getAddress();
    interface.addPOCallback(key.object, callback.get(), requester);
    map[key] = callback.release();
}

void subscribeSv(Console& console, PyxInterface& interface, const LocalObjectAddress& object, uint16_t svId,
                 SvValueType view, const PyxString& path, bool throttled, const ControlLawStringFormat& format)
{
    CallbackMap& subscriptions = console.getSubscriptions();
    if (subscriptions.count(ConsoleCallbackAddress(object, svId, 0, view)) != 0)
        return;
    auto callback = std::make_unique<ConsoleCallback>(&console, path, object, svId, view, throttled, true, false, true);
    callback->setFormat(format);
    enter(subscriptions, std::move(callback), interface, console.getAddress());
}

void unsubscribeKey(Console& console, const ConsoleCallbackAddress& key)
{
    CallbackMap& subscriptions = console.getSubscriptions();
    const auto it = subscriptions.find(key);
    if (it == subscriptions.end())
        return;
    delete it->second;
    subscriptions.erase(it);
}

void acknowledge(Console& console, const ConsoleCallbackAddress& key)
{
    CallbackMap& subscriptions = console.getSubscriptions();
    const auto it = subscriptions.find(key);
    if (it != subscriptions.end())
        it->second->responseReceived();
}

// One line for the next report of the SV (or, for an all-SVs view, of any SV
// of the object), then inactive until the next asynchronous read.
void startAsync(Console& console, PyxInterface& interface, const LocalSVAddress& sv, SvValueType view,
                const PyxString& path, const ControlLawStringFormat& format)
{
    const GlobalAddress& requester = console.getAddress();
    const ConsoleCallbackAddress key(sv.getObjectAddress(), sv.getSVId(), 0, view);
    CallbackMap& asyncGets = console.getAsyncGets();
    const auto it = asyncGets.find(key);
    if (it != asyncGets.end()) {
        it->second->setFormat(format);
        it->second->setEnabled(true);
    } else {
        auto callback =
            std::make_unique<ConsoleCallback>(&console, path, key.object, key.svId, view, false, false, true, false);
        callback->setFormat(format);
        enter(asyncGets, std::move(callback), interface, requester);
    }
    // All SVs of an object have no one sensor to read: their line comes
    // with the next change of any of them. Their key's SV id 0 is also the id
    // of an object's first SV, so the view tells them apart: that SV is read
    // like any other.
    if (view < AllSvsNone)
        interface.startSVSensorRead(sv, requester);
}

void unlockName(Console& console, const PyxString& path)
{
    std::list<ConsoleLock*>& locks = console.getLocks();
    for (auto it = locks.begin(); it != locks.end(); ++it) {
        if ((*it)->getName() == path) {
            delete *it;
            locks.erase(it);
            return;
        }
    }
}

void enterLock(Console& console, std::unique_ptr<ConsoleLock> lock, PyxInterface& interface,
               const LocalObjectAddress& object)
{
    interface.addPOCallback(object, lock.get(), console.getAddress());
    console.getLocks().push_back(lock.release());
}

} // namespace

// --- One SV ------------------------------------------------------------------------

void SvPathElement::startAsyncGet(const PyxString& path, const ControlLawStringFormat& format)
{
    PyxInterface& interface = getInterface();
    interface.getSVName(address, requester()); // the SV as the console's user sees it
    startAsync(*console, interface, address, SvValueNone, path, format);
}

void SvPathElement::setr(const PyxString&)
{
    acknowledge(*console, ConsoleCallbackAddress(address.getObjectAddress(), address.getSVId(), 0, SvValueNone));
}

void SvPathElement::subscribe(const PyxString& path, bool throttled, const PyxString& format)
{
    PyxInterface& interface = getInterface();
    requireReadableValue(address);
    subscribeSv(*console, interface, address.getObjectAddress(), address.getSVId(), SvValueNone, path, throttled,
                ConsoleFormats::readFormat(format));
}

void SvPathElement::unsubscribe(const PyxString&)
{
    unsubscribeKey(*console, ConsoleCallbackAddress(address.getObjectAddress(), address.getSVId(), 0, SvValueNone));
}

bool SvPathElement::lock(const PyxString& path)
{
    PyxInterface& interface = getInterface();
    if (!interface.canSVBeLocked(address, requester()))
        return false;
    enterLock(*console, std::make_unique<ConsoleLock>(address.getSVId(), false, console->getAddress(), console, path),
              interface, address.getObjectAddress());
    return true;
}

void SvPathElement::unlock(const PyxString& path) { unlockName(*console, path); }

// --- One view of an SV, or of all SVs of an object -------------------------------------

void SvValuePathElement::startAsyncGet(const PyxString& path, const ControlLawStringFormat& format)
{
    PyxInterface& interface = getInterface();
    if (isAllSvs())
        interface.getPOName(address.getObjectAddress(), requester());
    else
        interface.getSVName(address, requester());
    startAsync(*console, interface, address, valueType, path, format);
}

void SvValuePathElement::setr(const PyxString&)
{
    acknowledge(*console, ConsoleCallbackAddress(address.getObjectAddress(), address.getSVId(), 0, valueType));
}

void SvValuePathElement::subscribe(const PyxString& path, bool throttled, const PyxString& format)
{
    PyxInterface& interface = getInterface();
    if (isAllSvs())
        interface.getPOName(address.getObjectAddress(), requester());
    else
        requireReadableValue(address);
    subscribeSv(*console, interface, address.getObjectAddress(), address.getSVId(), valueType, path, throttled,
                ConsoleFormats::readFormat(format));
}

void SvValuePathElement::unsubscribe(const PyxString&)
{
    unsubscribeKey(*console, ConsoleCallbackAddress(address.getObjectAddress(), address.getSVId(), 0, valueType));
}

// --- All SVs of an object ------------------------------------------------------------

void AllSvsPathElement::subscribe(const PyxString& path, bool throttled, const PyxString&)
{
    PyxInterface& interface = getInterface();
    interface.getPOName(address, requester());
    subscribeSv(*console, interface, address, 0, AllSvsNone, path, throttled, ConsoleCallback::defaultFormat());
}

void AllSvsPathElement::unsubscribe(const PyxString&)
{
    unsubscribeKey(*console, ConsoleCallbackAddress(address, 0, 0, AllSvsNone));
}

bool AllSvsPathElement::lock(const PyxString& path)
{
    PyxInterface& interface = getInterface();
    PyxObject* object = interface.getDevice()->getNode()->findObject(address, requester());
    if (!ConsoleLock::canLockAllSvs(*object, console->getAddress()))
        return false;
    enterLock(*console, std::make_unique<ConsoleLock>(0, true, console->getAddress(), console, path), interface,
              address);
    return true;
}

void AllSvsPathElement::unlock(const PyxString& path) { unlockName(*console, path); }

// --- Object attributes -----------------------------------------------------------------

void AtPathElement::subscribe(const PyxString& path, bool throttled, const PyxString&)
{
    PyxInterface& interface = getInterface();
    interface.getAttributeName(address, requester());
    CallbackMap& subscriptions = console->getSubscriptions();
    const LocalObjectAddress object = address.getObjectAddress();
    if (subscriptions.count(ConsoleCallbackAddress(object, 0, address.getAttributeId(), SvValueNone)) != 0)
        return;
    enter(subscriptions,
          std::make_unique<ConsoleCallback>(console, path, object, address.getAttributeId(), throttled, true, false),
          interface, requester());
}

void AtPathElement::unsubscribe(const PyxString&)
{
    unsubscribeKey(*console,
                   ConsoleCallbackAddress(address.getObjectAddress(), 0, address.getAttributeId(), SvValueNone));
}

// --- The console's side ----------------------------------------------------------------

void Console::listSubscriptions(PyxString& reply)
{
    for (const auto& entry : subscriptions) {
        if (!entry.second->isEnabled())
            continue;
        reply += lsLineStartString;
        reply += entry.second->isThrottled() ? subrString : subString;
        reply += spaceString;
        reply += entry.second->getName();
        reply += endlnString;
    }
    for (const auto& entry : asyncGets) {
        if (!entry.second->isEnabled())
            continue;
        reply += lsLineStartString;
        reply += asyncgetString;
        reply += spaceString;
        reply += entry.second->getName();
        reply += endlnString;
    }
    reply += endsubsString;
}

void Console::listLocks(PyxString& reply)
{
    for (const ConsoleLock* lock : locks) {
        reply += lsLineStartString;
        reply += lock->getName();
        reply += endlnString;
    }
    reply += endlocksString;
}

bool Console::hasLock(const PyxString& name) const
{
    for (const ConsoleLock* lock : locks) {
        if (lock->getName() == name)
            return true;
    }
    return false;
}

void Console::deleteCallbacks()
{
    for (auto& entry : subscriptions)
        delete entry.second;
    subscriptions.clear();
    for (auto& entry : asyncGets)
        delete entry.second;
    asyncGets.clear();
    for (ConsoleLock* lock : locks)
        delete lock;
    locks.clear();
}

void Console::destroyCallback(ObjectCallback* callback)
{
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it) {
        if (it->second != callback)
            continue;
        PyxString line = unsubString;
        line += spaceString;
        line += quoteString;
        line += it->second->getName();
        line += quoteString;
        line += endlnString;
        delete it->second;
        subscriptions.erase(it);
        this->callback(line);
        return;
    }
    for (auto it = asyncGets.begin(); it != asyncGets.end(); ++it) {
        if (it->second == callback) {
            delete it->second;
            asyncGets.erase(it);
            return;
        }
    }
    for (auto it = locks.begin(); it != locks.end(); ++it) {
        if (*it == callback) {
            delete *it;
            locks.erase(it);
            return;
        }
    }
}

} // namespace OV2
