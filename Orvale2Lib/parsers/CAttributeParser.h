#ifndef OV2_CATTRIBUTEPARSER_H
#define OV2_CATTRIBUTEPARSER_H

#include <string>

#include "parsers/CParser.h"

namespace OV2 {

class PyxObjectSettings;
class StructureMember;

// Reads the typed attribute elements of class files into attribute
// definitions (with their enumerations and properties) and the attribute
// value elements of instances into object settings. Stateless; an element's
// failures leave as an OV2Exception carrying its "@ LINE : n".
class CAttributeParser : public CParser {
public:
    // The twelve typed attribute words among the element's children, grouped
    // by word in a fixed type order and in document order within a word,
    // appended to the member.
    static void vParseAttributes(const ticpp::Element& element, StructureMember& member);
    template <class T>
    static void vParseAttributeSection(const ticpp::Element& element, const std::string& word, StructureMember& member);
    template <class T> static void vParseAttribute(const ticpp::Element& element, StructureMember& member);

    // The typed attribute value words in that order, then the untyped
    // "AttributeValue" elements (so they win for the same key), into the
    // settings by id or name.
    static void vParseAttributeValues(const ticpp::Element& element, PyxObjectSettings& settings);
    template <class T>
    static void vParseAttributeValueSection(const ticpp::Element& element, const std::string& word,
                                            PyxObjectSettings& settings);
    template <class T> static void vParseAttributeValue(const ticpp::Element& element, PyxObjectSettings& settings);
};

} // namespace OV2

#endif
