/*
 * Carries out what a write to one of three state variables asks for: a new password for the
 * built-in user, a platform shutdown or a new node name. The base class is notified first, then
 * the value is read back from the state variable as text and handed on; the object keeps no copy
 * of it.
 */
#include "node/PelkoNode.h"

#include "addresses/InternalAddress.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "security/SecurityManager.h"
#include "security/User.h"
#include "statevars/SVBase.h"
#include "system/SystemShutdown.h"

using OV2::Admin;

PelkoNode::PelkoNode(uint16_t classId) : OV2::VD(classId) {}

PelkoNode::PelkoNode(uint8_t vdId, uint16_t classId, const OV2::PyxString& name,
                     const OV2::PyxObjectStructureBase& structure)
    : OV2::VD(vdId, classId, name, structure)
{
}

PelkoNode::~PelkoNode() = default;

void PelkoNode::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    OV2::VD::onSVChange(sv, changed, requester);
    switch (sv.getId()) {
    case SV_ID_PASSWORD: {
        const OV2::PyxString text = sv.getValueAsString(Admin, OV2::ControlLawStringFormat(), true);
        getDevice()->getSecurityManager()->findUser(OV2::ADMIN_USER).setPassword(text);
        break;
    }
    // With validation off the text is not even compared, so a "Yes" that a recall brings back does
    // not shut the unit down.
    case SV_ID_SHUTDOWN:
        if (isValidationEnabled() && sv.getValueAsString(Admin, OV2::ControlLawStringFormat(), true) == SHUTDOWN_WORD)
            Platform::requestSystemShutdown();
        break;
    case SV_ID_DEVICE_NAME: {
        const OV2::PyxString text = sv.getValueAsString(Admin, OV2::ControlLawStringFormat(), true);
        getParentNode()->getNodeManagerVD()->setAttributeValueFromString(1, text, Admin);
        break;
    }
    default: break;
    }
}

bool PelkoNode::isSVWriteOnly(uint16_t svId) const { return svId == SV_ID_PASSWORD; }
