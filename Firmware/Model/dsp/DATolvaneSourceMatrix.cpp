/*
 * Turns a source number per output into a row of mixer gains. compile reads the input count and
 * connect finds the gain's id; sendRow needs both. Until compile has run the count is 0 and a row
 * sends nothing.
 */
#include "dsp/DATolvaneSourceMatrix.h"

#include "properties/PropertyCollection.h"

namespace OV2Tolvane {
namespace {
constexpr float kOpen = 0.0f;
constexpr float kClosed = -1000.0f;
} // namespace

DATolvaneSourceMatrix::DATolvaneSourceMatrix(uint32_t id, const OV2::PyxString& name,
                                             const OV2::DeviceAbstractionInterface& type,
                                             OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{1, "Gain", {}}}
{
}

void DATolvaneSourceMatrix::compile(Tolvane::String& className, CPropertyCollection& properties,
                                    Tolvane::String& modulePath)
{
    className = "CMixer";
    // The default is a uint8_t to match the type get asks for. A property of another type throws
    // here, leaving m_inputs as it was.
    m_inputs = getProperty("inputs", OV2::PyxValue(uint8_t{1})).get<uint8_t>();
    properties.Add(TProperty<long>("inputs", static_cast<long>(m_inputs)));
    addLongProperty(properties, "outputs", 1);
    setModulePath(modulePath);
}

void DATolvaneSourceMatrix::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
}

void DATolvaneSourceMatrix::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                                bool changed)
{
    if (forwarded(m_params, kClassId, parameter, changed) != nullptr) {
        try {
            sendRow(index);
        } catch (const OV2::OV2Exception&) {
            // The DA holds the new value whatever the DSP was sent: its
            // object hears of it before the caller hears of the fault.
            DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
            // Rethrowing skips the call below, so the base class is told once on either path.
            throw;
        }
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

void DATolvaneSourceMatrix::sendRow(const OV2::DAParameterIndex& index)
{
    const uint32_t source = getParameter<uint32_t>(parameterId(kClassId, 1)).getValue(index);
    // The whole row is sent, so the input chosen before is closed too. With 4 inputs and source 2
    // at column 1, (1, 2) gets 0 dB and (1, 0), (1, 1) and (1, 3) get -1000. A source of 4 or more
    // matches no input and closes them all.
    for (unsigned int input = 0; input < m_inputs; ++input) {
        bool accepted = false;
        getBrowser()->SetValue(m_params[0].id, input == source ? kOpen : kClosed,
                               Coordinate(static_cast<int32_t>(index.column), static_cast<int32_t>(input)), false,
                               &accepted);
    }
}

} // namespace OV2Tolvane
