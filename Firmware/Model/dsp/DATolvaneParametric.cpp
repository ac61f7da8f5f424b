/*
 * Drives five DSP params of a parametric equaliser from six DA parameters, for one band or
 * several. m_singleBand, fixed at construction, decides the compile properties, the DSP column and
 * the type check on gain. parameterHasBeenSet picks what to send, and send reads the value back
 * from the DA parameter, so the new value must be stored before the handler runs.
 */
#include "dsp/DATolvaneParametric.h"

#include "properties/PropertyCollection.h"

namespace OV2Tolvane {

DATolvaneParametric::DATolvaneParametric(uint32_t id, const OV2::PyxString& name,
                                         const OV2::DeviceAbstractionInterface& type,
                                         OV2::DeviceAbstractionDefinition* definition, uint32_t classId,
                                         const char* dspClass, bool singleBand)
    : DATolvane(id, name, type, definition), m_classId(classId), m_dspClass(dspClass), m_singleBand(singleBand)
{
}

bool DATolvaneParametric::qFromParameter4(uint8_t filterType)
{
    return filterType == 0 || filterType == 1 || filterType == 20 || filterType == 21;
}

void DATolvaneParametric::compile(Tolvane::String& className, CPropertyCollection& properties,
                                  Tolvane::String& modulePath)
{
    className = m_dspClass;
    addLongProperty(properties, "channels", 1);
    if (!m_singleBand) {
        addLongProperty(properties, "bands", 1);
    }
    setModulePath(modulePath);
}

void DATolvaneParametric::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    requireFloatGain();
    connectParam("Bypass", m_bypass);
    connectParam("Gain", m_gain);
    connectParam("Frequency", m_frequency);
    connectParam("Q", m_q);
    connectParam("Filter Type", m_filterType);
}

void DATolvaneParametric::requireFloatGain() const
{
    if (m_singleBand) {
        getParameter<float>(parameterId(m_classId, 3)); // throws unless a Float32 parameter
    }
}

void DATolvaneParametric::send(uint32_t number, const IModuleBrowser::ParamID& id, const OV2::DAParameterIndex& index)
{
    const Coordinate element(0, m_singleBand ? 0 : static_cast<int32_t>(index.column));
    bool accepted = false;
    getBrowser()->SetValue(id, static_cast<float>(getParameterAsDouble(parameterId(m_classId, number), index)), element,
                           false, &accepted);
}

void DATolvaneParametric::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                              bool changed)
{
    if (getBrowser() != nullptr && changed) {
        // This runs ahead of the id tests, so a single band with a wrong gain type throws before
        // anything is sent and before the base class hears of the set.
        requireFloatGain();
        const uint32_t id = parameter.getId();
        if (id == parameterId(m_classId, 3)) {
            send(3, m_gain, index);
        } else if (id == parameterId(m_classId, 1)) {
            send(1, m_bypass, index);
        } else if (id == parameterId(m_classId, 2)) {
            send(2, m_frequency, index);
        } else if (id >= parameterId(m_classId, 4) && id <= parameterId(m_classId, 6)) {
            // The type is read ahead of the sends, so a failure here leaves the DSP as it was. It
            // is taken at the index being set, so parameter 6 needs an element wherever 4 or 5 has
            // one.
            const uint8_t filterType = getParameter<uint8_t>(parameterId(m_classId, 6)).getValue(index);
            if (id == parameterId(m_classId, 6)) {
                send(6, m_filterType, index);
                send(3, m_gain, index);
                send(2, m_frequency, index);
            }
            // Q goes out whichever of 4, 5 and 6 was set, with the value from the parameter the
            // type selects. Setting parameter 5 while the type is 1 resends parameter 4; the new
            // value of 5 reaches the DSP once a type that uses it is set.
            send(qFromParameter4(filterType) ? 4 : 5, m_q, index);
        }
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
