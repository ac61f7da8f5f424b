#ifndef PELKO_PELKONODE_H
#define PELKO_PELKONODE_H

#include <cstdint>

#include "objects/VD.h"

// The unit's node-level virtual device ("TarvoxPelko"). Its state variables
// carry the console password of the built-in user (write-only), the remote
// shutdown request and the unit's device name.
class PelkoNode : public OV2::VD {
public:
    static constexpr uint16_t CLASS_ID = 1100;
    static constexpr uint16_t SV_ID_PASSWORD = 1;
    static constexpr uint16_t SV_ID_SHUTDOWN = 2;
    static constexpr uint16_t SV_ID_DEVICE_NAME = 3;
    static constexpr const char* SHUTDOWN_WORD = "Yes";

    explicit PelkoNode(uint16_t classId);
    PelkoNode(uint8_t vdId, uint16_t classId, const OV2::PyxString& name, const OV2::PyxObjectStructureBase& structure);
    ~PelkoNode() override;

    // Acts on every set of the three ids, changed or not, after the base's
    // own notification. The shutdown request only counts with validation on.
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;

protected:
    // The password is only written and compared at login: no console reads
    // it, lists it or hears of its changes.
    bool isSVWriteOnly(uint16_t svId) const override;
};

#endif
