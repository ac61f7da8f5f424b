/*
 * Holds one table of class ids, names and creator functions and feeds it to the framework's
 * factories. A row stores a function, not a creator object, so a creator comes into being only
 * when registerModelClasses walks the table and calls that function. Which of the two function
 * pointers is set decides which creators map receives the entry. startupModel runs the
 * registration before loadModel reads the class files and the design.
 */
#include "program/ModelClasses.h"

#include "node/PelkoNode.h"
#include "objects/Compressor.h"
#include "objects/Fenrix.h"
#include "objects/GEQ.h"
#include "objects/Limiter.h"
#include "objects/PEQ.h"
#include "objects/PyxObjectFactory.h"
#include "objects/RTA.h"
#include "objects/VDFactory.h"
#include "objects/vellCrossover.h"
#include "objects/vellLevelAssist.h"
#include "objects/vellMixer.h"
#include "objects/vellPelkoInputMeters.h"
#include "objects/vellSignalGen.h"
#include "objects/vellTunoraPEQ.h"
#include "presets/PresetStorage.h"
#include "structure/PyxObjectStructure.h"
#include "wizard/VellWizard.h"
#include "wizard/VellWizardChoices.h"

namespace {

// One creator per class, built on first use and kept for the process.
template <class T> OV2::PyxObjectFactory* objectCreator()
{
    // Each T has its own instantiation and so its own static object. The factory map receives a
    // plain pointer to it, which stays valid after the return and must never be deleted.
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
    // Exactly one of the last two members is set in each row. registerModelClasses calls
    // objectCreator unchecked when vdCreator is null, so a row with neither would call a null
    // pointer.
    static const std::vector<ModelClass> table = {
        {GEQ::kClassId, "Geq", &objectCreator<GEQ>, nullptr},
        {Compressor::kClassId, "Compressor", &objectCreator<Compressor>, nullptr},
        {Limiter::kClassId, "Limiter", &objectCreator<Limiter>, nullptr},
        {PEQ::CLASS_ID, "Peq", &objectCreator<PEQ>, nullptr},
        {vellTunoraPEQ::CLASS_ID, "TarvoxPelkoTunoraPEQ", &objectCreator<vellTunoraPEQ>, nullptr},
        {vellLevelAssist::kClassId, "TarvoxLevelAssist", &objectCreator<vellLevelAssist>, nullptr},
        {vellMixer::kClassId, "vellMixer", &objectCreator<vellMixer>, nullptr},
        {RTA::CLASS_ID, "RTA", &objectCreator<RTA>, nullptr},
        {Fenrix::CLASS_ID, "TarvoxFenrix", &objectCreator<Fenrix>, nullptr},
        {1732, "vellPelkoWizard", &objectCreator<OV2::VellWizard>, nullptr},
        {vellCrossover::CLASS_ID, "TarvoxCrossover", &objectCreator<vellCrossover>, nullptr},
        {1710, "TarvoxPresets", &objectCreator<PresetStorage>, nullptr},
        {vellPelkoInputMeters::CLASS_ID, "vellTarvoxPelkoInputMeters", &objectCreator<vellPelkoInputMeters>, nullptr},
        {vellSignalGen::CLASS_ID, "TarvoxSignalGenerator", &objectCreator<vellSignalGen>, nullptr},
        {PelkoNode::CLASS_ID, "TarvoxPelko", nullptr, &vdCreator<PelkoNode>},
        {OV2::VellWizardChoices::kClassId, "vellPelkoWizardChoices", &objectCreator<OV2::VellWizardChoices>, nullptr},
    };
    return table;
}

void registerModelClasses()
{
    for (const ModelClass& entry : modelClasses()) {
        // The PelkoNode row has a vdCreator and lands in the VD map; the GEQ row has none and
        // lands in the object map.
        if (entry.vdCreator != nullptr)
            OV2::VDFactory::getCreatorsMap()[entry.classId] = entry.vdCreator();
        else
            OV2::PyxObjectFactory::getCreatorsMap()[entry.classId] = entry.objectCreator();
        // The node class's name goes to the same registry as the objects'.
        OV2::PyxObjectFactory::addStructure(entry.classId, entry.className, OV2::PyxObjectStructure());
    }
}
