#ifndef OV2_CONSOLECALLBACK_H
#define OV2_CONSOLECALLBACK_H

#include <cstdint>

#include "console/ConsoleCallbackAddress.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/ObjectCallback.h"
#include "text/PyxString.h"

namespace OV2 {

class Console;

// A console's subscription or asynchronous read on one processing object:
// turns the object's change events into asynchronous console lines ("set" or
// "get", the quoted target and the quoted value) and hands them to its
// console. Every line is read under the console's own rights: a change the
// console's user may not read is not reported. The console owns it; the
// object only refers to it.
class ConsoleCallback : public ObjectCallback {
public:
    // Precision 6, trailing zeros stripped, units appended, automatic scale.
    static ControlLawStringFormat defaultFormat();

    // An object attribute's callback.
    ConsoleCallback(Console* owner, const PyxString& name, const LocalObjectAddress& object, uint16_t attributeId,
                    bool throttled, bool useSetWord, bool oneShot);
    // An SV's callback: one SV and view, or (SV id 0, views 11 to 16) every
    // SV of the object and of the objects below it.
    ConsoleCallback(Console* owner, const PyxString& name, const LocalObjectAddress& object, uint16_t svId,
                    SvValueType valueType, bool throttled, bool useSetWord, bool oneShot, bool changesOnly);

    void onSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester) override;
    void onSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId,
                             const GlobalAddress& requester) override;
    void onAttributeChange(PyxObject& origin, AttributeBase& attribute, const GlobalAddress& requester) override;
    ObjectCallbackOwner* getOwner() override;
    PyxString toString() override;
    // 1 (this SV only) for the views of one SV, 0 (every event of the object
    // and of its descendants) for all-SV and attribute callbacks.
    int getType() const override;
    uint16_t getSVId() const override { return address.svId; }

    // The client acknowledged the last line of a throttled subscription: the
    // newest held line goes out, or the next change is written at once.
    void responseReceived();

    // Appends the names of the object's chain from its VD down, each followed
    // by a backslash.
    static void getObjectPath(PyxObject& object, PyxString& out);

    const ConsoleCallbackAddress& getAddress() const { return address; }
    const PyxString& getName() const { return name; }
    bool isThrottled() const { return throttled; }
    bool isAwaitingResponse() const { return awaitingResponse; }
    const PyxString& getHeldLine() const { return heldLine; }
    void setFormat(const ControlLawStringFormat& newFormat) { format = newFormat; }
    const ControlLawStringFormat& getFormat() const { return format; }

private:
    bool ownsSv(PyxObject& origin, SVBase& sv) const;
    // Appends the quoted value part of a change line for the view.
    void appendValue(SVBase& sv, SvValueType view, PyxString& out) const;
    // Writes the line now or holds it (throttling); applies the one-shot rule.
    void deliver();

    ControlLawStringFormat format;
    Console* owner;
    PyxString name;
    ConsoleCallbackAddress address;
    bool isSv;
    PyxString heldLine;
    PyxString lineBuffer;
    bool awaitingResponse = false;
    bool throttled;
    bool useSetWord;
    bool oneShot;
    bool changesOnly;
};

} // namespace OV2

#endif
