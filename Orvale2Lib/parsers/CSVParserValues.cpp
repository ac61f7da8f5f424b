#include <string>

#include "objects/PyxObjectSettings.h"
#include "parsers/CSVParser.h"
#include "parsers/ParserSupport.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/PyxValue.h"

namespace OV2 {

namespace {

using ValueReader = void (*)(const ticpp::Element&, PyxObjectSettings&);

struct ValueWords {
    const char* longWord;
    const char* shortWord;
    ValueReader reader;
};

const ValueWords kTypedValueWords[] = {
    {"ByteStateVariableValue", "ByteSVV", &CSVParser::vParseStateVariableValue<int8_t>},
    {"UByteStateVariableValue", "UByteSVV", &CSVParser::vParseStateVariableValue<uint8_t>},
    {"WordStateVariableValue", "WordSVV", &CSVParser::vParseStateVariableValue<int16_t>},
    {"UWordStateVariableValue", "UWordSVV", &CSVParser::vParseStateVariableValue<uint16_t>},
    {"LongStateVariableValue", "LongSVV", &CSVParser::vParseStateVariableValue<int32_t>},
    {"ULongStateVariableValue", "ULongSVV", &CSVParser::vParseStateVariableValue<uint32_t>},
    {"Long64StateVariableValue", "Long64SVV", &CSVParser::vParseStateVariableValue<int64_t>},
    {"ULong64StateVariableValue", "ULong64SVV", &CSVParser::vParseStateVariableValue<uint64_t>},
    {"Float32StateVariableValue", "Float32SVV", &CSVParser::vParseStateVariableValue<float>},
    {"Float64StateVariableValue", "Float64SVV", &CSVParser::vParseStateVariableValue<double>},
    {"StringStateVariableValue", "StringSVV", &CSVParser::vParseStateVariableValue<PyxString>},
    {"BlockStateVariableValue", "BlockSVV", &CSVParser::vParseStateVariableValue<PyxBlock>},
    {"UnitsStateVariableValue", "UnitsSVV", &CSVParser::vParseStateVariableValue<PyxUnits>},
    {"PercentStateVariableValue", "PercentSVV", &CSVParser::vParseStateVariableValue<PyxPercent>},
};

// The untyped value element: the "Value" attribute, else the element's text,
// kept as text.
void readUntypedValue(const ticpp::Element& element, PyxObjectSettings& settings)
{
    parsing::readAt(element, [&] {
        PyxString text;
        if (element.HasAttribute("Value"))
            element.GetAttribute("Value", &text);
        else
            element.GetText(&text);
        PyxValue value(text);
        parsing::storeValue(element, settings, value, parsing::ValueTarget::StateVariable);
    });
}

} // namespace

void CSVParser::vParseStateVariableValues(const ticpp::Element& element, PyxObjectSettings& settings)
{
    for (const ticpp::Element* child = element.FirstChildElement(false); child != nullptr;
         child = child->NextSiblingElement(false)) {
        const std::string word = child->Value();
        if (word == "StateVariableValue" || word == "SvValue") {
            readUntypedValue(*child, settings);
            continue;
        }
        for (const ValueWords& entry : kTypedValueWords) {
            if (word == entry.longWord || word == entry.shortWord) {
                entry.reader(*child, settings);
                break;
            }
        }
    }
}

template <class T> void CSVParser::vParseStateVariableValue(const ticpp::Element& element, PyxObjectSettings& settings)
{
    parsing::readValueElement<T>(element, settings, parsing::ValueTarget::StateVariable);
}

template void CSVParser::vParseStateVariableValue<int8_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<uint8_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<int16_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<uint16_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<int32_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<uint32_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<int64_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<uint64_t>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<float>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<double>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<PyxString>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<PyxBlock>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<PyxUnits>(const ticpp::Element&, PyxObjectSettings&);
template void CSVParser::vParseStateVariableValue<PyxPercent>(const ticpp::Element&, PyxObjectSettings&);

} // namespace OV2
