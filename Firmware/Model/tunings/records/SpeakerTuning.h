#ifndef OV2_SPEAKERTUNING_H
#define OV2_SPEAKERTUNING_H

// The full records of a speaker-tuning file: the tuning, its cabinets, their
// inputs and the inputs' filters, as the tuning choices merge and apply them.

#include <cstdint>
#include <vector>

#include "text/PyxString.h"

namespace ticpp {
class Element;
}

namespace OV2 {

// A crossover filter of an input ("HighPassFilter" or "LowPassFilter").
class BandpassFilter {
public:
    virtual ~BandpassFilter() = default;
    void parse(ticpp::Element& element);

    float Frequency = 0; // hertz
    PyxString Shape;
    bool Present = false; // true once read from the file
};

// One equaliser filter of an input ("Filter").
class InputFilter {
public:
    virtual ~InputFilter() = default;
    void parse(ticpp::Element& element);

    float Frequency = 0; // hertz
    float Gain = 0;
    float Q = 0;
    float Slope = 0;
    PyxString Type;
    PyxString Shape;
    bool Present = false;
};

// One input of a cabinet, driven by one amplifier band ("Input").
class CabinetInput {
public:
    virtual ~CabinetInput() = default;
    void parse(ticpp::Element& element);

    PyxString Type;
    float Impedance = 0;
    float Sensitivity = 0;
    float Gain = 0;
    float Delay = 0; // milliseconds
    PyxString Polarity = "Normal";
    BandpassFilter HighPassFilter;
    BandpassFilter LowPassFilter;
    std::vector<InputFilter> Filters;
};

// One cabinet (a speaker model) of a tuning ("Cabinet").
class Cabinet {
public:
    virtual ~Cabinet() = default;
    void parse(ticpp::Element& element);
    void createXML(PyxString& out);

    PyxString Type;
    PyxString Brand;
    PyxString Series;
    PyxString Model;
    bool Powered = false;
    uint32_t InputCount = 0;
    uint32_t DriverCount = 0;
    bool Locked = false;
    PyxString SourceProduct; // the enclosing tuning's
    PyxString TargetProduct; // the enclosing tuning's
    std::vector<CabinetInput> Inputs;
};

// One tuning file (root "SpeakerTuning").
class SpeakerTuning {
public:
    virtual ~SpeakerTuning() = default;
    void parse(ticpp::Element& element);

    PyxString Version;
    PyxString Name;
    PyxString CodeName;
    PyxString Brand;
    PyxString Series;
    PyxString SourceProduct;
    PyxString TargetProduct;
    uint32_t CabinetCount = 0;
    bool Locked = false;
    std::vector<Cabinet> Cabinets;
};

} // namespace OV2

#endif
