#ifndef OV2_CABINETINFO_H
#define OV2_CABINETINFO_H

#include <cstdint>

#include "records/RecordXml.h"
#include "text/PyxString.h"

namespace OV2 {

// The identity of one cabinet: what the database sorts and lists, and what
// the wizard's speaker choices carry as a one-line record text.
class CabinetInfo {
public:
    virtual ~CabinetInfo() = default;

    // The cabinet order: brand "Tessik" first, "Custom" last, then the other
    // brands, the series and the model without regard to letter case. The
    // special brands are recognised in any letter case, so case variants of
    // one brand, series and model stay equivalent (a strict weak order).
    virtual bool operator<(const CabinetInfo& other) const;

    void parse(ticpp::Element& element);
    bool parseStringXML(PyxString& text);
    void createXML(PyxString& out);
    bool isCustom() const;

    PyxString Type;
    PyxString Brand;
    PyxString Series;
    PyxString Model;
    bool Powered = false;
    uint32_t InputCount = 0;
    uint32_t DriverCount = 0;
    bool Locked = false;
};

// The brand of user-defined speakers and amplifiers.
extern const PyxString CustomString;

// What a "Cabinet" element and the two cabinet records share, read and
// written in the same order by Cabinet and CabinetInfo.
template <class Record> void readCabinetIdentity(const ticpp::Element& element, Record& record)
{
    readText(element, "Type", record.Type);
    readText(element, "Brand", record.Brand);
    readText(element, "Series", record.Series);
    readText(element, "Model", record.Model);
    readFlag(element, "Powered", record.Powered);
    readUnsigned(element, "InputCount", record.InputCount);
    readUnsigned(element, "DriverCount", record.DriverCount);
    readFlag(element, "Locked", record.Locked);
}

template <class Record> RecordTextWriter writeCabinetIdentity(const Record& record)
{
    RecordTextWriter writer("Cabinet");
    writer.raw(" Version = '1'")
        .textIfSet("Brand", record.Brand)
        .textIfSet("Series", record.Series)
        .textIfSet("Model", record.Model)
        .textIfSet("Type", record.Type)
        .numberIfSet("InputCount", record.InputCount)
        .numberIfSet("DriverCount", record.DriverCount)
        .flag("Powered", record.Powered);
    return writer;
}

} // namespace OV2

#endif
