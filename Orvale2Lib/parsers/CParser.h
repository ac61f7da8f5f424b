#ifndef OV2_CPARSER_H
#define OV2_CPARSER_H

#include <string>
#include <vector>

#include "text/PyxString.h"

namespace ticpp {
class Element;
}

namespace OV2 {

class StructureMember;

// Base of every reader of the design XML files. It holds nothing; its static
// helpers read booleans, split texts, check keywords and turn property
// elements into properties of a design member. Failures are OV2Exception;
// the XML layer's own ticpp::Exception passes through unchanged.
class CParser {
public:
    CParser() = default;
    virtual ~CParser() = default;

    // An absent or empty attribute gives the default; otherwise exactly
    // "true" or "false", anything else is an OV2Exception.
    static bool bParseTrueFalseWithDefault(const ticpp::Element& element, const std::string& name, bool defaultValue);
    static void vParseTrueFalseWithDefault(const ticpp::Element& element, const std::string& name, bool& result,
                                           bool defaultValue);
    // A required attribute must be present (ticpp::Exception) and read
    // "true" or "false". An optional one that is absent or empty clears the
    // result when asked to, else leaves it as it was.
    static void vParseTrueFalse(const ticpp::Element& element, const std::string& name, bool& result, bool required,
                                bool clearWhenAbsent);

    // Appends the maximal runs of characters that are not delimiters.
    static void vTokenizeString(const std::string& context, const PyxString& text, std::vector<PyxString>& tokens,
                                const PyxString& delimiters);
    // Appends the tokens as unsigned numbers (leading decimal digits; what
    // follows is ignored). A token that is no number, is negative or does not
    // fit 32 bits is an OV2Exception naming the context; numbers appended
    // before it stay.
    static void vTokenizeString(const std::string& context, const std::string& text, std::vector<unsigned int>& numbers,
                                const std::string& delimiters);

    // OV2Exception when the keyword holds white space or starts with a digit.
    static void vVerifyANSICompatibleKeyword(const std::string& keyword);
    // 0 to 15 for a hexadecimal digit of either case, 0 for anything else.
    static char chParseHexDigit(char digit);

    // Every child element that is a property element becomes a property of
    // the member; other children are passed over.
    static void vParsePropertyInstances(const ticpp::Element& element, StructureMember& member);
    static void vParsePropertyInstanceElement(const ticpp::Element& element, StructureMember& member);
    // "Name" is required. With a "Script" attribute the member gets a script
    // property definition (evaluated when the structure expands); otherwise
    // the element's text, converted to T, becomes a literal property.
    template <class T> static void vParsePropertyInstance(const ticpp::Element& element, StructureMember& member);
};

// Replaces the text with the element's place in its file: "@ LINE : " and
// the element's 1-based line.
void createDebugInfo(const ticpp::Element& element, PyxString& text);

} // namespace OV2

#endif
