#include <algorithm>
#include <string>

#include "config/Configuration.h"
#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectFactory.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VDFactory.h"
#include "objects/Wire.h"
#include "parsers/CPOParser.h"
#include "parsers/ParserSupport.h"
#include "structure/IfDefinition.h"
#include "xml/ticpp.h"

namespace OV2 {

namespace {

// "ClassID" when present, else the factory's id for "ClassName".
template <class Factory> uint16_t readInstanceClass(const ticpp::Element& element)
{
    return parsing::readClassId(element, [](const PyxString& name) { return Factory::getClassID(name); });
}

template <class Visit> void forEachChild(const ticpp::Element& element, const char* word, Visit visit)
{
    for (const ticpp::Element* child = element.FirstChildElement(word, false); child != nullptr;
         child = child->NextSiblingElement(word, false))
        visit(*child);
}

// A wire from an output of the named child, or from an input of the VD
// itself when "Src" is absent, to an input of the named child, or to an
// output of the VD itself when "Dest" is absent.
Wire readWire(const ticpp::Element& element)
{
    PyxString source;
    PyxString destination;
    PyxString sourcePort;
    PyxString destinationPort;
    const bool hasSource = element.HasAttribute("Src");
    const bool hasDestination = element.HasAttribute("Dest");
    element.GetAttribute("Src", &source, false);
    element.GetAttribute("Dest", &destination, false);
    element.GetAttribute("SrcPort", &sourcePort);
    element.GetAttribute("DestPort", &destinationPort);
    return Wire(source, sourcePort, hasSource, destination, destinationPort, !hasDestination);
}

} // namespace

uint32_t CPOParser::parseRights(const std::string& text)
{
    uint32_t rights = 0;
    for (const char letter : text) {
        switch (letter) {
        case 'R': rights |= 0x1; break;
        case 'W': rights |= 0x2; break;
        case 'g': rights |= 0x10000; break;
        case 's': rights |= 0x20000; break;
        default: break;
        }
    }
    return rights;
}

void CPOParser::vParseObjectSettings(const ticpp::Element& element, PyxObjectSettings& settings) const
{
    vParseStateVariableValues(element, settings);
    vParseAttributeValues(element, settings);
}

void CPOParser::parseInstanceSettings(const ticpp::Element& element, PyxObjectSettings& settings) const
{
    vParseObjectSettings(element, settings);
    vParseDAProperties(element, settings);
    IfDefinition scratch;
    vParsePropertyInstances(element, scratch);
    StructureMember::PropertyMap properties;
    scratch.getProperties(properties);
    settings.addProperties(properties);
}

void CPOParser::vParseDevice(const ticpp::Element& device, Configuration& configuration) const
{
    usedVDIds.clear();
    usedObjectAddresses.clear();
    forEachChild(device, "VirtualDeviceInstance", [&](const ticpp::Element& element) {
        uint8_t vdId = 0;
        element.GetAttribute("ID", &vdId);
        if (std::find(usedVDIds.begin(), usedVDIds.end(), vdId) != usedVDIds.end())
            throw OV2Exception("VD: " + std::to_string(vdId) + " already in use\n");
        usedVDIds.push_back(vdId);
        const uint16_t classId = readInstanceClass<VDFactory>(element);
        PyxString name;
        element.GetAttribute("Name", &name);
        PyxObjectSettings settings;
        parseInstanceSettings(element, settings);

        ConfigVDInstance& vd = configuration.addVD(ConfigVDInstance(vdId, classId, name, settings));
        vParsePermissions(element, vd);
        forEachChild(element, "ProcessingObjectInstance",
                     [&](const ticpp::Element& child) { vParseChildPO(child, vdId, vd); });
        forEachChild(element, "Wire", [&](const ticpp::Element& wire) { vd.addWire(readWire(wire)); });
    });
}

void CPOParser::vParseChildPO(const ticpp::Element& element, uint8_t vdId, ConfigObjectInstance& parent) const
{
    parsing::readAt(element, [&] {
        const uint16_t classId = readInstanceClass<PyxObjectFactory>(element);
        uint32_t objectId = 0;
        element.GetAttribute("ID", &objectId);
        // Object 0 of a VD is the VD itself.
        if (objectId == 0)
            throw OV2Exception("PO VD: " + std::to_string(vdId) + " ID: 0 is reserved for the virtual device\n");
        const LocalObjectAddress address(vdId, objectId);
        if (std::find(usedObjectAddresses.begin(), usedObjectAddresses.end(), address) != usedObjectAddresses.end())
            throw OV2Exception("PO VD: " + std::to_string(vdId) + " ID: " + std::to_string(objectId) +
                               " already in use\n");
        usedObjectAddresses.push_back(address);
        PyxString name;
        element.GetAttribute("Name", &name);
        PyxObjectSettings settings;
        parseInstanceSettings(element, settings);

        ConfigObjectInstance& instance = parent.createChild(objectId, classId, name, settings);
        instance.setDebugInfo(parsing::positionOf(element));
        vParsePermissions(element, instance);
        forEachChild(element, "ProcessingObjectInstance",
                     [&](const ticpp::Element& child) { vParseChildPO(child, vdId, instance); });
    });
}

void CPOParser::vParsePermissions(const ticpp::Element& element, ConfigObjectInstance& instance) const
{
    PyxObjectSettings& settings = instance.getSettings();
    forEachChild(element, "User", [&](const ticpp::Element& user) {
        PyxString userName;
        user.GetAttribute("Name", &userName);
        settings.addUserPermissions(userName, parseRights(user.GetText(false)));
        forEachChild(user, "SV", [&](const ticpp::Element& sv) {
            const uint32_t rights = parseRights(sv.GetText(false));
            if (sv.HasAttribute("Name")) {
                PyxString svName;
                sv.GetAttribute("Name", &svName);
                settings.addSVUserPermissions(userName, svName, rights);
            } else {
                uint16_t svId = 0;
                sv.GetAttribute("ID", &svId);
                settings.addSVUserPermissions(userName, svId, rights);
            }
        });
    });
}

} // namespace OV2
