#ifndef OV2_AMPLIFIERDATA_H
#define OV2_AMPLIFIERDATA_H

// The full records of an amplifier-data file: the amplifier, its
// input-sensitivity settings and each setting's level selections.

#include <cstdint>
#include <vector>

#include "text/PyxString.h"

namespace ticpp {
class Element;
}

namespace OV2 {

// One level selection of an input-sensitivity setting ("Data").
class AmpData {
public:
    virtual ~AmpData() = default;
    void parse(ticpp::Element& element);
    void createXML(PyxString& out);

    PyxString Selection = "0";
    float MaxInput = 0;
    float Gain = 0;
};

// One input-sensitivity setting ("Specification"). Sensitivity and
// MaxAnalogInput are names the database lists and finds, not numbers.
class AmpSpecs {
public:
    // The XML element of one setting, in files and in what createXML writes.
    static const char* const ElementName;

    virtual ~AmpSpecs() = default;
    void parse(ticpp::Element& element);
    void createXML(PyxString& out);

    uint32_t Selections = 0;
    PyxString SuggestedSelection;
    PyxString Sensitivity;
    PyxString MaxAnalogInput;
    bool Bridge8Ohms = false;
    bool Bridge4Ohms = false;
    std::vector<AmpData> Data;
};

// One amplifier-data file (root "AmplifierData").
class AmplifierData {
public:
    virtual ~AmplifierData() = default;
    // Replaces the settings held before, so a reload never doubles them.
    void parse(ticpp::Element& element);
    void createXML(PyxString& out);

    PyxString Version;
    PyxString Name;
    PyxString CodeName;
    PyxString Brand;
    PyxString Series;
    PyxString Model;
    bool PoweredSpeaker = false;
    bool DSP = false;
    PyxString SourceProduct;
    PyxString TargetProduct;
    std::vector<AmpSpecs> Specifications;
};

} // namespace OV2

#endif
