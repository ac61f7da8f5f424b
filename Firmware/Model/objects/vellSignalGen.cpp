/*
 * Translates the selector's text into parameter writes on the generator DA. onSVChange lets the
 * base class handle the change first, then picks out the selector by its definition's name. The DA
 * is looked up by name on each selector change, so no pointer is kept between calls.
 */
#include "objects/vellSignalGen.h"

#include "addresses/InternalAddress.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/DeviceAbstraction.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVBase.h"
#include "values/DAParameterIndex.h"

vellSignalGen::vellSignalGen(uint16_t classId) : PyxObject(classId) {}

vellSignalGen::vellSignalGen(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                             const OV2::PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure)
{
}

vellSignalGen::~vellSignalGen() = default;

void vellSignalGen::init(const OV2::PyxObjectSettings& settings) { PyxObject::init(settings); }

void vellSignalGen::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    PyxObject::onSVChange(sv, changed, requester);
    if (!changed || sv.getDefinition()->getName() != SV_NAME_SELECTOR)
        return;
    OV2::DeviceAbstraction* generator = findDeviceAbstraction(findDeviceAbstractionId(DA_NAME));
    const OV2::DAParameterIndex first(0, 0);
    const OV2::PyxString choice = sv.getValueAsString(OV2::Admin, OV2::ControlLawStringFormat(), true);
    if (choice == "Off") {
        // The noise type keeps its last value here, which does no harm because both noise entries
        // write it again.
        generator->setParameterFromDouble(PARAMETER_MODE, MODE_OFF, first);
    } else if (choice == "Pink") {
        // The colour goes before the mode, so that noise started from "Off" does not begin in the
        // colour left from earlier: 1.0 to the type, then 2.0 to the mode.
        generator->setParameterFromDouble(PARAMETER_NOISE_TYPE, NOISE_PINK, first);
        generator->setParameterFromDouble(PARAMETER_MODE, MODE_NOISE, first);
    } else if (choice == "White") {
        generator->setParameterFromDouble(PARAMETER_NOISE_TYPE, NOISE_WHITE, first);
        generator->setParameterFromDouble(PARAMETER_MODE, MODE_NOISE, first);
    }
}
