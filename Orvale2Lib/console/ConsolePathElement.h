#ifndef OV2_CONSOLEPATHELEMENT_H
#define OV2_CONSOLEPATHELEMENT_H

#include <cstdint>
#include <vector>

#include "text/PyxString.h"

namespace OV2 {

class Console;
class ConsolePath;
class ConsoleString;
class GlobalAddress;
class LocalSVAddress;
class PyxInterface;

// One component of a console's position in the object tree. An element knows
// its name, lists and resolves its children and re-creates itself on another
// path; the kinds that hold a value read, write, bump, subscribe and lock it.
// Every object-model call goes to the interface of the element's device and
// carries the console's own address, so the console user's rights apply to
// look-ups, listings and reads as well as to changes.
class ConsolePathElement {
public:
    ConsolePathElement() = default;
    ConsolePathElement(const ConsolePathElement&) = delete;
    ConsolePathElement& operator=(const ConsolePathElement&) = delete;
    virtual ~ConsolePathElement() = default;

    virtual void init(ConsolePathElement* parent, Console* console, uint32_t deviceId);
    virtual void addToPath(ConsolePath& target) = 0;
    virtual const PyxString& getName() const { return name; }

    // Appends the value text to reply; async asks for it to be delivered
    // later as an asynchronous line of the console instead.
    virtual void getValue(const PyxString& path, bool async, PyxString& reply, const PyxString& format);
    // True when the command should echo the element's value.
    virtual bool setValue(const PyxString& value);
    // Acknowledges the line of a throttled subscription of this element.
    virtual void setr(const PyxString& path);
    virtual bool bumpValue(const PyxString& value);
    virtual void subscribe(const PyxString& path, bool throttled, const PyxString& format);
    virtual void unsubscribe(const PyxString& path);
    // True when the lock was granted.
    virtual bool lock(const PyxString& path);
    virtual void unlock(const PyxString& path);

    // Appends the child the part names to path, or throws ConsoleException
    // (or the object model's look-up failure).
    virtual void getChild(const ConsoleString& part, ConsolePath& path);
    virtual void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values);
    // Throws as resolving the element's name below its parent would fail
    // when that name no longer leads to the element's address, or leads
    // there to an object of another class: the tree was rebuilt since it was
    // resolved, its object is gone and another may hold its number or its
    // name. The other kinds pass.
    virtual void requireResolvable() const {}

    ConsolePathElement* getParent() const { return parent; }
    Console* getConsole() const { return console; }
    uint32_t getDeviceId() const { return deviceId; }

protected:
    // The interface of the element's device ("Device not found" when the
    // console no longer holds it) and the console's own requester address.
    PyxInterface& getInterface() const;
    const GlobalAddress& requester() const;
    bool namesByNumber() const;
    // Whether the console's user may read the SV's value (never so a
    // write-only SV's); the commands that would show it fail as for an SV
    // the user may not read.
    bool valueReadable(const LocalSVAddress& sv) const;
    void requireReadableValue(const LocalSVAddress& sv) const;

    ConsolePathElement* parent = nullptr;
    Console* console = nullptr;
    uint32_t deviceId = 0;
    PyxString name;
    PyxString childName;
};

} // namespace OV2

#endif
