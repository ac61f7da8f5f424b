#include "objects/RTA.h"

#include "addresses/InternalAddress.h"
#include "devices/DAParameter.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/DeviceAbstraction.h"
#include "statevars/SVBase.h"
#include "values/ValueText.h"

namespace {
// Room for 31 levels of the usual range, so the numbers append without
// growing the text.
constexpr size_t kLevelTextReserve = 200;
} // namespace

RTA::RTA(uint16_t classId) : OV2::PyxObject(classId) {}

RTA::RTA(uint32_t objectId, uint16_t classId, const OV2::PyxString& name, const OV2::PyxObjectStructureBase& structure)
    : OV2::PyxObject(objectId, classId, name, structure)
{
}

RTA::~RTA() = default;

void RTA::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    OV2::PyxObject::onSVChange(sv, changed, requester);
    if (sv.getId() != SV_RATE || !changed)
        return;
    // A recall sets the rate with validation off: the DSP follows it too.
    OV2::DeviceAbstraction* da = findDeviceAbstraction(findDeviceAbstractionId("da_RTA"));
    const OV2::PyxString rate = sv.getValueAsString(OV2::Admin, OV2::ControlLawStringFormat(), false);
    if (rate == "Slow")
        da->setParameterFromDouble("p_AveragingTime", SLOW_AVERAGING, OV2::DAParameterIndex(0, 0));
    else if (rate == "Fast")
        da->setParameterFromDouble("p_AveragingTime", FAST_AVERAGING, OV2::DAParameterIndex(0, 0));
}

void RTA::startSensorRead(OV2::SVBase& sv)
{
    OV2::PyxObject::startSensorRead(sv);
    if (sv.getId() != SV_ALL_METERS)
        return;
    OV2::DeviceAbstraction* da = findDeviceAbstraction(DA_ID_LEVELS);
    OV2::DAParameterBase* levels = da->getParameterBase(PARAMETER_LEVELS);
    for (uint32_t band = 0; band < BAND_COUNT; ++band) {
        const OV2::DAParameterIndex index(band, 0);
        // A band still being read keeps its bit: asking again would only
        // delay the cycle.
        if (levels->isDirty(index, false))
            continue;
        m_received &= ~(1u << band);
        da->startSensorRead(PARAMETER_LEVELS, index);
    }
}

void RTA::onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                            OV2::DAParameterBase& parameter)
{
    OV2::PyxObject::onParameterChange(daId, parameterId, index, parameter);
    if (parameterId != PARAMETER_LEVELS || daId != DA_ID_LEVELS || index.column >= BAND_COUNT)
        return;
    m_received |= 1u << index.column;
    if (m_received == ALL_BANDS)
        publishLevels();
}

void RTA::publishLevels()
{
    const OV2::DAParameter<float>& levels = findDeviceAbstraction(DA_ID_LEVELS)->getParameter<float>(PARAMETER_LEVELS);
    const float offset = findSV(SV_GAIN, OV2::Admin)->getValueAsPyxValue(OV2::Admin, false).get<float>();
    // One decimal, trailing zero kept; the float text never exceeds 19
    // characters, so the whole text stays bounded.
    const OV2::StringFormat oneDecimal(1, 0);
    OV2::PyxString text;
    text.reserve(kLevelTextReserve);
    for (uint32_t band = 0; band < BAND_COUNT; ++band) {
        if (band != 0)
            text += ' ';
        OV2::toString(levels.getValue(OV2::DAParameterIndex(band, 0)) + offset, text, oneDecimal);
    }
    findSV(SV_ALL_METERS, OV2::Admin)->setValueFromPyxValue(OV2::PyxValue(text), OV2::Admin, true);
}
