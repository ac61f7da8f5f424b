#include <memory>

#include "objects/PyxObjectSettings.h"
#include "parsers/CPOParser.h"
#include "parsers/ParserSupport.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/IfDefinition.h"
#include "values/DAParameterIndex.h"
#include "values/PyxBlock.h"
#include "xml/ticpp.h"

namespace OV2 {

void CPOParser::vParseDeviceAbstraction(const ticpp::Element& element, StructureMember& parent) const
{
    parsing::readAt(element, [&] {
        PyxString name;
        uint32_t id = 0;
        element.GetAttribute("Name", &name);
        element.GetAttribute("ID", &id);
        uint32_t type = 0;
        PyxString typeName;
        if (element.HasAttribute("Type"))
            element.GetAttribute("Type", &type);
        else
            element.GetAttribute("TypeName", &typeName);
        PyxString daCondition;
        PyxString reference;
        PyxString referenceScript;
        element.GetAttribute("Condition", &daCondition, false);
        element.GetAttribute("Reference", &reference, false);
        element.GetAttribute("ReferenceScript", &referenceScript, false);

        // A type number of 0 means the type is named.
        std::unique_ptr<StructureMember> created;
        if (!reference.empty() || !referenceScript.empty()) {
            const bool isScript = reference.empty();
            const PyxString& target = isScript ? referenceScript : reference;
            if (type != 0)
                created = std::make_unique<DAReferenceDefinition>(id, type, name, target, isScript);
            else
                created = std::make_unique<DAReferenceDefinition>(id, typeName, name, target, isScript);
        } else if (type != 0) {
            created = std::make_unique<DeviceAbstractionDefinition>(id, type, name);
        } else {
            created = std::make_unique<DeviceAbstractionDefinition>(id, typeName, name);
        }
        vParsePropertyInstances(element, *created);
        created->setCondition(daCondition);
        created->setDebugInfo(parsing::positionOf(element));
        parent.addMember(created.release());
    });
}

template <class T> void CPOParser::vParseDAParameterValue(const ticpp::Element& element, StructureMember& parent)
{
    PyxString daName;
    PyxString parameter;
    uint32_t column = 0;
    uint32_t row = 0;
    PyxString valueCondition;
    element.GetAttribute("DeviceAbstraction", &daName);
    element.GetAttribute("Parameter", &parameter);
    element.GetAttribute("IndexX", &column, false);
    element.GetAttribute("IndexY", &row, false);
    element.GetAttribute("Condition", &valueCondition, false);
    const DAParameterIndex index(column, row);

    std::unique_ptr<StructureMember> created;
    if (element.HasAttribute("Script")) {
        PyxString script;
        element.GetAttribute("Script", &script);
        created = std::make_unique<DAParameterValueDefinition<T>>(daName, parameter, index,
                                                                  DAParameterValueDefinitionBase::FromScript(), script);
    } else {
        T value{};
        element.GetText(&value);
        created = std::make_unique<DAParameterValueDefinition<T>>(daName, parameter, index, value);
    }
    created->setCondition(valueCondition);
    parent.addMember(created.release());
}

template void CPOParser::vParseDAParameterValue<int8_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<uint8_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<int16_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<uint16_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<int32_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<uint32_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<int64_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<uint64_t>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<float>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<double>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<PyxString>(const ticpp::Element&, StructureMember&);
template void CPOParser::vParseDAParameterValue<PyxBlock>(const ticpp::Element&, StructureMember&);

void CPOParser::vParseDAProperties(const ticpp::Element& element, PyxObjectSettings& settings) const
{
    for (const ticpp::Element* child = element.FirstChildElement("DeviceAbstraction", false); child != nullptr;
         child = child->NextSiblingElement("DeviceAbstraction", false)) {
        PyxString name;
        uint32_t unused = 0;
        child->GetAttribute("Name", &name);
        child->GetAttribute("ID", &unused, false);
        child->GetAttribute("Type", &unused, false);
        // Scripted properties land in the scratch member and go with it:
        // only literal values are instance properties.
        IfDefinition scratch;
        vParsePropertyInstances(*child, scratch);
        StructureMember::PropertyMap properties;
        scratch.getProperties(properties);
        settings.addDAProperties(name, properties);
    }
    for (const ticpp::Element* child = element.FirstChildElement("Param", false); child != nullptr;
         child = child->NextSiblingElement("Param", false)) {
        PyxString name;
        PyxString path;
        child->GetAttribute("Name", &name);
        child->GetText(&path);
        settings.addDAProperties(name, {{PyxString("path"), PyxValue(path)}});
    }
}

} // namespace OV2
