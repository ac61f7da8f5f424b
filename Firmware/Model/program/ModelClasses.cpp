#include "program/ModelClasses.h"

#include "node/PelkoNode.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VDFactory.h"
#include "presets/PresetStorage.h"
#include "structure/PyxObjectStructure.h"
#include "wizard/VellWizard.h"

namespace {

// One creator per class, built on first use and kept for the process.
template <class T> OV2::PyxObjectFactory* objectCreator()
{
    static OV2::PyxObjectCreator<T, OV2::PyxObjectStructure> creator;
    return &creator;
}

template <class T> OV2::VDFactory* vdCreator()
{
    static OV2::VDCreator<T, OV2::PyxObjectStructure> creator;
    return &creator;
}

} // namespace

const std::vector<ModelClass>& modelClasses()
{
    static const std::vector<ModelClass> table = {
        // ---- Processing-object classes still to be added, each at its place
        // in this order: 1700 "Geq" GEQ, 1701 "Compressor" Compressor,
        // 1702 "Limiter" Limiter, 1705 "Peq" PEQ, 1712 "TarvoxPelkoTunoraPEQ"
        // vellTunoraPEQ, 1714 "TarvoxLevelAssist" vellLevelAssist,
        // 1707 "vellMixer" vellMixer, 1708 "RTA" RTA, 1722 "TarvoxFenrix" Fenrix.
        {1732, "vellPelkoWizard", &objectCreator<OV2::VellWizard>, nullptr},
        // ---- Still to be added here: 1706 "TarvoxCrossover" vellCrossover.
        {1710, "TarvoxPresets", &objectCreator<PresetStorage>, nullptr},
        // ---- Still to be added here: 1720 "vellTarvoxPelkoInputMeters"
        // vellPelkoInputMeters, 1725 "TarvoxSignalGenerator" vellSignalGen.
        {PelkoNode::CLASS_ID, "TarvoxPelko", nullptr, &vdCreator<PelkoNode>},
        // ---- Still to be added here: 1731 "vellPelkoWizardChoices"
        // VellWizardChoices (its creator builds the object with the stored
        // flag set).
    };
    return table;
}

void registerModelClasses()
{
    for (const ModelClass& entry : modelClasses()) {
        if (entry.vdCreator != nullptr)
            OV2::VDFactory::getCreatorsMap()[entry.classId] = entry.vdCreator();
        else
            OV2::PyxObjectFactory::getCreatorsMap()[entry.classId] = entry.objectCreator();
        // The node class's name goes to the same registry as the objects'.
        OV2::PyxObjectFactory::addStructure(entry.classId, entry.className, OV2::PyxObjectStructure());
    }
}
