/*
 * Picks the typed reader for a state variable element and supplies the flag, binding and attribute
 * value parsing those readers share. A typed element word finds its reader directly in
 * kTypedWords; the untyped word first asks the control law of its class ID for a data type and
 * then searches the same table by type. The typed readers call back into the functions here, which
 * fill a flag word or add to the member they are given.
 */
#include "parsers/CSVParser.h"

#include <memory>

#include "laws/ControlLawBase.h"
#include "laws/ControlLawFactory.h"
#include "parsers/ParsedDefinitions.h"
#include "parsers/ParserSupport.h"
#include "structure/AttributeValueDefinition.h"
#include "structure/StructureMember.h"
#include "values/DAParameterIndex.h"
#include "values/PyxBlock.h"
#include "values/PyxDataType.h"
#include "values/ValueHelpers.h"

namespace OV2 {

// These strings are the spellings looked up in the XML. After a change, files with the old
// spelling raise no error; the flag just takes its default.
const std::string SVFlagNames::strDeveloper = "Developer";
const std::string SVFlagNames::strSensor = "Sensor";
const std::string SVFlagNames::strEvent = "Event";
const std::string SVFlagNames::strModified = "Modified";
const std::string SVFlagNames::strInPreset = "InPreset";
const std::string SVFlagNames::strInCurrent = "InCurrent";
const std::string SVInstanceFlagNames::strEnabled = "Enabled";
const std::string SVInstanceFlagNames::strMinOut = "UseMinOut";
const std::string SVInstanceFlagNames::strMaxOut = "UseMaxOut";

namespace {

using DefinitionReader = void (*)(const ticpp::Element&, StructureMember&);

// One row serves two searches, by element word and by data type, so word, type and the reader's
// template argument must be kept in step.
struct TypedWord {
    const char* word;
    PyxDataType type;
    DefinitionReader reader;
};

const TypedWord kTypedWords[] = {
    {"ByteStateVariable", PyxByte, &CSVParser::vParseStateVariable<int8_t>},
    {"UByteStateVariable", PyxUByte, &CSVParser::vParseStateVariable<uint8_t>},
    {"WordStateVariable", PyxWord, &CSVParser::vParseStateVariable<int16_t>},
    {"UWordStateVariable", PyxUWord, &CSVParser::vParseStateVariable<uint16_t>},
    {"LongStateVariable", PyxLong, &CSVParser::vParseStateVariable<int32_t>},
    {"ULongStateVariable", PyxULong, &CSVParser::vParseStateVariable<uint32_t>},
    {"Float32StateVariable", PyxFloat32, &CSVParser::vParseStateVariable<float>},
    {"Float64StateVariable", PyxFloat64, &CSVParser::vParseStateVariable<double>},
    {"BlockStateVariable", PyxBlockType, &CSVParser::vParseStateVariable<PyxBlock>},
    {"StringStateVariable", PyxStringType, &CSVParser::vParseStateVariable<PyxString>},
    {"Long64StateVariable", PyxLong64, &CSVParser::vParseStateVariable<int64_t>},
    {"ULong64StateVariable", PyxULong64, &CSVParser::vParseStateVariable<uint64_t>},
};

// The reader for a control law's data type; big blocks are read as blocks.
DefinitionReader readerFor(PyxDataType type)
{
    const PyxDataType wanted = type == PyxBigBlockType ? PyxBlockType : type;
    for (const TypedWord& entry : kTypedWords) {
        if (entry.type == wanted)
            return entry.reader;
    }
    // No row holds this type; the caller turns the null into an exception naming the class ID and
    // the type.
    return nullptr;
}

// The name is held by reference, so the string must outlive the array; the rows below refer to
// static strings.
struct FlagAttribute {
    const std::string& name;
    uint32_t bit;
    bool setWhenAbsent;
};

} // namespace

void CSVParser::vParseStateVariableElement(const ticpp::Element& element, StructureMember& member)
{
    const std::string word = element.Value();
    for (const TypedWord& entry : kTypedWords) {
        if (word == entry.word) {
            entry.reader(element, member);
            return;
        }
    }
    // Typed words have returned by now, so what remains is the untyped element or one that is not
    // for this function.
    if (word != "StateVariable")
        return;
    // The class ID and law lookups run before any typed reader is entered, so they need their own
    // readAt; the typed branch above relies on the one inside the reader.
    parsing::readAt(element, [&] {
        const uint16_t classId = parsing::readClassId(element);
        const PyxDataType type = ControlLawFactory::getControlLaw(classId)->getPyxDataType();
        const DefinitionReader reader = readerFor(type);
        if (reader == nullptr)
            throw OV2Exception("Control law of class ID " + std::to_string(classId) + " handles " +
                               getDataTypeName(type) + " values, which no state variable can hold");
        reader(element, member);
    });
}

void CSVParser::vParseSVFlags(const ticpp::Element& element, uint32_t& flags)
{
    const FlagAttribute attributes[] = {
        {SVFlagNames::strDeveloper, 0x1, false},   {SVFlagNames::strSensor, 0x2, false},
        {SVFlagNames::strEvent, 0x4, false},       {SVFlagNames::strModified, 0x8, false},
        {SVFlagNames::strInPreset, 0x10000, true}, {SVFlagNames::strInCurrent, 0x40000, true},
    };
    // The bits are gathered in a local word, so a bad boolean throws with the caller's flags
    // untouched. With no attributes the result is 0x10000 | 0x40000 = 0x50000; Sensor "true" with
    // InPreset "false" gives 0x40002.
    uint32_t word = 0;
    for (const FlagAttribute& flag : attributes) {
        if (bParseTrueFalseWithDefault(element, flag.name, flag.setWhenAbsent))
            word |= flag.bit;
    }
    flags = word;
}

void CSVParser::vParseSVInstanceFlags(const ticpp::Element& element, uint16_t& instanceFlags)
{
    const FlagAttribute attributes[] = {
        {SVInstanceFlagNames::strEnabled, 0x1, true},
        {SVInstanceFlagNames::strMinOut, 0x2, true},
        {SVInstanceFlagNames::strMaxOut, 0x4, true},
    };
    // Without attributes the word becomes 0x7; UseMinOut "false" alone makes it 0x5. The OR with
    // the 32-bit field is wider than the word, and the cast back loses nothing because the highest
    // bit used is 0x4.
    uint16_t word = 0;
    for (const FlagAttribute& flag : attributes) {
        if (bParseTrueFalseWithDefault(element, flag.name, flag.setWhenAbsent))
            word = static_cast<uint16_t>(word | flag.bit);
    }
    instanceFlags = word;
}

void CSVParser::vParseSVBinding(const ticpp::Element& element, StructureMember& member, const PyxString& svName)
{
    // A name passed in wins: the element's own "StateVariable" attribute is then not even read.
    PyxString sv = svName;
    if (sv.empty())
        element.GetAttribute("StateVariable", &sv);
    PyxString daName;
    PyxString parameter;
    // There are two ways to name the target. "DeviceAbstraction" goes together with "Parameter";
    // without it, "Param" supplies the abstraction's name and the parameter name is fixed.
    if (element.HasAttribute("DeviceAbstraction")) {
        element.GetAttribute("DeviceAbstraction", &daName);
        element.GetAttribute("Parameter", &parameter);
    } else {
        element.GetAttribute("Param", &daName);
        parameter = "p_param";
    }
    uint32_t column = 0;
    uint32_t row = 0;
    PyxString condition;
    PyxString script;
    bool rawCopy = false;
    bool onChange = false;
    // The false arguments make these attributes optional, so one that is absent leaves the zero or
    // empty start value in place.
    element.GetAttribute("IndexX", &column, false);
    element.GetAttribute("IndexY", &row, false);
    element.GetAttribute("Condition", &condition, false);
    element.GetAttribute("Script", &script, false);
    vParseTrueFalse(element, "RawCopy", rawCopy, false, true);
    vParseTrueFalse(element, "OnChange", onChange, false, true);

    // The unique_ptr frees the binding if setting the condition or position throws; it is released
    // only in the call that hands it to the member.
    std::unique_ptr<StructureMember> binding(
        createBindingDefinition(sv, daName, parameter, rawCopy, onChange, DAParameterIndex(column, row), script));
    binding->setCondition(condition);
    binding->setDebugInfo(parsing::positionOf(element));
    member.addMember(binding.release());
}

void CSVParser::vParseSVAttributeValue(const ticpp::Element& element, StructureMember& member)
{
    PyxString name;
    // The name is read before the script test, so a missing one is an error even for an element
    // that would add nothing.
    element.GetAttribute("Name", &name);
    if (!element.HasAttribute("Script"))
        return;
    PyxString script;
    element.GetAttribute("Script", &script);
    member.addMember(new AttributeValueDefinition(name, script));
}

} // namespace OV2
