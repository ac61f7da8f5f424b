#ifndef DADEFAULT_H
#define DADEFAULT_H

#include <cstdint>
#include <map>

#include "browser/IModuleBrowser.h"
#include "objects/DeviceAbstraction.h"

class DSPDriver;

// A device abstraction bound to existing DSP params and meters by name, with
// no block class of its own: every instance property "p_<name>" binds the
// parameter named "p_<name>" to the DSP path "Pelko Root/" + its value.
// Sensor parameters read meters, the others write params. It needs no
// compile: the DSP objects must exist already. It reaches the DSP through
// the DSP driver's value helpers, under the driver's lock.
class DADefault : public OV2::DeviceAbstraction {
public:
    // Binds through the process's DSP driver, taken at init.
    DADefault(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
              OV2::DeviceAbstractionDefinition* definition);
    // Binds through the driver given (which outlives the DA).
    DADefault(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
              OV2::DeviceAbstractionDefinition* definition, DSPDriver& driver);
    ~DADefault() override;

    // Binds the parameters, then initialises the device abstraction. A "p_"
    // property that names no parameter throws BadDAParameterException. A
    // path the DSP lacks is reported by the driver and binds the empty id.
    void init() override;
    // Sends the dirty elements of bound params and reads the dirty elements
    // of bound sensors, column by column. Nothing reaches a driver that is
    // not started.
    void updateHardware() override;

    const std::map<uint32_t, IModuleBrowser::ParamID>& getParamIds() const { return m_paramIds; }
    const std::map<uint32_t, IModuleBrowser::MeterID>& getMeterIds() const { return m_meterIds; }

private:
    void transfer(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index);
    bool linkUp() const;

    DSPDriver* m_driver = nullptr;
    std::map<uint32_t, IModuleBrowser::ParamID> m_paramIds;
    std::map<uint32_t, IModuleBrowser::MeterID> m_meterIds;
};

#endif
