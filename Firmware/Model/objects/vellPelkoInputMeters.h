#ifndef MODEL_VELLPELKOINPUTMETERS_H
#define MODEL_VELLPELKOINPUTMETERS_H

#include <cstdint>

#include "devices/DAParameter.h"
#include "objects/PyxObject.h"

namespace OV2 {
class DeviceAbstraction;
}

// The meters of the two input channels. The level SVs reach the level-meter
// DSP blocks through the class file's bindings; the class adds one clip flag
// per channel, a Byte sensor SV that is 1 while the channel's last level
// reading is above -1.0 and 0 otherwise, set again on every meter report.
class vellPelkoInputMeters : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1720;

    static constexpr uint32_t DA_ID_LEFT = 2;
    static constexpr uint32_t DA_ID_RIGHT = 3;
    static constexpr uint16_t SV_ID_LEFT_CLIP = 2;
    static constexpr uint16_t SV_ID_RIGHT_CLIP = 3;
    // The level-meter block's "Level" reading (DA class 115, parameter 3).
    static constexpr uint32_t LEVEL_PARAMETER_ID = (115u << 16) + 3u;
    // A reading above this sets the clip flag.
    static constexpr float CLIP_LEVEL = -1.0f;

    explicit vellPelkoInputMeters(uint16_t classId);
    vellPelkoInputMeters(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                         const OV2::PyxObjectStructureBase& structure);
    ~vellPelkoInputMeters() override;

    // Looks up both meter DAs and their level parameters: BadDeviceAbstraction-,
    // BadDAParameter- or BadDAParameterTypeException when one is missing or
    // not Float32.
    void init(const OV2::PyxObjectSettings& settings) override;
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;
    // A read of a clip flag asks its channel's meter for a fresh level.
    using PyxObject::startSensorRead;
    void startSensorRead(OV2::SVBase& sv) override;
    void onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                           OV2::DAParameterBase& parameter) override;

private:
    void setClipFlag(uint16_t svId, const OV2::DAParameter<float>& level);

    // Set by init; neither is owned.
    OV2::DeviceAbstraction* m_leftMeter = nullptr;
    OV2::DeviceAbstraction* m_rightMeter = nullptr;
    OV2::DAParameter<float>* m_leftLevel = nullptr;
    OV2::DAParameter<float>* m_rightLevel = nullptr;
};

#endif
