#include "parsers/CPOParser.h"

#include <exception>
#include <memory>

#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectFactory.h"
#include "objects/ScriptedProcessingObjectFactory.h"
#include "objects/VDFactory.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/ParserSupport.h"
#include "structure/IfDefinition.h"
#include "structure/LayoutDefinition.h"
#include "structure/MemberGroup.h"
#include "structure/PortDefinition.h"
#include "structure/PyxObjectDefinition.h"
#include "structure/PyxObjectStructure.h"
#include "xml/ticpp.h"

namespace OV2 {

namespace {

using ContentReader = void (*)(const CPOParser&, const ticpp::Element&, StructureMember&);

template <void (CPOParser::*Read)(const ticpp::Element&, StructureMember&) const>
void member(const CPOParser& parser, const ticpp::Element& element, StructureMember& parent)
{
    (parser.*Read)(element, parent);
}

void input(const CPOParser& parser, const ticpp::Element& element, StructureMember& parent)
{
    parser.vParseIOPort(element, parent, true);
}

void output(const CPOParser& parser, const ticpp::Element& element, StructureMember& parent)
{
    parser.vParseIOPort(element, parent, false);
}

// Bindings in class content name their SV themselves.
void binding(const CPOParser&, const ticpp::Element& element, StructureMember& parent)
{
    CSVParser::vParseSVBinding(element, parent, PyxString());
}

void stateVariable(const CPOParser&, const ticpp::Element& element, StructureMember& parent)
{
    CSVParser::vParseStateVariableElement(element, parent);
}

void property(const CPOParser&, const ticpp::Element& element, StructureMember& parent)
{
    CSVParser::vParsePropertyInstanceElement(element, parent);
}

template <class T> void parameterValue(const CPOParser&, const ticpp::Element& element, StructureMember& parent)
{
    CPOParser::vParseDAParameterValue<T>(element, parent);
}

struct ContentWord {
    const char* word;
    ContentReader reader;
};

const ContentWord kContentWords[] = {
    {"Input", &input},
    {"Output", &output},
    {"PerChannel", &member<&CPOParser::vParseStructureMember>},
    {"PerBand", &member<&CPOParser::vParseStructureMember>},
    {"PerSlot", &member<&CPOParser::vParseStructureMember>},
    {"Loop", &member<&CPOParser::vParseStructureMember>},
    {"Layout", &member<&CPOParser::vParseStructureMember>},
    {"If", &member<&CPOParser::vParseStructureMember>},
    {"ProcessingObject", &member<&CPOParser::vParsePOInstance>},
    {"DeviceAbstraction", &member<&CPOParser::vParseDeviceAbstraction>},
    {"Binding", &binding},
    {"StateVariable", &stateVariable},
    {"ByteStateVariable", &stateVariable},
    {"UByteStateVariable", &stateVariable},
    {"WordStateVariable", &stateVariable},
    {"UWordStateVariable", &stateVariable},
    {"LongStateVariable", &stateVariable},
    {"ULongStateVariable", &stateVariable},
    {"Long64StateVariable", &stateVariable},
    {"ULong64StateVariable", &stateVariable},
    {"Float32StateVariable", &stateVariable},
    {"Float64StateVariable", &stateVariable},
    {"StringStateVariable", &stateVariable},
    {"BlockStateVariable", &stateVariable},
    {"Property", &property},
    {"ByteProperty", &property},
    {"UByteProperty", &property},
    {"WordProperty", &property},
    {"UWordProperty", &property},
    {"LongProperty", &property},
    {"ULongProperty", &property},
    {"Long64Property", &property},
    {"ULong64Property", &property},
    {"Float32Property", &property},
    {"Float64Property", &property},
    {"StringProperty", &property},
    {"BlockProperty", &property},
    {"FromInput", &member<&CPOParser::vParseLayoutElement>},
    {"ToOutput", &member<&CPOParser::vParseLayoutElement>},
    {"FromDA", &member<&CPOParser::vParseLayoutElement>},
    {"LayoutDA", &member<&CPOParser::vParseLayoutElement>},
    {"ToDA", &member<&CPOParser::vParseLayoutElement>},
    {"ParameterValue", &parameterValue<PyxString>},
    {"ByteParameterValue", &parameterValue<int8_t>},
    {"UByteParameterValue", &parameterValue<uint8_t>},
    {"WordParameterValue", &parameterValue<int16_t>},
    {"UWordParameterValue", &parameterValue<uint16_t>},
    {"LongParameterValue", &parameterValue<int32_t>},
    {"ULongParameterValue", &parameterValue<uint32_t>},
    {"Long64ParameterValue", &parameterValue<int64_t>},
    {"ULong64ParameterValue", &parameterValue<uint64_t>},
    {"Float32ParameterValue", &parameterValue<float>},
    {"Float64ParameterValue", &parameterValue<double>},
    {"StringParameterValue", &parameterValue<PyxString>},
    {"BlockParameterValue", &parameterValue<PyxBlock>},
};

struct PortWord {
    const char* word;
    uint32_t code;
};

const PortWord kPortWords[] = {
    {"", 0}, {"Audio", 1}, {"Logic", 2}, {"Signal Name", 4}, {"Response", 8}, {"Any", 0xFFFFFFFF},
};

// The defaults of the three per-kinds: group name and number script.
struct GroupWord {
    const char* word;
    GroupType type;
    const char* defaultName;
    const char* defaultNumberScript;
};

const GroupWord kGroupWords[] = {
    {"PerChannel", GroupChannel, "Channel", "NumChans"},
    {"PerBand", GroupBand, "Band", "NumBands"},
    {"PerSlot", GroupSlot, "Slot", "NumSlots"},
    {"Loop", GroupNumber, "Loop", ""},
};

// One numbered series of a group: the start and step attributes.
StartDelta readSeries(const ticpp::Element& element, const char* start, const char* step, uint32_t defaultStep)
{
    uint32_t first = 0;
    uint32_t delta = defaultStep;
    element.GetAttribute(start, &first, false);
    element.GetAttribute(step, &delta, false);
    return StartDelta(first, delta);
}

StructureMember* createGroup(const ticpp::Element& element, const GroupWord& kind)
{
    PyxString name;
    PyxString numberScript;
    uint32_t groupId = 0;
    element.GetAttribute("Name", &name, false);
    element.GetAttribute("NumberScript", &numberScript, false);
    element.GetAttribute("ID", &groupId, false);
    if (kind.type == GroupNumber)
        name = kind.defaultName; // a loop is always "Loop"
    else if (name.empty())
        name = kind.defaultName;
    if (numberScript.empty())
        numberScript = kind.defaultNumberScript;
    auto group = std::make_unique<MemberGroup>(
        kind.type, groupId, name, numberScript, readSeries(element, "SVIDStart", "SVIDStep", 1),
        readSeries(element, "DAIDStart", "DAIDStep", 1), readSeries(element, "ParamIndexStartX", "ParamIndexStepX", 0),
        readSeries(element, "ParamIndexStartY", "ParamIndexStepY", 0));
    if (kind.type == GroupNumber)
        CAttributeParser::vParseAttributes(element, *group);
    if (element.HasAttribute("Space"))
        group->setSpaceString(element.GetAttribute("Space"));
    if (element.HasAttribute("Delimiter"))
        group->setDelimiterString(element.GetAttribute("Delimiter"));
    return group.release();
}

StructureMember* createLayout(const ticpp::Element& element)
{
    PyxString type;
    element.GetAttribute("Type", &type);
    if (type == LayoutDefinition::singlePathString)
        return new LayoutDefinition(LayoutSinglePath);
    if (type == LayoutDefinition::autoString)
        return new LayoutDefinition(LayoutAuto);
    throw OV2Exception("Unknown layout type: " + type);
}

PyxString condition(const ticpp::Element& element)
{
    PyxString text;
    element.GetAttribute("Condition", &text, false);
    return text;
}

} // namespace

// --- Files and roots -------------------------------------------------------------

void CPOParser::vParseDefinitionFile(CPOClassInfo& info, const std::string& path) const
{
    try {
        ticpp::Document document(path);
        document.LoadFile();
        vParseDefinitionFile(info, document);
    } catch (OV2Exception& error) {
        error.addInfo("IN FILE : " + path);
        throw;
    } catch (const std::exception& error) {
        throw OV2Exception(error.what());
    }
}

void CPOParser::vParseDefinitionFile(CPOClassInfo& info, ticpp::Document& document) const
{
    const ticpp::Element* root = nullptr;
    try {
        root = document.FirstChildElement("ProcessingObject", false);
        if (root == nullptr)
            root = document.FirstChildElement("VirtualDevice");
    } catch (const std::exception& error) {
        throw OV2Exception(error.what());
    }
    parsing::readAt(*root, [&] {
        unsigned int version = 0;
        root->GetAttribute("Version", &version);
        if (version != 1)
            throw OV2Exception("PO xml version mismatch, provided: " + std::to_string(version) + " expected: 1\n");
        vParsePODefinition(info, *root, document);
    });
}

void CPOParser::vParseDefinitionData(CPOClassInfo& info, const std::string& text) const
{
    try {
        ticpp::Document document;
        document.Parse(text);
        vParseDefinitionFile(info, document);
    } catch (const std::exception& error) {
        throw OV2Exception(error.what());
    }
}

void CPOParser::vParsePODefinition(CPOClassInfo& info, const ticpp::Element& root, ticpp::Document& document) const
{
    parsing::readAt(root, [&] {
        const std::string word = root.Value();
        if (word != "VirtualDevice" && word != "ProcessingObject")
            throw OV2Exception("Unknown object type: " + word);
        info.isVirtualDevice = word == "VirtualDevice";
        root.GetAttribute("ClassID", &info.classId);
        root.GetAttribute("ClassName", &info.className);
        const ticpp::Element* script = root.FirstChildElement("OnSvChangeScript", false);
        info.onSvChangeScript = script == nullptr ? std::string() : script->GetText();

        std::unique_ptr<PyxObjectStructure> structure(PyxObjectFactory::createStructure(info.classId));
        structure->setDebugInfo("IN FILE : " + document.Value());
        vParseAttributes(root, *structure);
        vParseData(root, *structure);
        if (info.isVirtualDevice)
            VDFactory::addStructure(info.classId, info.className, *structure);
        else
            PyxObjectFactory::addStructure(info.classId, info.className, *structure);
        // A script that does not compile is reported by the scripted-class
        // registry; the class stays, its objects without that function.
        ScriptedProcessingObjectFactory::getDefaultFactory().addObjectScripts(info.classId, info.initScript,
                                                                              info.onSvChangeScript);
    });
}

// --- Content ---------------------------------------------------------------------

void CPOParser::vParseData(const ticpp::Element& element, StructureMember& parent) const
{
    for (const ticpp::Element* child = element.FirstChildElement(false); child != nullptr;
         child = child->NextSiblingElement(false)) {
        const std::string word = child->Value();
        for (const ContentWord& entry : kContentWords) {
            if (word == entry.word) {
                entry.reader(*this, *child, parent);
                break;
            }
        }
    }
}

void CPOParser::vParseContext(const ticpp::Element& element, StructureMember& member) const
{
    vParseData(element, member);
}

void CPOParser::vParseDefinition(const ticpp::Element& element, StructureMember& member) const
{
    vParseAttributes(element, member);
    vParseData(element, member);
}

void CPOParser::vParseStructureMember(const ticpp::Element& element, StructureMember& parent) const
{
    const std::string word = element.Value();
    std::unique_ptr<StructureMember> created;
    if (word == "Layout") {
        created.reset(createLayout(element));
    } else if (word == "If") {
        created = std::make_unique<IfDefinition>();
    } else {
        for (const GroupWord& kind : kGroupWords) {
            if (word == kind.word)
                created.reset(createGroup(element, kind));
        }
    }
    if (!created)
        return;
    created->setDebugInfo(parsing::positionOf(element));
    created->setCondition(condition(element));
    StructureMember& group = *created;
    parent.addMember(created.release());
    vParseData(element, group);
}

void CPOParser::vParsePortType(const std::string& text, uint32_t& code)
{
    code = 0;
    for (const PortWord& entry : kPortWords) {
        if (text == entry.word) {
            code = entry.code;
            return;
        }
    }
    throw OV2Exception("Unknown port type: " + text);
}

void CPOParser::vParseIOPort(const ticpp::Element& element, StructureMember& parent, bool isInput) const
{
    parsing::readAt(element, [&] {
        PyxString name;
        std::string type;
        element.GetAttribute("Name", &name);
        element.GetAttribute("Type", &type);
        uint32_t code = 0;
        vParsePortType(type, code);
        const PyxString portCondition = condition(element);
        std::unique_ptr<StructureMember> port;
        if (isInput)
            port = std::make_unique<InputDefinition>(name, code);
        else
            port = std::make_unique<OutputDefinition>(name, code);
        port->setDebugInfo(parsing::positionOf(element));
        vParsePropertyInstances(element, *port);
        port->setCondition(portCondition);
        vParseData(element, *port);
        parent.addMember(port.release());
    });
}

void CPOParser::vParsePOInstance(const ticpp::Element& element, StructureMember& parent) const
{
    parsing::readAt(element, [&] {
        uint16_t classId = 0;
        if (element.HasAttribute("ClassID")) {
            // Read wide, kept in 16 bits: a wider id is refused, never cut
            // to another class's.
            uint32_t wide = 0;
            element.GetAttribute("ClassID", &wide);
            classId = PyxObjectDefinition::toClassId(wide);
        } else {
            PyxString className;
            element.GetAttribute("ClassName", &className);
            classId = PyxObjectFactory::getClassID(className);
        }
        PyxString name;
        uint32_t id = 0;
        element.GetAttribute("Name", &name);
        element.GetAttribute("ID", &id);
        auto definition = std::make_unique<PyxObjectDefinition>(classId, name);
        definition->setDebugInfo(parsing::positionOf(element));
        parent.addMember(definition.release());
    });
}

void CPOParser::vParseLayoutElement(const ticpp::Element& element, StructureMember& parent) const
{
    PyxString name;
    PyxString inPort;
    PyxString outPort;
    uint32_t inOffset = 0;
    uint32_t outOffset = 0;
    element.GetAttribute("Name", &name);
    element.GetAttribute("InPort", &inPort, false);
    element.GetAttribute("OutPort", &outPort, false);
    element.GetAttribute("InPortOffset", &inOffset, false);
    element.GetAttribute("OutPortOffset", &outOffset, false);

    const std::string word = element.Value();
    const auto portCode = [&element] {
        std::string type;
        element.GetAttribute("Type", &type);
        uint32_t code = 0;
        vParsePortType(type, code);
        return code;
    };
    std::unique_ptr<StructureMember> created;
    if (word == "FromInput")
        created = std::make_unique<FromInputDefinition>(name, portCode());
    else if (word == "ToOutput")
        created = std::make_unique<ToOutputDefinition>(name, portCode());
    else if (word == "FromDA")
        created = std::make_unique<FromDADefinition>(name, outPort, outOffset);
    else if (word == "LayoutDA")
        created = std::make_unique<LayoutDADefinition>(name, inPort, outPort, inOffset, outOffset);
    else if (word == "ToDA")
        created = std::make_unique<ToDADefinition>(name, inPort, inOffset);
    else
        throw OV2Exception("Unrecognised layout section: \"" + word + "\"");
    created->setDebugInfo(parsing::positionOf(element));
    created->setCondition(condition(element));
    parent.addMember(created.release());
}

} // namespace OV2
