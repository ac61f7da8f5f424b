#include "wizard/SetupChoiceSVs.h"

#include "addresses/InternalAddress.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/PyxObject.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"

namespace OV2 {
namespace setupchoices {

namespace {

const PyxString kCurrentChoices = "SetupWizardCurrentChoices";

SVBase& svNamed(PyxObject& choices, const PyxString& name)
{
    return *choices.findSV(choices.findSV(name, Admin, true), Admin);
}

} // namespace

PyxObject& currentChoices(PyxObject& wizard)
{
    return *wizard.getParentObject()->findChildObject(kCurrentChoices, Admin, true);
}

SV<PyxString>& textSV(PyxObject& choices, const PyxString& name)
{
    return dynamic_cast<SV<PyxString>&>(svNamed(choices, name));
}

SV<uint32_t>& numberSV(PyxObject& choices, const PyxString& name)
{
    return dynamic_cast<SV<uint32_t>&>(svNamed(choices, name));
}

PyxString read(const SVBase& sv) { return sv.getValueAsString(Admin, ControlLawStringFormat(), false); }

void write(SVBase& sv, const PyxString& text) { sv.setValueFromString(text, Admin, true); }

void offer(SV<uint32_t>& sv, const std::vector<PyxString>& names)
{
    sv.setEnums(names);
    sv.setMax(names.empty() ? 0u : static_cast<uint32_t>(names.size() - 1));
}

bool parseRecord(const PyxString& text, AmplifierInfo& record)
{
    AmplifierInfo parsed;
    if (!parsed.parseStringXML(text))
        return false;
    record = parsed;
    return true;
}

bool parseRecord(const PyxString& text, CabinetInfo& record)
{
    CabinetInfo parsed;
    PyxString copy = text;
    if (!parsed.parseStringXML(copy))
        return false;
    record = parsed;
    return true;
}

AmplifierInfo amplifierOf(const PyxString& text)
{
    AmplifierInfo record;
    parseRecord(text, record);
    return record;
}

CabinetInfo cabinetOf(const PyxString& text)
{
    CabinetInfo record;
    parseRecord(text, record);
    return record;
}

} // namespace setupchoices
} // namespace OV2
