/*
 * Reads, orders and writes the identity of one amplifier. An "AmplifierInfo" text and an
 * "AmplifierData" root go through the same parse, which picks out the attributes that have a field
 * here, while parseFilename fills only the brand, series and model.
 */
#include "records/AmplifierInfo.h"

#include "records/IdentityOrder.h"

namespace OV2 {

bool AmplifierInfo::operator<(const AmplifierInfo& other) const
{
    return identityLess(*this, other, "Ambrel", true); // all custom amplifiers are one entry
}

void AmplifierInfo::parse(ticpp::Element& element)
{
    readText(element, "Version", Version);
    readText(element, "Brand", Brand);
    readText(element, "Series", Series);
    readText(element, "Model", Model);
    readFlag(element, "PoweredSpeaker", PoweredSpeaker);
    readFlag(element, "DSP", DSP);
    readText(element, "TargetProduct", TargetProduct);
}

bool AmplifierInfo::parseStringXML(const PyxString& text)
{
    return parseRecordText(text, "AmplifierInfo", [this](ticpp::Element& element) { parse(element); });
}

bool AmplifierInfo::parseAmplifierDataElement(const PyxString& text)
{
    return parseRecordText(text, "AmplifierData", [this](ticpp::Element& element) { parse(element); });
}

void AmplifierInfo::createXML(PyxString& out) const
{
    RecordTextWriter("AmplifierInfo")
        .textIfSet("Brand", Brand)
        .textIfSet("Series", Series)
        .textIfSet("Model", Model)
        .flag("PoweredSpeaker", PoweredSpeaker)
        .flag("DSP", DSP)
        .textIfSet("TargetProduct", TargetProduct)
        .textIfSet("Version", Version)
        .finish(out);
}

// An extension is not removed and a fourth part is dropped: "A_B_C.hdf" gives the model "C.hdf".
void AmplifierInfo::parseFilename(const PyxString& name)
{
    PyxString* fields[] = {&Brand, &Series, &Model};
    std::size_t start = 0;
    for (PyxString* field : fields) {
        // Fields without a part keep their old values: "A_B" sets Brand and Series but not Model.
        if (start > name.size())
            return;
        const std::size_t end = name.find('_', start);
        *field = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // One past the size means no part is left. After a trailing underscore start only equals
        // the size, so "A_" still sets Series, to an empty text.
        start = end == std::string::npos ? name.size() + 1 : end + 1;
    }
}

} // namespace OV2
