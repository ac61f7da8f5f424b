#include "parsers/CAttributeParser.h"

#include <memory>

#include "objects/PyxObjectSettings.h"
#include "parsers/CAttributeContainer.h"
#include "parsers/ParsedDefinitions.h"
#include "parsers/ParserSupport.h"
#include "structure/AttributeDefinition.h"
#include "structure/StructureMember.h"
#include "values/PyxBlock.h"
#include "values/PyxValue.h"

namespace OV2 {

void CAttributeParser::vParseAttributes(const ticpp::Element& element, StructureMember& member)
{
    vParseAttributeSection<int8_t>(element, "ByteAttribute", member);
    vParseAttributeSection<uint8_t>(element, "UByteAttribute", member);
    vParseAttributeSection<int16_t>(element, "WordAttribute", member);
    vParseAttributeSection<uint16_t>(element, "UWordAttribute", member);
    vParseAttributeSection<int32_t>(element, "LongAttribute", member);
    vParseAttributeSection<uint32_t>(element, "ULongAttribute", member);
    vParseAttributeSection<int64_t>(element, "Long64Attribute", member);
    vParseAttributeSection<uint64_t>(element, "ULong64Attribute", member);
    vParseAttributeSection<float>(element, "Float32Attribute", member);
    vParseAttributeSection<double>(element, "Float64Attribute", member);
    vParseAttributeSection<PyxString>(element, "StringAttribute", member);
    vParseAttributeSection<PyxBlock>(element, "BlockAttribute", member);
}

template <class T>
void CAttributeParser::vParseAttributeSection(const ticpp::Element& element, const std::string& word,
                                              StructureMember& member)
{
    for (const ticpp::Element* child = element.FirstChildElement(word, false); child != nullptr;
         child = child->NextSiblingElement(word, false))
        vParseAttribute<T>(*child, member);
}

template <class T> void CAttributeParser::vParseAttribute(const ticpp::Element& element, StructureMember& member)
{
    CAttributeContainer<T> container;
    parsing::readAt(element, [&] {
        element.GetAttribute("ID", &container.id);
        container.elementName = element.Value();
        element.GetAttribute("Name", &container.name);
        element.GetAttribute("Min", &container.min);
        element.GetAttribute("Max", &container.max);
        element.GetAttribute("Default", &container.defaultValue);
        container.vVerify();
        PyxString condition;
        element.GetAttribute("Condition", &condition, false);

        auto definition = std::make_unique<AttributeDefinition<T>>(container.id, container.name, container.min,
                                                                   container.max, container.defaultValue);
        vParsePropertyInstances(element, *definition);
        definition->setCondition(condition);
        definition->setDebugInfo(parsing::positionOf(element));
        for (const ticpp::Element* entry = element.FirstChildElement("Enum", false); entry != nullptr;
             entry = entry->NextSiblingElement("Enum", false))
            parsing::appendEnum(*entry, *definition);
        member.addMember(definition.release());
    });
}

void CAttributeParser::vParseAttributeValues(const ticpp::Element& element, PyxObjectSettings& settings)
{
    vParseAttributeValueSection<int8_t>(element, "ByteAttributeValue", settings);
    vParseAttributeValueSection<uint8_t>(element, "UByteAttributeValue", settings);
    vParseAttributeValueSection<int16_t>(element, "WordAttributeValue", settings);
    vParseAttributeValueSection<uint16_t>(element, "UWordAttributeValue", settings);
    vParseAttributeValueSection<int32_t>(element, "LongAttributeValue", settings);
    vParseAttributeValueSection<uint32_t>(element, "ULongAttributeValue", settings);
    vParseAttributeValueSection<int64_t>(element, "Long64AttributeValue", settings);
    vParseAttributeValueSection<uint64_t>(element, "ULong64AttributeValue", settings);
    vParseAttributeValueSection<float>(element, "Float32AttributeValue", settings);
    vParseAttributeValueSection<double>(element, "Float64AttributeValue", settings);
    vParseAttributeValueSection<PyxString>(element, "StringAttributeValue", settings);
    vParseAttributeValueSection<PyxBlock>(element, "BlockAttributeValue", settings);
    // Untyped values: the text as it is, read last.
    vParseAttributeValueSection<PyxString>(element, "AttributeValue", settings);
}

template <class T>
void CAttributeParser::vParseAttributeValueSection(const ticpp::Element& element, const std::string& word,
                                                   PyxObjectSettings& settings)
{
    for (const ticpp::Element* child = element.FirstChildElement(word, false); child != nullptr;
         child = child->NextSiblingElement(word, false))
        vParseAttributeValue<T>(*child, settings);
}

template <class T>
void CAttributeParser::vParseAttributeValue(const ticpp::Element& element, PyxObjectSettings& settings)
{
    parsing::readValueElement<T>(element, settings, parsing::ValueTarget::Attribute);
}

} // namespace OV2
