#ifndef OV2_CPOPARSER_H
#define OV2_CPOPARSER_H

#include <cstdint>
#include <string>
#include <vector>

#include "addresses/LocalObjectAddress.h"
#include "parsers/CAttributeParser.h"
#include "parsers/CSVParser.h"

namespace ticpp {
class Document;
}

namespace OV2 {

class CPOClassInfo;
class ConfigObjectInstance;
class Configuration;
class PyxObjectSettings;
class StructureMember;

// Reads class files (a processing-object or VD class: ports, SVs,
// attributes, device abstractions, child objects, bindings, layouts, groups
// and conditions) into a class structure registered with the object or VD
// factory, and the Device elements of design files into configurations.
// Every failure is an exception; the levels that own an element add its
// "@ LINE : n" on the way out, and a class whose file fails registers
// nothing. Not for use by two threads at once: the device reader remembers
// the ids it met.
class CPOParser : public CSVParser, public CAttributeParser {
public:
    CPOParser() = default;
    ~CPOParser() override = default;

    // --- Class files ---------------------------------------------------------
    // Loads and reads the file; a framework failure gains "IN FILE : " and
    // the path, any other failure (file not loadable, not XML) becomes an
    // OV2Exception with the same text.
    void vParseDefinitionFile(CPOClassInfo& info, const std::string& path) const;
    // The root ("ProcessingObject", else "VirtualDevice") must have Version 1.
    virtual void vParseDefinitionFile(CPOClassInfo& info, ticpp::Document& document) const;
    // The same for XML text held in memory.
    void vParseDefinitionData(CPOClassInfo& info, const std::string& text) const;
    // Builds the class structure of the root and registers it.
    virtual void vParsePODefinition(CPOClassInfo& info, const ticpp::Element& root, ticpp::Document& document) const;

    // The content dispatcher: every child element it knows becomes a member of
    // the parent, in document order; unknown words are skipped with all below.
    void vParseData(const ticpp::Element& element, StructureMember& parent) const;
    void vParseContext(const ticpp::Element& element, StructureMember& member) const;
    // Typed attribute elements, then the content.
    void vParseDefinition(const ticpp::Element& element, StructureMember& member) const;
    // PerChannel, PerBand, PerSlot, Loop, Layout and If, with their content.
    void vParseStructureMember(const ticpp::Element& element, StructureMember& parent) const;
    void vParseIOPort(const ticpp::Element& element, StructureMember& parent, bool isInput) const;
    // "", "Audio", "Logic", "Signal Name", "Response", "Any".
    static void vParsePortType(const std::string& text, uint32_t& code);
    // A child object of the class.
    void vParsePOInstance(const ticpp::Element& element, StructureMember& parent) const;
    // FromInput, ToOutput, FromDA, LayoutDA and ToDA.
    void vParseLayoutElement(const ticpp::Element& element, StructureMember& parent) const;

    // --- Device abstractions ---------------------------------------------------
    // A device abstraction of the class, or a reference to one of an ancestor.
    void vParseDeviceAbstraction(const ticpp::Element& element, StructureMember& parent) const;
    // A fixed or scripted value for one element of a DA parameter.
    template <class T> static void vParseDAParameterValue(const ticpp::Element& element, StructureMember& parent);
    // The DeviceAbstraction and Param children of an instance element: the
    // instance properties of its device abstractions.
    void vParseDAProperties(const ticpp::Element& element, PyxObjectSettings& settings) const;

    // --- Device elements of design files ----------------------------------------
    // One ConfigVDInstance per VirtualDeviceInstance, with objects, settings,
    // rights and wires. VD ids and (VD, object) ids are unique per Device.
    void vParseDevice(const ticpp::Element& device, Configuration& configuration) const;
    // Appends one object instance (and, recursively, its children) to the
    // parent; failures gain the element's place.
    void vParseChildPO(const ticpp::Element& element, uint8_t vdId, ConfigObjectInstance& parent) const;
    // User elements: object rights and SV rights by user name.
    void vParsePermissions(const ticpp::Element& element, ConfigObjectInstance& instance) const;
    // Initial SV values, then attribute values.
    void vParseObjectSettings(const ticpp::Element& element, PyxObjectSettings& settings) const;

    // The rights letters: R 0x1, W 0x2, g 0x10000, s 0x20000, wherever they
    // stand in the text; other characters count for nothing.
    static uint32_t parseRights(const std::string& text);

private:
    // Initial values, attribute values, DA properties and object properties.
    void parseInstanceSettings(const ticpp::Element& element, PyxObjectSettings& settings) const;

    mutable std::vector<uint8_t> usedVDIds;
    mutable std::vector<LocalObjectAddress> usedObjectAddresses;
};

} // namespace OV2

#endif
