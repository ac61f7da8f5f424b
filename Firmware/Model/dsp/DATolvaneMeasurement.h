#ifndef OV2TOLVANE_DATOLVANEMEASUREMENT_H
#define OV2TOLVANE_DATOLVANEMEASUREMENT_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// What the DSP's measurement blocks (room equalisation, level assist) share:
// each DA parameter is bound to one DSP param or meter by a table, and goes
// to the DSP, comes from it, or both. Element (x, y) is DSP (0, x) in every
// direction. The blocks carry commands, states and results unchanged; the
// setup wizard gives them their meaning.
class DATolvaneMeasurement : public DATolvane {
public:
    // Looks every name up in the table's order.
    void connect(IModuleBrowser* browser) override;
    // A changed element of a parameter that goes to the DSP is sent.
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;
    // Reads one element of a parameter that comes from the DSP and stores it
    // at once, so the caller may take the value right after the call. A
    // failed read throws SensorReadException and changes nothing; an element
    // outside the parameter is refused before anything is asked of the DSP.
    void readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index) override;

protected:
    enum class Way { ToDsp, FromDsp, Both };
    struct Binding {
        uint32_t number;
        const char* name;
        bool meter; // a DSP meter, else a DSP param
        Way way;
        IModuleBrowser::ParamID param;
        IModuleBrowser::MeterID meterId;
    };

    DATolvaneMeasurement(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                         OV2::DeviceAbstractionDefinition* definition, uint32_t classId, std::vector<Binding> bindings);

private:
    const Binding* find(uint32_t id) const;

    const uint32_t m_classId;
    std::vector<Binding> m_bindings;
};

} // namespace OV2Tolvane

#endif
