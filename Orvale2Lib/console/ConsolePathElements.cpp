/*
 * Resolves the parts of a console path one at a time and lists what lies below a position. Each
 * getChild matches a fixed word or asks the device's interface for a name, then appends the next
 * element to the ConsolePath, so addresses narrow on the way down: device id, object address, SV
 * or attribute address, value aspect. init stores what that look-up found, and addToPath hands the
 * stored state to another path, which gets an equal element of the same kind. listChildren fills
 * two parallel vectors of names and values. init has to come before the other methods, as they
 * work on the console, device id and address it sets.
 */
#include "console/ConsolePathElements.h"

#include <string>

#include "console/Console.h"
#include "console/ConsoleFormats.h"
#include "console/ConsolePath.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/PyxInterface.h"
#include "statevars/SVBase.h"
#include "values/ValueHelpers.h"

// Naming, resolving and listing of the console's path tree. Every look-up and
// listing runs as the console's own address, so a user sees and reaches only
// what the object model lets that user see; names are matched without regard
// to case below the VD list (device names and the console's words exactly).

namespace OV2 {

namespace {

const PyxString kSensor("Sensor");
// kMin and kMax do double duty: they are path words of an SV and also the attribute names under
// which the limits are read in the SV listing.
const PyxString kMin("Min");
const PyxString kMax("Max");

// An SV attribute name of the console and its id, in listing order.
struct SvAttributeName {
    // A pointer, as the texts are static objects defined elsewhere: taking an address does not
    // depend on whether that object is constructed yet, whereas copying its text during static
    // initialisation would.
    const PyxString* name;
    uint16_t id;
};

// Serves both the look-up by name and the listing, so an entry added here becomes reachable and
// listed at once.
const SvAttributeName kSvAttributes[] = {
    {&SVBase::ATTRIBUTE_NAME_MIN, SVBase::ATTRIBUTE_ID_MIN},
    {&SVBase::ATTRIBUTE_NAME_MAX, SVBase::ATTRIBUTE_ID_MAX},
    {&SVBase::ATTRIBUTE_NAME_INSTANCE_NAME, SVBase::ATTRIBUTE_ID_INSTANCE_NAME},
    {&SVBase::ATTRIBUTE_NAME_FLAGS, SVBase::ATTRIBUTE_ID_FLAGS},
    {&SVBase::ATTRIBUTE_NAME_DEFAULT, SVBase::ATTRIBUTE_ID_DEFAULT},
    {&SVBase::ATTRIBUTE_NAME_INSTANCE_FLAGS, SVBase::ATTRIBUTE_ID_INSTANCE_FLAGS},
};

// The path words below an SV, in the order they are tried.
struct AspectWord {
    const PyxString* word;
    SvValueType type;
};

// Searched from the top by SvPathElement::getChild and, by type, by wordOf. A word added here
// resolves as a path at once, but the listing of an SV is written out by hand and has to be
// extended separately.
const AspectWord kSvAspects[] = {
    {&Console::svStringString, SvValueString},
    {&Console::svFloatString, SvValueFloat},
    {&Console::svPercentString, SvValuePercent},
    {&Console::svRealString, SvValueReal},
    {&Console::allString, SvValueAll},
    {&Console::enabledString, SvValueEnabled},
    {&Console::typeString, SvValueDataType},
    {&Console::stepString, SvValueStep},
    {&kMin, SvValueMin},
    {&kMax, SvValueMax},
};

// The same words as the first five SV aspects with other type values. The type alone tells the two
// uses apart later: "*" below one SV gives SvValueAll, "*" below all SVs gives AllSvsAll.
const AspectWord kAllSvsAspects[] = {
    {&Console::svStringString, AllSvsString},   {&Console::svFloatString, AllSvsFloat},
    {&Console::svPercentString, AllSvsPercent}, {&Console::svRealString, AllSvsReal},
    {&Console::allString, AllSvsAll},
};

// Appends to both vectors together, which keeps names[i] and values[i] belonging to one child. A
// child without a value to show gets an empty text rather than no entry, or the later values would
// shift against their names.
void add(std::vector<PyxString>& names, std::vector<PyxString>& values, const PyxString& name,
         const PyxString& value = PyxString())
{
    names.push_back(name);
    values.push_back(value);
}

// Returns a reference to one of two static strings, so the result may be kept without a copy.
const PyxString& boolText(bool value) { return value ? Console::trueString : Console::falseString; }

} // namespace

// --- Devices --------------------------------------------------------------------------

void DevicesPathElement::init(ConsolePathElement* parentElement, Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    name = Console::OBString;
}

void DevicesPathElement::addToPath(ConsolePath& target) { target.addDevices(); }

void DevicesPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    // Tested before the device names, so this word leads to the console's own device even when a
    // held device bears the same name.
    if (part == Console::ThisString) {
        // The word itself is passed as the element's name, so the position stays named as it was
        // typed and not by the device's real name.
        path.addVDs(console->getDeviceId(), Console::ThisString);
        return;
    }
    // The key of an entry is the device id and its value the interface. If two devices share a
    // name, the first in iteration order is taken and the other cannot be reached by name.
    for (const auto& entry : console->getInterfaces()) {
        const PyxString& deviceName = entry.second->getDevice()->getName();
        if (part == deviceName) {
            path.addVDs(entry.first, deviceName);
            return;
        }
    }
    throw ConsoleException("Device not found");
}

void DevicesPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    // Listed in addition to the real name: the console's own device appears a second time below if
    // it is among the held interfaces.
    add(names, values, Console::ThisString);
    for (const auto& entry : console->getInterfaces())
        add(names, values, entry.second->getDevice()->getName());
}

// --- Virtual devices ------------------------------------------------------------------------

void VdsPathElement::init(ConsolePathElement* parentElement, Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    name = Console::OBString;
    // Reset explicitly, so that an element initialised earlier with a device name does not keep
    // acting as a named one.
    named = false;
}

void VdsPathElement::init(const PyxString& deviceName, ConsolePathElement* parentElement, Console* owner,
                          uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    name = deviceName;
    // Remembers which init ran. The name alone could not tell, since a device might itself be
    // called like the root.
    named = true;
}

void VdsPathElement::addToPath(ConsolePath& target)
{
    // Keeps the two forms apart on the copy: a named element passes its name on, a root passes the
    // device id alone and gets the root name again from its own init.
    if (named)
        target.addVDs(deviceId, name);
    else
        target.addVDs(deviceId);
}

void VdsPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    // When names are given by number the listing shows ids, and a look-up by name ends here before
    // the device is asked.
    if (namesByNumber())
        throw ConsoleException("VD not found");
    // childName is a member used as a buffer: its text holds until the next getChild of this
    // element, so the appended element needs its own copy.
    part.getString(childName);
    const uint8_t vdId = getInterface().getVDId(childName, requester(), false);
    // A virtual device is addressed as object 0 of its VD: id 3 becomes the address (3, 0).
    path.addVD(deviceId, LocalObjectAddress(vdId, 0), childName);
}

void VdsPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    PyxInterface& facade = getInterface();
    std::vector<uint8_t> ids;
    facade.getVDIds(ids, requester());
    // The ids are uint8_t, and to_string widens them to int, so id 7 is listed as the digit 7 and
    // not as a character. The name of a VD is that of its object 0.
    for (uint8_t id : ids)
        add(names, values, namesByNumber() ? PyxString(std::to_string(id)) : facade.getPOName({id, 0}, requester()));
}

// --- Objects ----------------------------------------------------------------------------------

void ObjectPathElement::init(const LocalObjectAddress& objectAddress, const PyxString& objectName,
                             uint16_t objectClassId, ConsolePathElement* parentElement, Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = objectAddress;
    name = objectName;
    classId = objectClassId;
}

// Passes on the class id stored at resolution instead of reading it again. A fresh read would take
// over the class of whatever now holds the number, and requireResolvable on the copy could no
// longer notice the change.
void ObjectPathElement::addToPath(ConsolePath& target) { target.addObject(deviceId, address, name, classId); }

// Needed although the data is inherited: the base version would put the VD on the target as an
// ordinary object. No class id goes along, as requireResolvable compares it only for elements
// whose parent is an object.
void VDPathElement::addToPath(ConsolePath& target) { target.addVD(deviceId, address, name); }

void ObjectPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    // The two fixed words come before any name look-up. They therefore also work when names are
    // given by number, and a child object named like one of them is not reachable by that name.
    if (part == Console::SVString) {
        path.addSVs(deviceId, address);
        return;
    }
    if (part == Console::ATString) {
        path.addATs(deviceId, address);
        return;
    }
    if (namesByNumber())
        throw ConsoleException("Child object not found");
    part.getString(childName);
    const LocalObjectAddress child = getInterface().getPOChildObjectAddress(address, childName, requester(), false);
    // A VD's name table holds the VD itself (object 0), which is not its own
    // child: listings leave it out, so look-ups do too.
    if (child.getObjectNumber() == 0)
        throw ConsoleException("Child object not found");
    // The class id is read here, together with the address, to give requireResolvable its
    // reference. Arguments are evaluated before the call, so a failing read leaves the path as it
    // was.
    path.addObject(deviceId, child, childName, getInterface().getPOClassId(child, requester()));
}

void ObjectPathElement::requireResolvable() const
{
    // A chain rebuilt from another configuration numbers its objects anew:
    // the name must still lead to this number, and to an object of the same
    // class there (the same name may come back as another kind of block,
    // whose SVs are not this one's). What lies below the object (its SVs,
    // attributes, children) goes with it. A VD keeps its number for as long
    // as the design is loaded.
    const auto* owner = dynamic_cast<const ObjectPathElement*>(parent);
    // The parent is no object element, or there is none: this is a VD or the start of a path,
    // which passes without a check.
    if (owner == nullptr)
        return;
    // Example: a name was resolved to object 12 of class 5. If it now leads to object 14, the
    // address differs and the check throws; if it leads to 12 but the class there is 7, the second
    // test throws. The class is read only once the address matches, and a name that is gone fails
    // in the look-up itself.
    PyxInterface& facade = getInterface();
    if (!(facade.getPOChildObjectAddress(owner->address, name, requester(), false) == address) ||
        facade.getPOClassId(address, requester()) != classId)
        throw ConsoleException("Child object not found");
}

void ObjectPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    PyxInterface& facade = getInterface();
    std::vector<uint32_t> ids;
    facade.getPOObjectIds(address, ids, requester());
    for (uint32_t id : ids) {
        // For VD 3 with the ids 0, 4 and 9, the entries are 4 and 9, followed by the two fixed
        // words. Id 0 is the VD itself; listing it would offer a child that getChild refuses.
        if (id == 0)
            continue;
        // The ids carry no VD, and a child lives in the VD of its parent, so the full address is
        // put together from both.
        const LocalObjectAddress child(address.getVirtualDevice(), id);
        add(names, values, namesByNumber() ? PyxString(std::to_string(id)) : facade.getPOName(child, requester()));
    }
    add(names, values, Console::SVString);
    add(names, values, Console::ATString);
}

// --- The SV list ----------------------------------------------------------------------------

void SvsPathElement::init(const LocalObjectAddress& objectAddress, ConsolePathElement* parentElement, Console* owner,
                          uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = objectAddress;
    name = Console::SVString;
}

void SvsPathElement::addToPath(ConsolePath& target) { target.addSVs(deviceId, address); }

void SvsPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    // Comes before the test for numbers, so all SVs of the object stay reachable in that mode too.
    if (part == Console::allString) {
        path.addAllSVs(deviceId, address);
        return;
    }
    if (namesByNumber())
        throw ConsoleException("SV not found");
    part.getString(childName);
    // A failing look-up leaves by its own exception before anything is appended, so the path still
    // ends at this element.
    const LocalSVAddress sv = getInterface().getSVAddress(address, childName, requester(), false);
    path.addSV(deviceId, sv, childName);
}

void SvsPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    PyxInterface& facade = getInterface();
    // Fetched once for the whole listing, which gives the values of all rows the same format.
    const ControlLawStringFormat format = ConsoleFormats::listingFormat();
    std::vector<uint16_t> ids;
    facade.getPOSVIds(address, ids, requester());
    for (uint16_t id : ids) {
        const LocalSVAddress sv(address, id);
        // A write-only SV is listed without its value.
        add(names, values, namesByNumber() ? PyxString(std::to_string(id)) : facade.getSVName(sv, requester()),
            valueReadable(sv) ? facade.getSVValueAsString(sv, requester(), format) : PyxString());
    }
    add(names, values, Console::allString);
}

// --- All SVs ----------------------------------------------------------------------------------

void AllSvsPathElement::init(const LocalObjectAddress& objectAddress, ConsolePathElement* parentElement, Console* owner,
                             uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = objectAddress;
    name = Console::allString;
}

void AllSvsPathElement::addToPath(ConsolePath& target) { target.addAllSVs(deviceId, address); }

void AllSvsPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    for (const AspectWord& aspect : kAllSvsAspects) {
        if (part == *aspect.word) {
            // No single SV is meant, so the SV id is a placeholder 0 and the address serves to
            // carry the object. The element recognises this case by the value type, not by the 0.
            path.addSVValue(deviceId, LocalSVAddress(address, 0), aspect.type);
            return;
        }
    }
    throw ConsoleException("Child not found");
}

void AllSvsPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    for (const AspectWord& aspect : kAllSvsAspects)
        add(names, values, *aspect.word);
}

// --- Object attributes ------------------------------------------------------------------------

void AtsPathElement::init(const LocalObjectAddress& objectAddress, ConsolePathElement* parentElement, Console* owner,
                          uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = objectAddress;
    name = Console::ATString;
}

void AtsPathElement::addToPath(ConsolePath& target) { target.addATs(deviceId, address); }

void AtsPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    part.getString(childName);
    LocalAttributeAddress attribute;
    // Both calls are inside the try, so a failure while appending the attribute is reported in the
    // same words as an unknown name. Whatever the cause, the console user sees one message.
    try {
        attribute = getInterface().getAttributeAddress(address, childName, requester());
        path.addAttribute(deviceId, attribute);
    } catch (...) {
        throw ConsoleException("Attribute not found");
    }
}

void AtsPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    PyxInterface& facade = getInterface();
    std::vector<uint16_t> ids;
    facade.getPOAttributeIds(address, ids, requester());
    for (uint16_t id : ids) {
        const LocalAttributeAddress attribute(address, id);
        add(names, values, facade.getAttributeName(attribute, requester()),
            facade.getAttributeValueAsString(attribute, requester()));
    }
}

void AtPathElement::init(const LocalAttributeAddress& attributeAddress, ConsolePathElement* parentElement,
                         Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = attributeAddress;
    // Has to follow the base init: the interface and the requester address are found through the
    // console and device id given there. This is a call to the device and may throw, unlike the
    // overload that is handed the name.
    name = getInterface().getAttributeName(address, requester());
}

void AtPathElement::init(const LocalAttributeAddress& attributeAddress, const PyxString& attributeName,
                         ConsolePathElement* parentElement, Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = attributeAddress;
    name = attributeName;
}

// Includes the name already read, so the copy does not have to ask the device for it again.
void AtPathElement::addToPath(ConsolePath& target) { target.addAttribute(deviceId, address, name); }

// --- One SV -------------------------------------------------------------------------------------

void SvPathElement::init(const LocalSVAddress& svAddress, const PyxString& svName, ConsolePathElement* parentElement,
                         Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = svAddress;
    name = svName;
}

void SvPathElement::addToPath(ConsolePath& target) { target.addSV(deviceId, address, name); }

void SvPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    // The aspect words are tried first, then the two words that open a further level, and what is
    // left fails.
    for (const AspectWord& aspect : kSvAspects) {
        if (part == *aspect.word) {
            path.addSVValue(deviceId, address, aspect.type);
            return;
        }
    }
    if (part == Console::ATString) {
        path.addSVAttributes(deviceId, address);
        return;
    }
    if (part == Console::ENString) {
        path.addEnums(deviceId, address);
        return;
    }
    throw ConsoleException("Error");
}

void SvPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    PyxInterface& facade = getInterface();
    const GlobalAddress& r = requester();
    const ControlLawStringFormat format = ConsoleFormats::listingFormat();
    const PyxString text = facade.getSVValueAsString(address, r, format);
    const PyxString units = ConsoleFormats::generalNumber(facade.getSVValueAsUnits(address, r));
    // The normalized value is scaled for display: 0.25 becomes 25 and is shown with a percent
    // sign.
    const PyxString percent = ConsoleFormats::generalNumber(facade.getSVValueAsNormalized(address, r) * 100.0) + "%";
    // Kept as a value and not just as text, because the type row below is derived from it without
    // another read.
    const PyxValue raw = facade.getSVValueAsPyxValue(address, r);
    const PyxString rawText = raw.toString();
    add(names, values, Console::svStringString, text);
    add(names, values, Console::svFloatString, units);
    add(names, values, Console::svPercentString, percent);
    add(names, values, Console::svRealString, rawText);
    // Joined from the four texts read above, in the order of their rows, for example "Mid 5 50%
    // 5". Reading again could give a row that disagrees with the others when the SV changes
    // meanwhile.
    add(names, values, Console::allString, text + " " + units + " " + percent + " " + rawText);
    for (const PyxString* limit : {&kMin, &kMax}) {
        const PyxValue value = facade.getSVAttributeAsPyxValue(address, *limit, r);
        // The limit is turned into text by the SV itself in the listing format, so it reads like
        // the value in the first row and not like a raw number.
        add(names, values, *limit, facade.getSVStringFromPyxValue(address, value, r, format));
    }
    add(names, values, kSensor, boolText(facade.isSVSensor(address, r)));
    add(names, values, Console::enabledString, boolText(facade.isSVEnabled(address, r)));
    add(names, values, Console::typeString, getDataTypeName(raw.getPyxDataType()));
    add(names, values, Console::ATString);
    add(names, values, Console::ENString);
}

// --- SV aspects, attributes and enumerations ---------------------------------------------------

PyxString SvValuePathElement::wordOf(SvValueType type)
{
    // The two tables share words but not types, so at most one entry matches and the order of the
    // loops does not affect the result. AllSvsPercent, for instance, is passed over in the first
    // table and yields the percent word from the second.
    for (const AspectWord& aspect : kSvAspects) {
        if (aspect.type == type)
            return *aspect.word;
    }
    for (const AspectWord& aspect : kAllSvsAspects) {
        if (aspect.type == type)
            return *aspect.word;
    }
    return PyxString();
}

void SvValuePathElement::init(const LocalSVAddress& svAddress, SvValueType type, ConsolePathElement* parentElement,
                              Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = svAddress;
    valueType = type;
    // Without this condition a type beyond the last known one would replace the name with the
    // empty text wordOf returns for it.
    if (type <= AllSvsAll)
        name = wordOf(type);
}

// The word is not passed on: the new element derives it again from the type.
void SvValuePathElement::addToPath(ConsolePath& target) { target.addSVValue(deviceId, address, valueType); }

void SvAttribsPathElement::init(const LocalSVAddress& svAddress, ConsolePathElement* parentElement, Console* owner,
                                uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = svAddress;
    name = Console::ATString;
}

void SvAttribsPathElement::addToPath(ConsolePath& target) { target.addSVAttributes(deviceId, address); }

void SvAttribsPathElement::getChild(const ConsoleString& part, ConsolePath& path)
{
    for (const SvAttributeName& attribute : kSvAttributes) {
        if (part == *attribute.name) {
            // Hands on the string of the table, not the typed part, so the stored attribute name
            // has the exact spelling used to address the attribute.
            path.addSVAttribute(deviceId, address, *attribute.name);
            return;
        }
    }
    throw ConsoleException("Attribute not found");
}

void SvAttribsPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    PyxInterface& facade = getInterface();
    // Each value is read by id, one call per row. If one read throws, the listing ends there and
    // the rows added before it remain in the vectors.
    for (const SvAttributeName& attribute : kSvAttributes)
        add(names, values, *attribute.name,
            facade.getSVAttributeAsPyxValue(address, attribute.id, requester()).toString());
}

void SvAttribValuePathElement::init(const LocalSVAddress& svAddress, const PyxString& attribute,
                                    ConsolePathElement* parentElement, Console* owner, uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = svAddress;
    // The same text as name, held separately as the key of the attribute; addToPath passes this
    // one on.
    attributeName = attribute;
    name = attribute;
}

void SvAttribValuePathElement::addToPath(ConsolePath& target)
{
    target.addSVAttribute(deviceId, address, attributeName);
}

void SvEnumsPathElement::init(const LocalSVAddress& svAddress, ConsolePathElement* parentElement, Console* owner,
                              uint32_t device)
{
    ConsolePathElement::init(parentElement, owner, device);
    address = svAddress;
    name = Console::ENString;
}

void SvEnumsPathElement::addToPath(ConsolePath& target) { target.addEnums(deviceId, address); }

// The texts are shown in the listing but are not positions of their own, so each part fails here,
// including one that matches a listed text.
void SvEnumsPathElement::getChild(const ConsoleString&, ConsolePath&) { throw ConsoleException("Enum not found"); }

void SvEnumsPathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    ConsolePathElement::listChildren(names, values);
    const std::vector<PyxString>& texts = getInterface().getSVEnums(address, requester());
    // The value shown beside a text is its index, counted from 0: the texts "Off" and "On" are
    // listed with 0 and 1.
    for (size_t i = 0; i < texts.size(); ++i)
        add(names, values, texts[i], PyxString(std::to_string(i)));
}

} // namespace OV2
