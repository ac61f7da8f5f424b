/*
 * Turns the XML elements of an amplifier-data file into nested records and writes single records
 * back as text. Parsing runs from the outside in: the amplifier reads its attributes, then adds
 * one setting per "Specification" child, which in turn adds one level selection per "Data" child.
 * Writing does not nest: createXML gives attributes only, so the lists a record holds do not
 * appear in its text.
 */
#include "records/AmplifierData.h"

#include "records/RecordXml.h"

namespace OV2 {

void AmpData::parse(ticpp::Element& element)
{
    readText(element, "Selection", Selection);
    readFloat(element, "MaxInput", MaxInput);
    readFloat(element, "Gain", Gain);
}

void AmpData::createXML(PyxString& out)
{
    RecordTextWriter("Data").number("Gain", Gain).number("MaxInput", MaxInput).text("Selection", Selection).finish(out);
}

// Adds to Data without clearing it; AmplifierData::parse calls this on a setting it has just
// added, whose Data is still empty.
void AmpSpecs::parse(ticpp::Element& element)
{
    readUnsigned(element, "Selections", Selections);
    readText(element, "SuggestedSelection", SuggestedSelection);
    readText(element, "Sensitivity", Sensitivity);
    readText(element, "MaxAnalogInput", MaxAnalogInput);
    readFlag(element, "Bridge8Ohms", Bridge8Ohms);
    readFlag(element, "Bridge4Ohms", Bridge4Ohms);
    ticpp::Iterator<ticpp::Element> child("Data");
    for (child = child.begin(&element); child != child.end(); ++child) {
        Data.emplace_back();
        Data.back().parse(*child);
    }
}

// AmplifierData::parse looks for children by this same name, so a change here also changes which
// settings are read from files.
const char* const AmpSpecs::ElementName = "Specification";

void AmpSpecs::createXML(PyxString& out)
{
    RecordTextWriter(ElementName)
        .number("Selections", Selections)
        .text("SuggestedSelection", SuggestedSelection)
        .text("Sensitivity", Sensitivity)
        .text("MaxAnalogInput", MaxAnalogInput)
        .flag("Bridge8Ohms", Bridge8Ohms)
        .flag("Bridge4Ohms", Bridge4Ohms)
        .finish(out);
}

void AmplifierData::parse(ticpp::Element& element)
{
    readText(element, "Version", Version);
    readText(element, "Name", Name);
    readText(element, "CodeName", CodeName);
    readText(element, "Brand", Brand);
    readText(element, "Series", Series);
    readText(element, "Model", Model);
    readText(element, "TargetProduct", TargetProduct);
    readText(element, "SourceProduct", SourceProduct);
    readFlag(element, "PoweredSpeaker", PoweredSpeaker);
    readFlag(element, "DSP", DSP);
    Specifications.clear();
    ticpp::Iterator<ticpp::Element> child(AmpSpecs::ElementName);
    for (child = child.begin(&element); child != child.end(); ++child) {
        // The setting is added first and filled in place; if its parse throws, the partly filled
        // setting stays in the list.
        Specifications.emplace_back();
        Specifications.back().parse(*child);
    }
}

void AmplifierData::createXML(PyxString& out)
{
    RecordTextWriter("AmplifierData")
        .textIfSet("Version", Version)
        .textIfSet("Name", Name)
        .textIfSet("CodeName", CodeName)
        .textIfSet("Brand", Brand)
        .textIfSet("Series", Series)
        .textIfSet("Model", Model)
        .flag("PoweredSpeaker", PoweredSpeaker)
        .flag("DSP", DSP)
        .textIfSet("SourceProduct", SourceProduct)
        .textIfSet("TargetProduct", TargetProduct)
        .finish(out);
}

} // namespace OV2
