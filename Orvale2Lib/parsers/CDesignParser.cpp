#include "parsers/CDesignParser.h"

#include "config/Configuration.h"
#include "exceptions/OV2Exception.h"
#include "objects/VDFactory.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "xml/ticpp.h"

namespace OV2 {

void CDesignParser::vParseFile(const std::string& path, std::list<Configuration>& configurations) const
{
    ticpp::Document document(path);
    document.LoadFile();
    vParse(configurations, document);
}

void CDesignParser::vParseString(const std::string& xml, std::list<Configuration>& configurations) const
{
    ticpp::Document document;
    document.Parse(xml);
    vParse(configurations, document);
}

void CDesignParser::vParse(std::list<Configuration>& configurations, ticpp::Document& document) const
{
    const ticpp::Element* design = document.FirstChildElement("Design");
    unsigned int version = 0;
    design->GetAttribute("Version", &version);
    if (version != 1)
        throw OV2Exception("XML parser error in " + document.Value() +
                           ": Design xml version mismatch, provided: " + std::to_string(version) + " expected: 1\n");

    for (const ticpp::Element* child = design->FirstChildElement(false); child != nullptr;
         child = child->NextSiblingElement(false)) {
        const std::string word = child->Value();
        if (word == "ProcessingObject" || word == "VirtualDevice") {
            CPOClassInfo info;
            m_classReader.vParsePODefinition(info, *child, document);
        } else if (word == "Device") {
            PyxString name;
            child->GetAttribute("Name", &name);
            if (child->HasAttribute("ClassID")) {
                uint16_t classId = 0;
                child->GetAttribute("ClassID", &classId);
            } else {
                PyxString className;
                child->GetAttribute("ClassName", &className);
                VDFactory::getClassID(className);
            }
            configurations.emplace_back(PyxString(document.Value()), true);
            m_classReader.vParseDevice(*child, configurations.back());
        }
    }
}

void CDesignParser::vParseObjectString(const std::string& xml, ConfigObjectInstance& instance) const
{
    ticpp::Document document;
    document.Parse(xml);
    m_classReader.vParseChildPO(*document.FirstChildElement("ProcessingObjectInstance"), 0, instance);
}

} // namespace OV2
