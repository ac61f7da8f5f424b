/*
 * Parses a configuration string and reports which named objects it holds, deriving the crossover
 * type from two properties of the crossover object. Without that object the type keeps its initial
 * value and nothing is printed.
 */
#include "mailbox/LoadedConfiguration.h"

#include <cstdint>

#include "configstring/VellWizardGuiHelper.h"

LoadedConfiguration readLoadedConfiguration(const OV2::PyxString& configString, std::ostream& out)
{
    OV2::VellWizardGuiHelper parser;
    parser.setConfigString(configString);
    LoadedConfiguration loaded;
    loaded.stereoMixer = parser.pcFindPoFromName("StereoMixer") != nullptr;
    loaded.stereoGeq = parser.pcFindPoFromName("StereoGEQ") != nullptr;
    const OV2::ConfigObject* crossover = parser.pcFindPoFromName("Crossover");
    if (crossover == nullptr)
        return loaded;
    // The slot count is only printed. A crossover that names none of these properties counts as 3
    // bands, hence type 4.
    const std::string slots = crossover->getProperty("NumSlots", OV2::PyxValue(uint8_t(2))).toString();
    const std::string bands = crossover->getProperty("NumBands", OV2::PyxValue(uint8_t(3))).toString();
    const std::string monoSub = crossover->getProperty("MonoSub", OV2::PyxValue(uint8_t(0))).toString();
    out << "Crossover : slots    : " << slots << "\n";
    out << "Crossover : bands    : " << bands << "\n";
    out << "Crossover : mono sub : " << monoSub << std::endl;
    // Values are compared as text: 2 bands with a MonoSub other than "0" give 3. With 3 bands
    // MonoSub is ignored, and other band counts leave the type unchanged.
    if (bands == "1")
        loaded.crossoverType = monoSub == "0" ? 0 : 1;
    else if (bands == "2")
        loaded.crossoverType = monoSub == "0" ? 2 : 3;
    else if (bands == "3")
        loaded.crossoverType = 4;
    return loaded;
}
