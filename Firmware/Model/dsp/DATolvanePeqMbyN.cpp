/*
 * Controls a grid of equaliser bands in which each channel and band has DSP params under names of
 * its own. connect takes the grid's shape from parameter 3 and resolves one address per param,
 * channel and band; parameterHasBeenSet turns an element into a slot in those arrays, and send
 * uses the slot. m_width, m_height and m_ids are set together in connect and must stay in step.
 */
#include "dsp/DATolvanePeqMbyN.h"

#include <string>

#include "exceptions/Exceptions.h"

namespace OV2Tolvane {
namespace {
// Indexed by Param, so the order here must match the values of that enum.
const char* const kNames[] = {"Bypass", "Gain", "Frequency", "Q", "Filter Type"};
} // namespace

DATolvanePeqMbyN::DATolvanePeqMbyN(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                                   OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition)
{
}

void DATolvanePeqMbyN::compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath)
{
    className = "CPeqMbyN";
    addLongProperty(properties, "channels", 1);
    addLongProperty(properties, "bands", 1);
    setModulePath(modulePath);
}

void DATolvanePeqMbyN::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    const OV2::DAParameter<float>& gain = getParameter<float>(parameterId(kClassId, 3));
    m_width = gain.getWidth();
    m_height = gain.getHeight();
    for (auto& ids : m_ids) {
        ids.assign(static_cast<std::size_t>(m_width) * m_height, IModuleBrowser::ParamID());
    }
    for (uint32_t channel = 0; channel < m_width; ++channel) {
        for (uint32_t band = 0; band < m_height; ++band) {
            // Channels and bands count from 0, so the gain of channel 1, band 2 is looked up as
            // "Channel 1 Band 2/Gain".
            const std::string prefix = "Channel " + std::to_string(channel) + " Band " + std::to_string(band) + "/";
            for (int param = 0; param < kParams; ++param) {
                // The channel runs fastest: with a width of 4, channel 1 of band 2 is slot 1 + 4 *
                // 2 = 9. parameterHasBeenSet computes the slot by the same rule, and the two must
                // change together.
                connectParam((prefix + kNames[param]).c_str(), m_ids[param][channel + m_width * band]);
            }
        }
    }
}

// The slot alone selects channel and band, so the coordinate stays (0, 0) and index serves just to
// read the DA value.
void DATolvanePeqMbyN::send(uint32_t number, Param param, std::size_t element, const OV2::DAParameterIndex& index)
{
    bool accepted = false;
    getBrowser()->SetValue(m_ids[param][element],
                           static_cast<float>(getParameterAsDouble(parameterId(kClassId, number), index)),
                           Coordinate(0, 0), false, &accepted);
}

void DATolvanePeqMbyN::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                           bool changed)
{
    const uint32_t id = parameter.getId();
    if (getBrowser() != nullptr && changed) {
        // Fetched on every changed set while connected, so a parameter 3 that does not hold floats
        // throws even when another parameter was set.
        const OV2::DAParameter<float>& gain = getParameter<float>(parameterId(kClassId, 3));
        const bool driven = id >= parameterId(kClassId, 1) && id <= parameterId(kClassId, 6);
        // The address arrays have the shape parameter 3 had at connect: an
        // element outside it, or a parameter 3 reshaped since, has no
        // address of its own.
        if (driven && (index.column >= m_width || index.row >= m_height || gain.getWidth() != m_width ||
                       gain.getHeight() != m_height)) {
            // The throw comes before any send, and the base class is not told of the set either.
            throw OV2::BadDAParameterIndexException(id, index);
        }
        const std::size_t element = index.column + static_cast<std::size_t>(m_width) * index.row;
        if (id == parameterId(kClassId, 3)) {
            send(3, kGain, element, index);
        } else if (id == parameterId(kClassId, 1)) {
            send(1, kBypass, element, index);
        } else if (id == parameterId(kClassId, 2)) {
            send(2, kFrequency, element, index);
        } else if (id == parameterId(kClassId, 4)) {
            // Parameters 4 and 5 share one DSP address and are sent whatever the filter type, so
            // the DSP holds the last one sent.
            send(4, kQ, element, index);
        } else if (id == parameterId(kClassId, 5)) {
            send(5, kQ, element, index);
        } else if (id == parameterId(kClassId, 6)) {
            const uint8_t filterType = getParameter<uint8_t>(id).getValue(index);
            send(6, kFilterType, element, index);
            send(3, kGain, element, index);
            send(2, kFrequency, element, index);
            // Type 1 takes Q from parameter 4; every other type, 0 included, takes it from
            // parameter 5.
            send(filterType == 1 ? 4 : 5, kQ, element, index);
        }
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
