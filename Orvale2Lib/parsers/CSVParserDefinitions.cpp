/*
 * Builds a typed state variable definition from one XML element and adds it to a structure member.
 * The limits and the default can each be written in several ways, with the control law converting
 * units and display text, and they are checked together in a CSVContainer before a definition is
 * made. Properties, condition and position are set while the definition is still held locally. An
 * error up to then leaves the member unchanged; one in the enumerations, bindings or attribute
 * values read afterwards leaves the definition already added.
 */
#include <memory>
#include <set>
#include <string>

#include "laws/ControlLaw.h"
#include "laws/ControlLawBase.h"
#include "laws/ControlLawFactory.h"
#include "parsers/CSVContainer.h"
#include "parsers/CSVParser.h"
#include "parsers/ParsedDefinitions.h"
#include "parsers/ParserSupport.h"
#include "statevars/SVDefinition.h"
#include "structure/StructureMember.h"
#include "values/PyxValue.h"

namespace OV2 {

namespace {

// The names of the element's attributes, to choose between the ways a limit
// can be written.
std::set<std::string> attributeNames(const ticpp::Element& element)
{
    std::set<std::string> names;
    ticpp::Iterator<ticpp::Attribute> attribute;
    for (attribute = attribute.begin(&element); attribute != attribute.end(); ++attribute)
        names.insert(attribute->Name());
    return names;
}

// A limit or default written as the law's display text. Text the law cannot
// read at all is refused: it would otherwise come out as the law's fallback
// value and silently set the SV's range or default.
template <class T>
T fromDisplayText(const ticpp::Element& element, const std::string& attribute, const ControlLawBase& law)
{
    PyxString text;
    element.GetAttribute(attribute, &text);
    // A law of another value type gives null and skips the text test, since readsText is asked of
    // a ControlLaw of T. The container's vVerify makes the same cast later and refuses such a law.
    const auto* typed = dynamic_cast<const ControlLaw<T>*>(&law);
    if (typed != nullptr && !typed->readsText(text))
        throw OV2Exception("Attribute " + attribute + ": the control law cannot read \"" + text + "\"");
    return law.getPyxValueFromString(text).get<T>();
}

template <class T> T fromUnits(const ticpp::Element& element, const std::string& attribute, const ControlLawBase& law)
{
    // Units are read as a double whatever T is, because the law does the conversion to the stored
    // value.
    double units = 0;
    element.GetAttribute(attribute, &units);
    return law.getPyxValueFromUnits(units).get<T>();
}

// A minimum or maximum: in units, as display text, as a plain value, or the law's own.
template <class T>
T readLimit(const ticpp::Element& element, const std::set<std::string>& present, const std::string& plain,
            const ControlLawBase& law, const PyxValue& lawLimit)
{
    // The first spelling found wins and the others are ignored without an error: with both
    // "MinUnits" and "Min" present, "Min" is not read. With none of the three, the law's own limit
    // applies, so leaving a limit out is legal.
    if (present.count(plain + "Units") != 0)
        return fromUnits<T>(element, plain + "Units", law);
    if (present.count(plain + "String") != 0)
        return fromDisplayText<T>(element, plain + "String", law);
    if (present.count(plain) != 0) {
        T value{};
        element.GetAttribute(plain, &value);
        return value;
    }
    return lawLimit.get<T>();
}

template <class T>
T readDefault(const ticpp::Element& element, const std::set<std::string>& present, const ControlLawBase& law)
{
    // The order of preference is the same as for limits, but there is no fallback to the law:
    // without the units and string forms, the plain "Default" attribute is required.
    if (present.count("DefaultUnits") != 0)
        return fromUnits<T>(element, "DefaultUnits", law);
    if (present.count("DefaultString") != 0)
        return fromDisplayText<T>(element, "DefaultString", law);
    T value{};
    element.GetAttribute("Default", &value);
    return value;
}

} // namespace

template <class T> void CSVParser::vParseStateVariable(const ticpp::Element& element, StructureMember& member)
{
    // The whole body, child elements included, runs inside readAt, so errors from enumerations,
    // bindings and attribute values pass through it as well.
    parsing::readAt(element, [&] {
        CSVContainer<T> container;
        element.GetAttribute("ID", &container.id);
        element.GetAttribute("Name", &container.name);
        element.GetAttribute("Alias", &container.alias, false);
        container.classID = parsing::readClassId(element);
        vParseSVFlags(element, container.flags);
        vParseSVInstanceFlags(element, container.instanceFlags);
        const std::set<std::string> present = attributeNames(element);

        // The law is found by the class ID read above and is needed by the three reads that
        // follow, both to convert text and to supply missing limits.
        const ControlLawBase& law = *ControlLawFactory::getControlLaw(container.classID);
        container.min = readLimit<T>(element, present, "Min", law, law.getMinAsPyxValue());
        container.max = readLimit<T>(element, present, "Max", law, law.getMaxAsPyxValue());
        container.defaultValue = readDefault<T>(element, present, law);
        // This check reads the name, class ID, instance flags, limits and default, so it has to
        // follow all of those reads. It comes before the definition so that refused values never
        // reach the member.
        container.vVerify();

        PyxString condition;
        element.GetAttribute("Condition", &condition, false);
        auto definition = std::make_unique<SVDefinition<T>>(container.id, container.classID, container.name,
                                                            container.alias, container.flags, container.instanceFlags,
                                                            container.min, container.max, container.defaultValue);
        // The properties are attached to the new definition, not to the member that encloses it.
        vParsePropertyInstances(element, *definition);
        definition->setCondition(condition);
        definition->setDebugInfo(parsing::positionOf(element));
        // After release() the unique_ptr is empty, so the children below reach the definition
        // through this reference. That relies on the member keeping the object alive.
        SVDefinition<T>& added = *definition;
        // Adding the definition before the children are read puts it ahead of its own bindings,
        // which go into the same member.
        member.addMember(definition.release());

        // This is a second pass over the same children: the property elements were handled above
        // and match no branch here, and unknown words are ignored too.
        for (const ticpp::Element* child = element.FirstChildElement(false); child != nullptr;
             child = child->NextSiblingElement(false)) {
            const std::string word = child->Value();
            if (word == "Enum") {
                parsing::appendEnum(*child, added);
            } else if (word == "Binding") {
                // A binding goes to the enclosing member and gets the variable's name from the
                // container, while enumerations and attribute values go into the definition
                // itself.
                vParseSVBinding(*child, member, container.name);
            } else if (word == "AttributeValue") {
                vParseSVAttributeValue(*child, added);
            }
        }
    });
}

// The reader table in the other source file takes the addresses of these instantiations, and the
// body is defined only here. A table row for a type without a line here would fail to link.
template void CSVParser::vParseStateVariable<int8_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<uint8_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<int16_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<uint16_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<int32_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<uint32_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<int64_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<uint64_t>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<float>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<double>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<PyxString>(const ticpp::Element&, StructureMember&);
template void CSVParser::vParseStateVariable<PyxBlock>(const ticpp::Element&, StructureMember&);

} // namespace OV2
