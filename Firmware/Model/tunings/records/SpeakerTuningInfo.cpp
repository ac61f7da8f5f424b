#include "records/SpeakerTuningInfo.h"

namespace OV2 {

void SpeakerTuningInfo::parse(ticpp::Element& element)
{
    readTuningIdentity(element, *this);
    ticpp::Iterator<ticpp::Element> child("Cabinet");
    for (child = child.begin(&element); child != child.end(); ++child) {
        Cabinets.emplace_back();
        Cabinets.back().parse(*child);
    }
}

bool SpeakerTuningInfo::parseStringXML(PyxString& text)
{
    return parseRecordText(text, "SpeakerTuning", [this](ticpp::Element& element) { parse(element); });
}

void SpeakerTuningInfo::createXML(PyxString& out)
{
    RecordTextWriter("SpeakerTuning")
        .textIfSet("Version", Version)
        .textIfSet("Name", Name)
        .textIfSet("CodeName", CodeName)
        .textIfSet("Brand", Brand)
        .textIfSet("Series", Series)
        .numberIfSet("CabinetCount", CabinetCount)
        .flag("Locked", Locked)
        .finish(out);
}

} // namespace OV2
