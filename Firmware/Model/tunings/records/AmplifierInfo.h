#ifndef OV2_AMPLIFIERINFO_H
#define OV2_AMPLIFIERINFO_H

#include "records/RecordXml.h"
#include "text/PyxString.h"

namespace OV2 {

// The identity of one amplifier: what the database sorts and lists, and what
// the wizard's amplifier choices carry as a one-line record text.
class AmplifierInfo {
public:
    virtual ~AmplifierInfo() = default;

    // The amplifier order: brand "Ambrel" first, "Custom" last, then brand,
    // series and model without regard to letter case. Every "Custom"
    // amplifier is equivalent to every other, whatever its series and model;
    // the special brands are recognised in any letter case (a strict weak order).
    virtual bool operator<(const AmplifierInfo& other) const;

    // An "AmplifierInfo" element or an "AmplifierData" root.
    void parse(ticpp::Element& element);
    bool parseStringXML(const PyxString& text);
    bool parseAmplifierDataElement(const PyxString& text);
    void createXML(PyxString& out) const;
    // Brand, series and model from the first three underscore-separated parts.
    void parseFilename(const PyxString& name);

    PyxString Brand;
    PyxString Series;
    PyxString Model;
    bool PoweredSpeaker = false;
    bool DSP = false;
    PyxString TargetProduct;
    PyxString Version;
};

} // namespace OV2

#endif
