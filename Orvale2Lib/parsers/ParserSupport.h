#ifndef OV2_PARSERSUPPORT_H
#define OV2_PARSERSUPPORT_H

#include <cstdint>
#include <exception>
#include <ostream>
#include <type_traits>

#include <memory>

#include "exceptions/OV2Exception.h"
#include "laws/ControlLawFactory.h"
#include "objects/PyxObjectSettings.h"
#include "parsers/CParser.h"
#include "parsers/ParsedDefinitions.h"
#include "structure/StructureMember.h"
#include "text/PyxString.h"
#include "values/PyxValue.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace parsing {

// The element's place, "@ LINE : n".
inline PyxString positionOf(const ticpp::Element& element)
{
    PyxString text;
    createDebugInfo(element, text);
    return text;
}

// Runs one element's reading; whatever fails in it leaves as a plain
// OV2Exception with the failure's text and the element's place added.
template <class Read> void readAt(const ticpp::Element& element, Read read)
{
    try {
        read();
    } catch (const std::exception& e) {
        OV2Exception error(e.what());
        error.addInfo(positionOf(element));
        throw error;
    }
}

// Value elements name their target by "ID" when present, else by "Name"
// (then required). True when the id was read.
inline bool readIdOrName(const ticpp::Element& element, uint16_t& id, PyxString& name)
{
    if (element.HasAttribute("ID")) {
        element.GetAttribute("ID", &id);
        return true;
    }
    element.GetAttribute("Name", &name);
    return false;
}

// "ClassID" when present, else the id the registry's look-up gives
// "ClassName" (then required).
template <class LookUp> uint16_t readClassId(const ticpp::Element& element, LookUp lookUp)
{
    if (element.HasAttribute("ClassID")) {
        uint16_t classId = 0;
        element.GetAttribute("ClassID", &classId);
        return classId;
    }
    PyxString className;
    element.GetAttribute("ClassName", &className);
    return lookUp(className);
}

// An SV element's control law.
inline uint16_t readClassId(const ticpp::Element& element)
{
    return readClassId(element, [](const PyxString& name) { return ControlLawFactory::getSVClassID(name); });
}

// Which map of the settings a value element fills.
enum class ValueTarget { StateVariable, Attribute };

// Gives the value the element's place and stores it by the element's id or
// name.
inline void storeValue(const ticpp::Element& element, PyxObjectSettings& settings, PyxValue& value, ValueTarget target)
{
    value.setDebugInfo(positionOf(element));
    uint16_t id = 0;
    PyxString name;
    const bool byId = readIdOrName(element, id, name);
    if (target == ValueTarget::StateVariable)
        byId ? settings.addSVValue(id, value) : settings.addSVValue(name, value);
    else
        byId ? settings.addAttributeValue(id, value) : settings.addAttributeValue(name, value);
}

// One typed value element: its text read as T.
template <class T> void readValueElement(const ticpp::Element& element, PyxObjectSettings& settings, ValueTarget target)
{
    readAt(element, [&] {
        T read{};
        element.GetText(&read);
        PyxValue value(read);
        storeValue(element, settings, value, target);
    });
}

// An "Enum" element: one literal enumeration entry of the definition, with
// the entry's own place.
inline void appendEnum(const ticpp::Element& entry, StructureMember& definition)
{
    std::unique_ptr<StructureMember> enumeration(createEnumDefinition(entry.GetText(), false));
    enumeration->setDebugInfo(positionOf(entry));
    definition.addMember(enumeration.release());
}

// Values in messages: 8-bit integers as numbers, never as characters.
template <class T> void putValue(std::ostream& out, const T& value)
{
    if constexpr (std::is_same_v<T, int8_t>)
        out << static_cast<int>(value);
    else if constexpr (std::is_same_v<T, uint8_t>)
        out << static_cast<unsigned int>(value);
    else
        out << value;
}

} // namespace parsing
} // namespace OV2

#endif
