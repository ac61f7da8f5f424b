#include "console/ConsoleCallback.h"

#include <exception>
#include <string>

#include "attributes/AttributeBase.h"
#include "console/Console.h"
#include "console/ConsoleFormats.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObject.h"
#include "statevars/SVBase.h"
#include "values/ValueHelpers.h"

namespace OV2 {

namespace {

void appendQuoted(PyxString& out, const PyxString& text)
{
    out += Console::quoteString;
    out += text;
    out += Console::quoteString;
}

// A change line that cannot be built is the subscriber's problem: it must
// never fail the write that raised it.
void reportFailure(const PyxString& name, const char* what)
{
    ObjectOutput::handleText(ObjectOutputType::App, 0,
                             std::string("Console callback ") + name.c_str() + " failed: " + what);
}

// The start of a change line: the word, a blank, the opening quote, the root
// and the object path of the changed object.
void startLine(PyxString& out, const PyxString& word, PyxObject& origin)
{
    out = word;
    out += Console::spaceString;
    out += Console::quoteString;
    out += Console::RootString;
    ConsoleCallback::getObjectPath(origin, out);
}

// The end of a change line: the closing quote, a blank, the quoted value and
// the line feed.
void endLine(PyxString& out, const PyxString& value)
{
    out += Console::quoteString;
    out += Console::spaceString;
    appendQuoted(out, value);
    out += Console::endlnString;
}

} // namespace

ControlLawStringFormat ConsoleCallback::defaultFormat()
{
    return ControlLawStringFormat(6, StringFormat::FLAG_STRIP_ZEROS | ControlLawStringFormat::FLAG_SHOW_UNITS,
                                  UnitsFormatter::Auto);
}

ConsoleCallback::ConsoleCallback(Console* owner_, const PyxString& name_, const LocalObjectAddress& object,
                                 uint16_t attributeId, bool throttled_, bool useSetWord_, bool oneShot_)
    : format(defaultFormat()), owner(owner_), name(name_), address(object, 0, attributeId, SvValueNone), isSv(false),
      throttled(throttled_), useSetWord(useSetWord_), oneShot(oneShot_), changesOnly(false)
{
}

ConsoleCallback::ConsoleCallback(Console* owner_, const PyxString& name_, const LocalObjectAddress& object,
                                 uint16_t svId, SvValueType valueType, bool throttled_, bool useSetWord_, bool oneShot_,
                                 bool changesOnly_)
    : format(defaultFormat()), owner(owner_), name(name_), address(object, svId, 0, valueType), isSv(true),
      throttled(throttled_), useSetWord(useSetWord_), oneShot(oneShot_), changesOnly(changesOnly_)
{
}

ObjectCallbackOwner* ConsoleCallback::getOwner() { return owner; }

PyxString ConsoleCallback::toString() { return PyxString("Console callback ") + name; }

int ConsoleCallback::getType() const { return isSv && address.valueType <= SvValueDataType ? 1 : 0; }

bool ConsoleCallback::ownsSv(PyxObject& origin, SVBase& sv) const
{
    return sv.getId() == address.svId && origin.getLocalAddress() == address.object;
}

void ConsoleCallback::getObjectPath(PyxObject& object, PyxString& out)
{
    if (object.getObjectId() != 0) {
        if (PyxObject* parent = object.getParentObject())
            getObjectPath(*parent, out);
    }
    out += object.getName();
    out += Console::separatorString;
}

void ConsoleCallback::appendValue(SVBase& sv, SvValueType view, PyxString& out) const
{
    const GlobalAddress& reader = owner->getAddress();
    if (view >= AllSvsNone)
        view = static_cast<SvValueType>(view - AllSvsNone);
    switch (view) {
    case SvValueNone:
    case SvValueString: appendQuoted(out, sv.getValueAsString(reader, format, true)); break;
    case SvValueFloat: appendQuoted(out, ConsoleFormats::plainNumber(sv.getValueAsUnits(reader, true))); break;
    case SvValuePercent:
        appendQuoted(out, ConsoleFormats::plainNumber(sv.getValueAsNormalized(reader, true) * 100.0) + "%");
        break;
    case SvValueReal: appendQuoted(out, sv.getValueAsPyxValue(reader, true).toString()); break;
    case SvValueAll:
        appendValue(sv, SvValueString, out);
        out += Console::spaceString;
        appendValue(sv, SvValueFloat, out);
        out += Console::spaceString;
        appendValue(sv, SvValuePercent, out);
        out += Console::spaceString;
        appendValue(sv, SvValueReal, out);
        break;
    // The attribute views report what a "get" of the view reads.
    case SvValueMin:
    case SvValueMax: {
        const PyxValue limit = sv.getAttributeAsPyxValue(PyxString(view == SvValueMin ? "Min" : "Max"));
        appendQuoted(out, sv.getStringFromPyxValue(limit, ConsoleFormats::listingFormat()));
        break;
    }
    case SvValueEnabled: appendQuoted(out, sv.isEnabled() ? Console::trueString : Console::falseString); break;
    case SvValueStep: appendQuoted(out, Console::emptyString); break;
    case SvValueDataType:
        appendQuoted(out, PyxString(getDataTypeName(sv.getValueAsPyxValue(reader, true).getPyxDataType())));
        break;
    default: break;
    }
}

void ConsoleCallback::onSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress&)
{
    if (!isSv)
        return;
    if (!changed && changesOnly && !sv.isEvent())
        return;
    const bool allSvs = address.valueType >= AllSvsNone;
    if (!allSvs && !ownsSv(origin, sv))
        return;
    // A value the subscriber may not read (a write-only SV's among them) is
    // left out quietly.
    if (!origin.canReadSVValue(owner->getAddress(), sv.getId()))
        return;
    try {
        lineBuffer = useSetWord ? Console::setString : Console::getString;
        lineBuffer += Console::spaceString;
        lineBuffer += Console::quoteString;
        if (allSvs) {
            lineBuffer += Console::RootString;
            getObjectPath(origin, lineBuffer);
            lineBuffer += Console::SVString;
            lineBuffer += Console::separatorString;
            lineBuffer += sv.getName();
            if (address.valueType != AllSvsNone) {
                lineBuffer += Console::separatorString;
                lineBuffer += SvValuePathElement::wordOf(static_cast<SvValueType>(address.valueType));
            }
        } else {
            lineBuffer += name;
        }
        lineBuffer += Console::quoteString;
        lineBuffer += Console::spaceString;
        appendValue(sv, address.valueType, lineBuffer);
        lineBuffer += Console::endlnString;
    } catch (const std::exception& e) {
        lineBuffer.clear();
        reportFailure(name, e.what());
        return;
    }
    deliver();
}

void ConsoleCallback::onSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId, const GlobalAddress&)
{
    if (!isSv || attributeId != SVBase::ATTRIBUTE_ID_INSTANCE_FLAGS)
        return;
    // All-SV callbacks report the enabled state of every SV they cover.
    if (address.valueType < AllSvsNone && !ownsSv(origin, sv))
        return;
    if (!origin.checkSVPermissions(owner->getAddress(), sv.getId(), RIGHT_READ_SV))
        return;
    PyxString line;
    startLine(line, Console::setString, origin);
    line += Console::SVString;
    line += Console::separatorString;
    line += sv.getName();
    line += Console::separatorString;
    line += Console::enabledString;
    endLine(line, sv.isEnabled() ? Console::trueString : Console::falseString);
    owner->callback(line);
}

void ConsoleCallback::onAttributeChange(PyxObject& origin, AttributeBase& attribute, const GlobalAddress&)
{
    if (isSv || attribute.getId() != address.attributeId || !(origin.getLocalAddress() == address.object))
        return;
    if (!origin.checkPermissions(owner->getAddress(), RIGHT_SEE_OBJECT))
        return;
    try {
        startLine(lineBuffer, useSetWord ? Console::setString : Console::getString, origin);
        lineBuffer += Console::ATString;
        lineBuffer += Console::separatorString;
        lineBuffer += attribute.getName();
        endLine(lineBuffer, attribute.getValueAsString());
    } catch (const std::exception& e) {
        lineBuffer.clear();
        reportFailure(name, e.what());
        return;
    }
    deliver();
}

void ConsoleCallback::deliver()
{
    if (throttled && awaitingResponse) {
        heldLine = lineBuffer;
    } else {
        owner->callback(lineBuffer);
        awaitingResponse = true;
    }
    if (oneShot)
        setEnabled(false);
    lineBuffer.clear();
}

void ConsoleCallback::responseReceived()
{
    if (throttled && awaitingResponse && !heldLine.empty()) {
        owner->callback(heldLine);
        heldLine.clear();
    } else {
        awaitingResponse = false;
    }
}

} // namespace OV2
