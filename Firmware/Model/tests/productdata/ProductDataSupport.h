#ifndef PELKO_TESTS_PRODUCTDATASUPPORT_H
#define PELKO_TESTS_PRODUCTDATASUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "program/ModelInit.h"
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

// The DA files the model reads at start-up, in its order (the mixer twice),
// followed by the preset store's own file, which is read after them.
inline const std::vector<std::string>& daReads() { return modelDAFiles(); }

struct ClassFile {
    std::string file;
    unsigned classId;
    std::string className; // the registry name the model's creators use
};

inline const std::vector<ClassFile>& classFiles()
{
    static const std::vector<ClassFile> files = {
        {"vellCompressor.xml", 1701, "Compressor"},
        {"vellCrossover.xml", 1706, "TarvoxCrossover"},
        {"vellDelay.xml", 1704, "TarvoxDelay"},
        {"vellPelkoOutputGains.xml", 1711, "vellTarvoxPelkoOutputGains"},
        {"vellGraphicEQ.xml", 1700, "Geq"},
        {"vellLimiter.xml", 1702, "Limiter"},
        {"vellPelkoInputMeters.xml", 1720, "vellTarvoxPelkoInputMeters"},
        {"vellPelkoOutputMeters.xml", 1721, "vellTarvoxPelkoOutputMeters"},
        {"vellPEQ.xml", 1705, "Peq"},
        {"vellTunora.xml", 1713, "TarvoxTunora"},
        {"vellTunoraPEQ.xml", 1712, "TarvoxPelkoTunoraPEQ"},
        {"vellLevelAssist.xml", 1714, "TarvoxLevelAssist"},
        {"vellMixer.xml", 1707, "vellMixer"},
        {"vellRTA.xml", 1708, "RTA"},
        {"vellSubHarmonicSynth.xml", 1723, "TarvoxSubHarmonicSynth"},
        {"vellFenrix.xml", 1722, "TarvoxFenrix"},
        {"vellSignalGen.xml", 1725, "TarvoxSignalGenerator"},
        {"vellWire.xml", 1724, "TarvoxWire"},
        {"vellWizard.xml", 1732, "vellPelkoWizard"},
        {"vellPelkoSetupWizard.xml", 1731, "vellPelkoWizardChoices"},
        {"Preset.xml", 1710, "TarvoxPresets"},
    };
    return files;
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
