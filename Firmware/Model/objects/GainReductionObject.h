#ifndef MODEL_OBJECTS_GAINREDUCTIONOBJECT_H
#define MODEL_OBJECTS_GAINREDUCTIONOBJECT_H

#include <cstdint>

#include "devices/DAParameter.h"
#include "objects/PyxObject.h"

namespace OV2 {
class DeviceAbstraction;
class PyxObjectSettings;
class PyxObjectStructureBase;
} // namespace OV2

// What the compressor and the limiter objects share: their gain-reduction
// meter SV shows the DSP block's "Gain Reduction" meter with its sign
// flipped, read when a client asks for the SV. Everything else of the two
// objects reaches the DSP through the bindings of their class files.
class GainReductionObject : public OV2::PyxObject {
public:
    // Where the meter lives: the block DA's id within the object, the meter
    // parameter's id and the SV that shows it.
    struct Meter {
        uint32_t daId;
        uint32_t parameterId;
        uint16_t svId;
    };

    GainReductionObject(uint16_t classId, const Meter& meter);
    GainReductionObject(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                        const OV2::PyxObjectStructureBase& structure, const Meter& meter);

    // Looks up the block DA and its Float32 meter parameter
    // (BadDeviceAbstractionException, BadDAParameterException,
    // BadDAParameterTypeException).
    void init(const OV2::PyxObjectSettings& settings) override;
    // A read of the meter SV asks the block DA to read the DSP meter.
    using PyxObject::startSensorRead;
    void startSensorRead(OV2::SVBase& sv) override;
    // Each meter reading, changed or not, sets the SV to minus the reading.
    void onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                           OV2::DAParameterBase& parameter) override;

private:
    Meter m_meter;
    OV2::DeviceAbstraction* m_blockDA = nullptr;        // owned by the object
    OV2::DAParameter<float>* m_gainReduction = nullptr; // owned by the DA
};

#endif
