#ifndef PELKO_TESTS_PRODUCTDATASUPPORT_H
#define PELKO_TESTS_PRODUCTDATASUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "presets/tools/ProductModel.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace productdata {

// The repository's flash tree, laid out as the unit's /mnt/nandfs/usr.
inline std::string usrFolder()
{
    std::string folder = PELKO_TEST_DATA_DIR; // <library>/tests/data, which need not exist
    folder.erase(folder.rfind("/tests/data"));
    return folder + "/flash/usr";
}
inline std::string daPath(const std::string& file) { return usrFolder() + "/xml/DA/" + file; }
inline std::string poPath(const std::string& file) { return usrFolder() + "/xml/PO/" + file; }
inline std::string designPath() { return usrFolder() + "/xml/Config/TarvoxPelko.xml"; }

// Calls visit on the element and every element below it, in document order.
inline void forEachElement(const ticpp::Element& element, const std::function<void(const ticpp::Element&)>& visit)
{
    visit(element);
    for (const ticpp::Element* child = element.FirstChildElement(false); child != nullptr;
         child = child->NextSiblingElement(false))
        forEachElement(*child, visit);
}

inline bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A name as written inside a group, without its scope prefix ("::da_X" is da_X).
inline std::string unscoped(const std::string& name)
{
    const auto at = name.rfind("::");
    return at == std::string::npos ? name : name.substr(at + 2);
}

} // namespace productdata
} // namespace OV2

#endif
