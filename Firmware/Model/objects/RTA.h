#ifndef MODEL_RTA_H
#define MODEL_RTA_H

#include <cstdint>

#include "objects/PyxObject.h"

// The real-time analyser: switches the DSP analyser's averaging between slow
// and fast, and publishes its 31 band levels, each raised by the user's
// offset, as one text SV ("-50.0 -48.3 ...") that the controller draws.
//
// A cycle starts when a client asks for the text (a sensor read of SV 9): the
// object asks the DSP client to read every band without a read pending, and
// publishes the text once all 31 bands have arrived. Not thread-safe: the
// model's global lock serialises every call.
class RTA : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1708;
    static constexpr const char* CLASS_NAME = "RTA";

    static constexpr uint16_t SV_RATE = 1;
    static constexpr uint16_t SV_GAIN = 2;
    static constexpr uint16_t SV_ALL_METERS = 9;
    static constexpr uint32_t DA_ID_LEVELS = 2;
    static constexpr uint32_t PARAMETER_LEVELS = (110u << 16) | 2u;
    static constexpr uint32_t BAND_COUNT = 31;
    static constexpr uint32_t ALL_BANDS = (1u << BAND_COUNT) - 1u;
    // Averaging times (ms) of the two rates.
    static constexpr double SLOW_AVERAGING = 350.0;
    static constexpr double FAST_AVERAGING = 25.0;

    explicit RTA(uint16_t classId);
    RTA(uint32_t objectId, uint16_t classId, const OV2::PyxString& name, const OV2::PyxObjectStructureBase& structure);
    ~RTA() override;

    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;
    using OV2::PyxObject::startSensorRead;
    void startSensorRead(OV2::SVBase& sv) override;
    void onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                           OV2::DAParameterBase& parameter) override;

    // Bit b is set once band b has arrived since its read was last started.
    uint32_t getReceivedMask() const { return m_received; }

private:
    void publishLevels();

    uint32_t m_received = 0;
};

#endif
