#ifndef OV2_CSVPARSER_H
#define OV2_CSVPARSER_H

#include <cstdint>
#include <string>

#include "parsers/CParser.h"
#include "text/PyxString.h"

namespace OV2 {

class PyxObjectSettings;
class StructureMember;

// The attribute names of an SV element's definition flags.
struct SVFlagNames {
    static const std::string strDeveloper; // 0x1
    static const std::string strSensor;    // 0x2
    static const std::string strEvent;     // 0x4
    static const std::string strModified;  // 0x8
    static const std::string strInPreset;  // 0x10000, set when absent
    static const std::string strInCurrent; // 0x40000, set when absent
};

// The attribute names of an SV element's default instance flags; each is
// set when absent.
struct SVInstanceFlagNames {
    static const std::string strEnabled; // 0x1
    static const std::string strMinOut;  // 0x2
    static const std::string strMaxOut;  // 0x4
};

// Reads the state-variable elements of class files into typed SV definitions
// (with their enumerations, properties, attribute values and bindings) and
// the SV value elements of instances into object settings. Stateless; every
// failure is an exception, an element's own failures carry its "@ LINE : n".
class CSVParser : public CParser {
public:
    // One of the thirteen SV element words: its definition, and the bindings
    // inside it, are appended to the member. Other words are ignored. The
    // untyped "StateVariable" takes its value type from its control law.
    static void vParseStateVariableElement(const ticpp::Element& element, StructureMember& member);

    // The six flag attributes, replacing the word.
    static void vParseSVFlags(const ticpp::Element& element, uint32_t& flags);
    // The three instance-flag attributes, replacing the word.
    static void vParseSVInstanceFlags(const ticpp::Element& element, uint16_t& instanceFlags);

    // The typed reader of one SV element.
    template <class T> static void vParseStateVariable(const ticpp::Element& element, StructureMember& member);

    // A "Binding" element, appended to the member. With an empty SV name the
    // element names the SV itself ("StateVariable"). Errors pass unchanged.
    static void vParseSVBinding(const ticpp::Element& element, StructureMember& member, const PyxString& svName);
    // An "AttributeValue" element inside an SV element: with a "Script" it
    // appends an attribute-value member to the SV definition, else nothing.
    static void vParseSVAttributeValue(const ticpp::Element& element, StructureMember& member);

    // The SV value elements among the instance element's children, in
    // document order, into the settings by id or name.
    static void vParseStateVariableValues(const ticpp::Element& element, PyxObjectSettings& settings);
    template <class T> static void vParseStateVariableValue(const ticpp::Element& element, PyxObjectSettings& settings);
};

} // namespace OV2

#endif
