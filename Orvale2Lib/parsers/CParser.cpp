/*
 * Turns attribute and element text from the design XML into booleans, numbers, token lists and
 * properties. Property elements go from vParsePropertyInstances to vParsePropertyInstanceElement,
 * which looks the element word up in kPropertyWords and calls the reader made for that value type.
 * That reader gives the member either a script definition or a literal value. The boolean helpers
 * end in parseBoolean, so required, optional and defaulted attributes accept the same two
 * spellings. Nothing is kept between calls: results leave through the return value, an out
 * parameter or the member.
 */
#include "parsers/CParser.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "exceptions/OV2Exception.h"
#include "structure/PropertyInstanceDefinition.h"
#include "structure/StructureMember.h"
#include "values/PyxValue.h"
#include "xml/ticpp.h"

namespace OV2 {

namespace {

[[noreturn]] void throwInvalidBoolean(const std::string& name, const std::string& text)
{
    throw OV2Exception("Invalid boolean statement for xml attribute: " + name + ", value: \"" + text +
                       "\" (should equal \"true\" or \"false\")\n");
}

bool parseBoolean(const std::string& name, const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    throwInvalidBoolean(name, text);
}

// The leading decimal number of the token as atoi reads it; false when the
// token has none, is negative or does not fit 32 bits (such tokens are
// refused rather than wrapped).
bool readUnsigned(const std::string& token, unsigned int& number)
{
    // strtoll gives 0 both for "0" and for text without digits, so the exact token "0" is accepted
    // here and a zero from the conversion below can be refused as no number.
    if (token == "0") {
        number = 0;
        return true;
    }
    // strtoll sets errno on overflow but does not reset it on success; a stale ERANGE from an
    // earlier call would refuse a good token.
    errno = 0;
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    // 4294967295 passes and 4294967296 is refused; a number too large even for long long is caught
    // through ERANGE. "12ab" gives 12, "ab12" converts to 0 and is refused, and so is "-3".
    if (errno == ERANGE || value <= 0 || value > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
        return false;
    number = static_cast<unsigned int>(value);
    return true;
}

// The maximal runs of non-delimiters, handed to the sink one by one.
template <class Text, class Sink> void tokenize(const Text& text, const Text& delimiters, Sink sink)
{
    // With "," as delimiter, ",a,,b" starts at 1 and ends at 2, giving "a"; the next run starts at
    // 4 and has no end, giving "b". Searching on from npos finds nothing, so both positions become
    // npos and the loop stops. Leading, trailing and doubled delimiters thus produce no empty
    // tokens, and empty text never calls the sink.
    auto start = text.find_first_not_of(delimiters, 0);
    auto end = text.find_first_of(delimiters, start);
    while (start != Text::npos || end != Text::npos) {
        sink(Text(text.substr(start, end == Text::npos ? Text::npos : end - start)));
        start = text.find_first_not_of(delimiters, end);
        end = text.find_first_of(delimiters, start);
    }
}

using PropertyReader = void (*)(const ticpp::Element&, StructureMember&);

// Ties an element word to the property reader instantiated for its value type.
struct PropertyWord {
    const char* word;
    PropertyReader reader;
};

// "Property" and "StringProperty" share the string reader. Words are compared exactly, case
// included, and an element whose word has no row here is skipped without an error.
const PropertyWord kPropertyWords[] = {
    {"Property", &CParser::vParsePropertyInstance<PyxString>},
    {"ByteProperty", &CParser::vParsePropertyInstance<int8_t>},
    {"UByteProperty", &CParser::vParsePropertyInstance<uint8_t>},
    {"WordProperty", &CParser::vParsePropertyInstance<int16_t>},
    {"UWordProperty", &CParser::vParsePropertyInstance<uint16_t>},
    {"LongProperty", &CParser::vParsePropertyInstance<int32_t>},
    {"ULongProperty", &CParser::vParsePropertyInstance<uint32_t>},
    {"Long64Property", &CParser::vParsePropertyInstance<int64_t>},
    {"ULong64Property", &CParser::vParsePropertyInstance<uint64_t>},
    {"Float32Property", &CParser::vParsePropertyInstance<float>},
    {"Float64Property", &CParser::vParsePropertyInstance<double>},
    {"StringProperty", &CParser::vParsePropertyInstance<PyxString>},
    {"BlockProperty", &CParser::vParsePropertyInstance<PyxBlock>},
};

} // namespace

bool CParser::bParseTrueFalseWithDefault(const ticpp::Element& element, const std::string& name, bool defaultValue)
{
    const std::string text = element.GetAttribute(name);
    return text.empty() ? defaultValue : parseBoolean(name, text);
}

void CParser::vParseTrueFalseWithDefault(const ticpp::Element& element, const std::string& name, bool& result,
                                         bool defaultValue)
{
    result = bParseTrueFalseWithDefault(element, name, defaultValue);
}

void CParser::vParseTrueFalse(const ticpp::Element& element, const std::string& name, bool& result, bool required,
                              bool clearWhenAbsent)
{
    std::string text;
    // The read itself throws for a missing required attribute. A required attribute that is
    // present but empty gets past it and past the optional branch, and is then refused by
    // parseBoolean. In both cases the result keeps its old value.
    element.GetAttribute(name, &text, required);
    if (text.empty() && !required) {
        if (clearWhenAbsent)
            result = false;
        return;
    }
    result = parseBoolean(name, text);
}

void CParser::vTokenizeString(const std::string&, const PyxString& text, std::vector<PyxString>& tokens,
                              const PyxString& delimiters)
{
    // The context parameter is unnamed because no token can be refused here, unlike in the numeric
    // overload, which needs it for its message.
    tokenize<std::string>(text, delimiters, [&tokens](const std::string& token) { tokens.push_back(token); });
}

void CParser::vTokenizeString(const std::string& context, const std::string& text, std::vector<unsigned int>& numbers,
                              const std::string& delimiters)
{
    // Numbers are appended as they are read: "1,2,x" split at "," leaves 1 and 2 in the vector
    // when "x" throws. A caller that wants all or nothing should pass a temporary vector.
    tokenize<std::string>(text, delimiters, [&](const std::string& token) {
        unsigned int number = 0;
        if (!readUnsigned(token, number))
            throw OV2Exception("XML parser error in " + context + ": CParser::vTokenizeString() can't parse \"" +
                               token + "\" to integer");
        numbers.push_back(number);
    });
}

void CParser::vVerifyANSICompatibleKeyword(const std::string& keyword)
{
    // White space means just space, tab, carriage return and line feed here, at any position. An
    // empty keyword passes both tests; the empty() check below keeps keyword[0] from being looked
    // at in that case.
    if (keyword.find_first_of(" \t\r\n") != std::string::npos)
        throw OV2Exception("Keyword \"" + keyword + "\" is not ANSI C keyword compatible (contains whitespace)\n");
    if (!keyword.empty() && keyword[0] >= '0' && keyword[0] <= '9')
        throw OV2Exception("Keyword \"" + keyword +
                           "\" is not ANSI C keyword compatible (leads with a numerical character)\n");
}

// Each range is shifted to its value, so 'b' gives 1 + 10 = 11. Since an invalid character gives 0
// just as '0' does, a caller that must tell them apart has to test the character first.
char CParser::chParseHexDigit(char digit)
{
    if (digit >= '0' && digit <= '9')
        return static_cast<char>(digit - '0');
    if (digit >= 'a' && digit <= 'f')
        return static_cast<char>(digit - 'a' + 10);
    if (digit >= 'A' && digit <= 'F')
        return static_cast<char>(digit - 'A' + 10);
    return 0;
}

void CParser::vParsePropertyInstances(const ticpp::Element& element, StructureMember& member)
{
    // The false argument asks for null instead of an exception when there is no further element,
    // which is what ends the loop; an element without children simply adds nothing.
    for (const ticpp::Element* child = element.FirstChildElement(false); child != nullptr;
         child = child->NextSiblingElement(false))
        vParsePropertyInstanceElement(*child, member);
}

void CParser::vParsePropertyInstanceElement(const ticpp::Element& element, StructureMember& member)
{
    const std::string word = element.Value();
    for (const PropertyWord& entry : kPropertyWords) {
        if (word == entry.word) {
            entry.reader(element, member);
            return;
        }
    }
}

template <class T> void CParser::vParsePropertyInstance(const ticpp::Element& element, StructureMember& member)
{
    PyxString name;
    element.GetAttribute("Name", &name);
    // The presence of the attribute decides, not its content: an empty "Script" still makes a
    // script definition, and the element's text is then not read.
    if (element.HasAttribute("Script")) {
        PyxString script;
        element.GetAttribute("Script", &script);
        member.addMember(new PropertyInstanceDefinition<T>(name, true, script));
        return;
    }
    T value{};
    // If the text cannot be read as T, the exception leaves before addProperty, so the member gets
    // no half-read property.
    element.GetText(&value);
    member.addProperty(name, PyxValue(value));
}

// The template body is visible in this source file alone, so code elsewhere can link only to the
// types instantiated here. A new value type used from outside needs its own line.
template void CParser::vParsePropertyInstance<int8_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<uint8_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<int16_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<uint16_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<int32_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<uint32_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<int64_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<uint64_t>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<float>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<double>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<PyxString>(const ticpp::Element&, StructureMember&);
template void CParser::vParsePropertyInstance<PyxBlock>(const ticpp::Element&, StructureMember&);

void createDebugInfo(const ticpp::Element& element, PyxString& text)
{
    text = "@ LINE : " + std::to_string(element.Row());
}

} // namespace OV2
