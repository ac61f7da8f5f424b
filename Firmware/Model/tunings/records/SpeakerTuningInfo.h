#ifndef OV2_SPEAKERTUNINGINFO_H
#define OV2_SPEAKERTUNINGINFO_H

#include <cstdint>
#include <vector>

#include "records/CabinetInfo.h"

namespace OV2 {

// Summary of one tuning file: its identity and its cabinets' identities.
class SpeakerTuningInfo {
public:
    virtual ~SpeakerTuningInfo() = default;

    void parse(ticpp::Element& element);
    bool parseStringXML(PyxString& text);
    void createXML(PyxString& out);

    PyxString FilePath; // set by the database, never read from the file
    PyxString Version;
    PyxString Name;
    PyxString CodeName;
    PyxString Brand;
    PyxString Series;
    PyxString SourceProduct;
    PyxString TargetProduct;
    uint32_t CabinetCount = 0;
    bool Locked = false;
    std::vector<CabinetInfo> Cabinets;
};

// The attributes of a "SpeakerTuning" root that the full and the summary
// records share; "ClassName" overrides "CodeName".
template <class Record> void readTuningIdentity(const ticpp::Element& element, Record& record)
{
    readText(element, "Version", record.Version);
    readText(element, "Name", record.Name);
    readText(element, "CodeName", record.CodeName);
    readText(element, "Brand", record.Brand);
    readText(element, "Series", record.Series);
    readText(element, "ClassName", record.CodeName);
    readText(element, "TargetProduct", record.TargetProduct);
    readText(element, "SourceProduct", record.SourceProduct);
    readUnsigned(element, "CabinetCount", record.CabinetCount);
    readFlag(element, "Locked", record.Locked);
}

} // namespace OV2

#endif
