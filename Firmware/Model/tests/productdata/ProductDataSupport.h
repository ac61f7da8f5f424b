#ifndef PELKO_TESTS_PRODUCTDATASUPPORT_H
#define PELKO_TESTS_PRODUCTDATASUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "presets/tools/ProductModel.h"
#include "tunings/tests/configstring/ByteProperties.h"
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

// A measurement chain as the wizard lays it out (Tunora and level assist
// into a 4-in 2-out mixer, then the crossover and the output stages), with a
// two-band crossover and the mono sub output; true when every entry was taken.
inline bool describeMeasurementChain(VellWizardGuiHelper& chain)
{
    ConfigProperties room = bytes({{"NumChans", 2}, {"NumBands", 8}});
    ConfigProperties mixer = bytes({{"NumInputs", 4}, {"NumOutputs", 2}});
    ConfigProperties crossover = bytes({{"NumSlots", 2}, {"NumBands", 2}, {"MonoSub", 1}});
    return chain.addPO("TarvoxTunora", "Tunora", 3, 0, &room) == 1 &&
           chain.addPO("TarvoxLevelAssist", "LevelAssist", 5, 0) == 1 &&
           chain.addPO("TarvoxMixer", "Mixer", 3, 1, &mixer) == 1 &&
           chain.addPO("TarvoxCrossover", "Crossover", 1, 2, &crossover) == 1 &&
           chain.addPO("vellTarvoxPelkoOutputGains", "OutputGains", 1, 3) == 1 &&
           chain.addPO("vellTarvoxPelkoOutputMeters", "OutputMeters", 1, 4) == 1;
}

// The default chain with the graphic EQ split into two mono ones, as the
// wizard builds it for dual-mono EQ; empty when the default has no stereo EQ.
inline std::string dualMonoConfigString(std::string text)
{
    const std::string stereo = "CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,";
    const auto at = text.find(stereo);
    if (at == std::string::npos)
        return {};
    text.replace(at, stereo.size(), "CLASS,TarvoxGEQ,LeftGEQ,NumChans,1,");
    const auto reference = text.find(",StereoGEQ,");
    if (reference == std::string::npos)
        return {};
    text.replace(reference, 11, ",CLASS,TarvoxGEQ,RightGEQ,NumChans,1,");
    return text;
}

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
