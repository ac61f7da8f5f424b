#ifndef OV2_VELLWIZARD_H
#define OV2_VELLWIZARD_H

// The setup wizard's engine object (class 1732, "vellPelkoWizard"): it owns
// the configuration-string codec, the speaker-tuning applier, the speaker and
// amplifier database, the current chain types and the scene that keeps the
// user's settings across a chain rebuild.

#include <cstdint>

#include "configstring/VellWizardGuiHelper.h"
#include "database/WizardInfo.h"
#include "objects/PyxObject.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "speakertuning/SpeakerChoice.h"
#include "speakertuning/vellSpeakerTuning.h"
#include "statevars/Scene.h"

namespace OV2Tolvane {
class ITolvaneClient;
}

namespace OV2 {

class PyxObjectStructureBase;

class VellWizard : public PyxObject {
public:
    static constexpr uint16_t kClassId = 1732;

    // The factory's prototype.
    explicit VellWizard(uint16_t classId);
    // An instance of the design.
    VellWizard(uint32_t objectId, uint16_t classId, const PyxString& name, const PyxObjectStructureBase& structure);
    ~VellWizard() override;

    VellWizardHelper& getConfigHelper() { return configHelper; }
    vellSpeakerTuning& getSpeakerTuning() { return speakerTuning; }
    WizardInfo& getWizardInfo() { return wizardInfo; }
    Scene& getScratchScene() { return scratchScene; }

    // The DSP client, set once by the model's start-up; while it is null a
    // chain load makes no DSP step.
    static OV2Tolvane::ITolvaneClient* _tolvaneClient;

    // The chain types of the loaded chain. Until a load reads them back they
    // describe the shipped chain: stereo input and GEQ, two-way mains with
    // stereo subs, current output EQs.
    InputType inputType = 1;
    XOverType crossoverType = 4;
    GEQType geqType = 1;
    PEQType highPeqType = 2;
    PEQType midPeqType = 2;
    PEQType lowPeqType = 2;

    // What the setup steps remember between visits.
    CabinetInfo previousMainSpeaker;
    CabinetInfo previousSubSpeaker;
    AmplifierInfo previousHighAmplifier;
    int32_t highAmplifierChanged = 0;
    PyxString previousHighSensitivity;
    AmplifierInfo previousMidAmplifier;
    int32_t midAmplifierChanged = 0;
    PyxString previousMidSensitivity;
    AmplifierInfo previousLowAmplifier;
    int32_t lowAmplifierChanged = 0;
    PyxString previousLowSensitivity;

private:
    VellWizardHelper configHelper;
    vellSpeakerTuning speakerTuning;
    Scene scratchScene;
    WizardInfo wizardInfo;
};

} // namespace OV2

#endif
