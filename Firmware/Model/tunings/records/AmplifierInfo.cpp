#include "records/AmplifierInfo.h"

#include "records/CabinetInfo.h"

namespace OV2 {

namespace {
// 0 for the brand listed first, 2 for "Custom", 1 for every other brand.
int brandRank(const std::string& brand)
{
    if (compareNoCase(brand, "Ambrel") == 0)
        return 0;
    return compareNoCase(brand, CustomString) == 0 ? 2 : 1;
}
} // namespace

bool AmplifierInfo::operator<(const AmplifierInfo& other) const
{
    const int rankA = brandRank(Brand);
    const int rankB = brandRank(other.Brand);
    if (rankA != rankB)
        return rankA < rankB;
    if (rankA == 2)
        return false; // all custom amplifiers are one entry
    int c = compareNoCase(Brand, other.Brand);
    if (c == 0)
        c = compareNoCase(Series, other.Series);
    if (c == 0)
        c = compareNoCase(Model, other.Model);
    return c < 0;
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

void AmplifierInfo::parseFilename(const PyxString& name)
{
    PyxString* fields[] = {&Brand, &Series, &Model};
    std::size_t start = 0;
    for (PyxString* field : fields) {
        if (start > name.size())
            return;
        const std::size_t end = name.find('_', start);
        *field = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? name.size() + 1 : end + 1;
    }
}

} // namespace OV2
