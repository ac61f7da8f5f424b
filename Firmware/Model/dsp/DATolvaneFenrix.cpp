#include "dsp/DATolvaneFenrix.h"

namespace OV2Tolvane {
namespace {
const char* const kFenrixMeterNames[] = {"NumFilters", "Magnitude", "Frequency", "FilterQ", "FilterMode"};
} // namespace

// In the order of the look-ups at connect, which is not the numbers' order.
DATolvaneFenrix::DATolvaneFenrix(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                                 OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition),
      m_params{{1, "Bypass", {}},          {2, "ContentMode", {}},         {3, "FilterMode", {}},
               {4, "ClearAllFilters", {}}, {5, "ClearLiveFilters", {}},    {6, "MaxTotalFilters", {}},
               {7, "MaxFixedFilters", {}}, {10, "Sensitivity", {}},        {8, "LiveLiftEnable", {}},
               {9, "LiftTime", {}},        {12, "ChannelLogicEnable", {}}, {11, "VirtualHighPass", {}},
               {13, "SetFixedFilter", {}}, {14, "NewFixedFilterFreq", {}}, {15, "NewFixedFilterGain", {}},
               {16, "NewFixedFilterQ", {}}}
{
}

void DATolvaneFenrix::compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath)
{
    className = "CFenrix";
    addLongProperty(properties, "channels", 31);
    setModulePath(modulePath);
}

void DATolvaneFenrix::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
    for (uint32_t meter = 0; meter <= kLastFilterSensor - kFilterCount; ++meter) {
        connectMeter(kFenrixMeterNames[meter], m_meters[meter]);
    }
}

void DATolvaneFenrix::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                          bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        sendElement(bound->id, parameter, index, Coordinate(0, 0));
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

void DATolvaneFenrix::readSensor(uint32_t id, const OV2::DAParameterIndex& index)
{
    if (getBrowser() == nullptr || id < parameterId(kClassId, kFilterCount) ||
        id > parameterId(kClassId, kLastFilterSensor)) {
        return;
    }
    const OV2::DAParameterBase* sensor = getParameterBase(id);
    if (index.column >= sensor->getWidth() || index.row >= sensor->getHeight()) {
        return; // a filter slot the table does not hold
    }
    const uint32_t meter = id - parameterId(kClassId, kFilterCount);
    const int32_t column = meter == 0 ? 0 : static_cast<int32_t>(index.column);
    const float reading = readMeter(m_meters[meter], Coordinate(0, column), kFenrixMeterNames[meter]);
    setParameterFromDouble(id, reading, index);
}

void DATolvaneFenrix::timerTick(unsigned int)
{
    // All five must exist, on every tick, whatever is read.
    getParameterBase(parameterId(kClassId, kFilterCount));
    const OV2::DAParameterBase* filterSensors[kLastFilterSensor - kFirstFilterSensor + 1];
    for (uint32_t n = kFirstFilterSensor; n <= kLastFilterSensor; ++n) {
        filterSensors[n - kFirstFilterSensor] = getParameterBase(parameterId(kClassId, n));
    }
    bool reading = pollSensor(parameterId(kClassId, kFilterCount), OV2::DAParameterIndex(0, 0));
    for (uint32_t n = kFirstFilterSensor; reading && n <= kLastFilterSensor; ++n) {
        if (m_cursor < filterSensors[n - kFirstFilterSensor]->getWidth()) {
            reading = pollSensor(parameterId(kClassId, n), OV2::DAParameterIndex(m_cursor, 0));
        }
    }
    ++m_cursor;
    bool past = true;
    for (const OV2::DAParameterBase* sensor : filterSensors) {
        past = past && m_cursor >= sensor->getWidth();
    }
    if (past) {
        m_cursor = 0;
    }
}

} // namespace OV2Tolvane
