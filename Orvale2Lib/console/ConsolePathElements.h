#ifndef OV2_CONSOLEPATHELEMENTS_H
#define OV2_CONSOLEPATHELEMENTS_H

#include <cstdint>
#include <vector>

#include "addresses/LocalAttributeAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "addresses/LocalSVAddress.h"
#include "console/ConsolePathElement.h"
#include "console/SvValueType.h"

namespace OV2 {

class ControlLawStringFormat;

// The kinds of console path element. The value operations of the SV,
// SV-value, SV-attribute-value and attribute kinds live in
// ConsoleValueAccess.cpp; their subscriptions, asynchronous reads,
// acknowledgements and locks in the console's callback sources.

// Root of a multi-device console: "this" and the devices it holds.
class DevicesPathElement : public ConsolePathElement {
public:
    void init(ConsolePathElement* parent, Console* console, uint32_t deviceId) override;
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;
};

// The virtual devices of one device: the root of a single-device console
// (named "OB", never shown) or a device below the devices root.
class VdsPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(ConsolePathElement* parent, Console* console, uint32_t deviceId) override;
    void init(const PyxString& deviceName, ConsolePathElement* parent, Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;

private:
    bool named = false;
};

// A processing object: its child objects, "SV" and "AT".
class ObjectPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalObjectAddress& objectAddress, const PyxString& objectName, uint16_t objectClassId,
              ConsolePathElement* parent, Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;
    void requireResolvable() const override;
    const LocalObjectAddress& getAddress() const { return address; }

protected:
    LocalObjectAddress address;
    // The object's class when its name was resolved.
    uint16_t classId = 0;
};

// A virtual device: the object number 0 of its VD, listed like an object.
class VDPathElement : public ObjectPathElement {
public:
    void addToPath(ConsolePath& target) override;
};

// "SV": the state variables of an object, and "*" for all of them.
class SvsPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalObjectAddress& objectAddress, ConsolePathElement* parent, Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;

private:
    LocalObjectAddress address;
};

// "*" below "SV": every SV of the object and of the objects below it.
class AllSvsPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalObjectAddress& objectAddress, ConsolePathElement* parent, Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;
    void subscribe(const PyxString& path, bool throttled, const PyxString& format) override;
    void unsubscribe(const PyxString& path) override;
    bool lock(const PyxString& path) override;
    void unlock(const PyxString& path) override;
    const LocalObjectAddress& getAddress() const { return address; }

private:
    LocalObjectAddress address;
};

// "AT" below an object: its attributes.
class AtsPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalObjectAddress& objectAddress, ConsolePathElement* parent, Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;

private:
    LocalObjectAddress address;
};

// One attribute of an object.
class AtPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    // Reads the attribute's name.
    void init(const LocalAttributeAddress& attributeAddress, ConsolePathElement* parent, Console* console,
              uint32_t deviceId);
    // With the name already known (a copy of another path's element).
    void init(const LocalAttributeAddress& attributeAddress, const PyxString& attributeName, ConsolePathElement* parent,
              Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getValue(const PyxString& path, bool async, PyxString& reply, const PyxString& format) override;
    bool setValue(const PyxString& value) override;
    void subscribe(const PyxString& path, bool throttled, const PyxString& format) override;
    void unsubscribe(const PyxString& path) override;
    const LocalAttributeAddress& getAddress() const { return address; }

private:
    LocalAttributeAddress address;
};

// One state variable: its aspects, "AT" and "EN".
class SvPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalSVAddress& svAddress, const PyxString& svName, ConsolePathElement* parent, Console* console,
              uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;
    void getValue(const PyxString& path, bool async, PyxString& reply, const PyxString& format) override;
    bool setValue(const PyxString& value) override;
    void setr(const PyxString& path) override;
    bool bumpValue(const PyxString& value) override;
    void subscribe(const PyxString& path, bool throttled, const PyxString& format) override;
    void unsubscribe(const PyxString& path) override;
    bool lock(const PyxString& path) override;
    void unlock(const PyxString& path) override;
    const LocalSVAddress& getAddress() const { return address; }

private:
    // The asynchronous read of getValue: delivered later as a "get" line.
    void startAsyncGet(const PyxString& path, const ControlLawStringFormat& format);

    LocalSVAddress address;
};

// One aspect of an SV's value ("$", "f", "%", "r", "*", "Min", "Max",
// "Enabled", "step", "Type"), or of all SVs of an object (11 to 16, SV id 0).
class SvValuePathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    // A value type above 16 leaves the name unchanged.
    void init(const LocalSVAddress& svAddress, SvValueType type, ConsolePathElement* parent, Console* console,
              uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getValue(const PyxString& path, bool async, PyxString& reply, const PyxString& format) override;
    bool setValue(const PyxString& value) override;
    void setr(const PyxString& path) override;
    bool bumpValue(const PyxString& value) override;
    void subscribe(const PyxString& path, bool throttled, const PyxString& format) override;
    void unsubscribe(const PyxString& path) override;
    const LocalSVAddress& getAddress() const { return address; }
    SvValueType getValueType() const { return valueType; }

    // The path word of an aspect; empty for 0, 11 and values above 16.
    static PyxString wordOf(SvValueType type);

private:
    void startAsyncGet(const PyxString& path, const ControlLawStringFormat& format);
    bool isAllSvs() const { return valueType >= AllSvsNone; }
    // The change of one SV's aspect; true when it has a value to echo.
    bool applySet(const PyxString& value);
    bool applyBump(const PyxString& value);

    LocalSVAddress address;
    SvValueType valueType = SvValueNone;
};

// "AT" below an SV: the SV's own attributes.
class SvAttribsPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalSVAddress& svAddress, ConsolePathElement* parent, Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;

private:
    LocalSVAddress address;
};

// One attribute of an SV ("Min", "Max", "Instance_Name", "Flags", "Default",
// "Instance_Flags").
class SvAttribValuePathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalSVAddress& svAddress, const PyxString& attribute, ConsolePathElement* parent, Console* console,
              uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getValue(const PyxString& path, bool async, PyxString& reply, const PyxString& format) override;
    bool setValue(const PyxString& value) override;

private:
    LocalSVAddress address;
    PyxString attributeName;
};

// "EN" below an SV: its enumeration texts.
class SvEnumsPathElement : public ConsolePathElement {
public:
    using ConsolePathElement::init;
    void init(const LocalSVAddress& svAddress, ConsolePathElement* parent, Console* console, uint32_t deviceId);
    void addToPath(ConsolePath& target) override;
    void getChild(const ConsoleString& part, ConsolePath& path) override;
    void listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values) override;

private:
    LocalSVAddress address;
};

} // namespace OV2

#endif
