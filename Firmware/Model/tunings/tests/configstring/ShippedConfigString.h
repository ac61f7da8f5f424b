#ifndef TUNINGS_TESTS_SHIPPEDCONFIGSTRING_H
#define TUNINGS_TESTS_SHIPPEDCONFIGSTRING_H

// The configuration string the product ships: the LoadedConfigString default
// of the wizard's class file in the repository's flash tree. Model and
// controller tests read it.

#include <string>

#include "xml/ticpp.h"

namespace OV2 {

inline std::string shippedConfigString()
{
    ticpp::Document document(std::string(PELKO_SOURCE_DIR) + "/Firmware/Model/flash/usr/xml/PO/vellWizard.xml");
    document.LoadFile();
    ticpp::Iterator<ticpp::Element> child;
    for (child = child.begin(document.FirstChildElement()); child != child.end(); ++child) {
        if (child->GetAttribute("Name") == "LoadedConfigString")
            return child->GetAttribute("Default");
    }
    return std::string();
}

} // namespace OV2

#endif
