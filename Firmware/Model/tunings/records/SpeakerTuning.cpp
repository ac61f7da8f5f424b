#include "records/SpeakerTuning.h"

#include "records/CabinetInfo.h"
#include "records/RecordXml.h"
#include "records/SpeakerTuningInfo.h"

namespace OV2 {

void BandpassFilter::parse(ticpp::Element& element)
{
    Present = true;
    readFrequency(element, Frequency);
    readText(element, "Shape", Shape);
}

void InputFilter::parse(ticpp::Element& element)
{
    Present = true;
    readFrequency(element, Frequency);
    readFloat(element, "Gain", Gain);
    readFloat(element, "Q", Q);
    readText(element, "Type", Type);
    readText(element, "Shape", Shape);
    readFloat(element, "Slope", Slope);
}

void CabinetInput::parse(ticpp::Element& element)
{
    readText(element, "Type", Type);
    readFloat(element, "Impedance", Impedance);
    readFloat(element, "Sensitivity", Sensitivity);
    ticpp::Iterator<ticpp::Element> child;
    for (child = child.begin(&element); child != child.end(); ++child) {
        const std::string name = child->Value();
        if (name == "Filter") {
            Filters.emplace_back();
            Filters.back().parse(*child);
        } else if (name == "HighPassFilter") {
            HighPassFilter.parse(*child);
        } else if (name == "LowPassFilter") {
            LowPassFilter.parse(*child);
        } else if (name == "Gain") {
            readFloat(*child, "Level", Gain);
        } else if (name == "Delay" || name == "PreDelay") {
            readTime(*child, Delay);
        } else if (name == "Polarity") {
            bool invert = false;
            readFlag(*child, "Invert", invert);
            Polarity = invert ? "Inverted" : "Normal";
        }
    }
}

void Cabinet::parse(ticpp::Element& element)
{
    readCabinetIdentity(element, *this);
    ticpp::Iterator<ticpp::Element> child("Input");
    for (child = child.begin(&element); child != child.end(); ++child) {
        Inputs.emplace_back();
        Inputs.back().parse(*child);
    }
}

void Cabinet::createXML(PyxString& out) { writeCabinetIdentity(*this).finish(out); }

void SpeakerTuning::parse(ticpp::Element& element)
{
    readTuningIdentity(element, *this);
    ticpp::Iterator<ticpp::Element> child("Cabinet");
    for (child = child.begin(&element); child != child.end(); ++child) {
        Cabinets.emplace_back();
        Cabinet& cabinet = Cabinets.back();
        cabinet.parse(*child);
        cabinet.TargetProduct = TargetProduct;
        cabinet.SourceProduct = SourceProduct;
    }
}

} // namespace OV2
