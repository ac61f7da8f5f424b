#ifndef OV2_VELLWIZARD_H
#define OV2_VELLWIZARD_H

// The setup wizard's engine object (class 1732, "vellPelkoWizard"): it joins
// the wizard statechart to the object model (the controller drives the
// wizard only through this object's SVs), and owns the configuration-string
// codec, the speaker-tuning applier, the speaker and amplifier database, the
// current chain types and the scene that keeps the user's settings across a
// chain rebuild.
//
// The step groups (setup, amplifiers, level assist, Tunora, Fenrix) each
// override their states' actions in a source of their own.

#include <cstdint>

#include "configstring/VellWizardGuiHelper.h"
#include "database/WizardInfo.h"
#include "objects/PyxObject.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "speakertuning/SpeakerChoice.h"
#include "speakertuning/vellSpeakerTuning.h"
#include "statevars/Scene.h"
#include "wizard/CWizardState.h"

namespace OV2Tolvane {
class ITolvaneClient;
}

namespace OV2 {

class PyxObjectStructureBase;

class VellWizard : public PyxObject, public CWizardState {
public:
    static constexpr uint16_t kClassId = 1732;

    // The factory's prototype.
    explicit VellWizard(uint16_t classId);
    // An instance of the design.
    VellWizard(uint32_t objectId, uint16_t classId, const PyxString& name, const PyxObjectStructureBase& structure);
    ~VellWizard() override;

    // --- SV protocol with the controller (the object's SV ids) -----------------
    static constexpr uint16_t kConfigString = 10;
    static constexpr uint16_t kLoadedConfigString = 20;
    static constexpr uint16_t kLastLoadStatus = 30;
    static constexpr uint16_t kCopyChoices = 31;
    static constexpr uint16_t kWizardState = 40;
    static constexpr uint16_t kWizardRunAll = 41;
    static constexpr uint16_t kWizardChoice = 43;
    static constexpr uint16_t kTunoraChoice = 44;
    static constexpr uint16_t kTunoraMeasurements = 45;
    static constexpr uint16_t kLevelAssistOutput = 46;
    static constexpr uint16_t kCurrentMicPosition = 47;
    static constexpr uint16_t kTargetCurve = 48;
    static constexpr uint16_t kMicResponse = 49;
    static constexpr uint16_t kWizardEvent = 50;
    static constexpr uint16_t kLevelAssistAutoTrim = 51;
    static constexpr uint16_t kWizardExit = 53;

    // Writes the text into LastLoadStatus, the user message.
    void setUserMessage(const PyxString& message);
    // Writes one of the object's own SVs by id, as Admin with notification:
    // a text, or an unsigned number. BadSVTypeException (with the id) when
    // the SV takes no value of that kind; the bad-SV error when the id is missing.
    void setOwnSV(uint16_t svId, const PyxString& text);
    void setOwnSV(uint16_t svId, uint32_t number);

    // --- Chain reconfiguration ----------------------------------------------------
    // Builds the measurement chain (true) or the user's chain for the types,
    // publishes its configuration string and loads it. Errors propagate.
    void reconfigure(bool measurement, InputType input, GEQType geq, XOverType crossover, PEQType highPeq,
                     PEQType midPeq, PEQType lowPeq);
    // Loads the chain the codec holds into the "Preset" VD and the DSP;
    // readTypes reads the chain types back, keepSettings keeps the current
    // settings of the objects that stay. Errors propagate.
    void vLoad(bool readTypes, bool keepSettings);
    // Rebuilds the user's chain for the types, keeping every setting that
    // still has a place, with the current-settings autosave off meanwhile.
    void setupWizardConfigChange(InputType input, GEQType geq, XOverType crossover, PEQType highPeq, PEQType midPeq,
                                 PEQType lowPeq);
    void storeSettings(Scene& scene);
    void restoreSettings(Scene& scene);
    // Switches the preset store's autosave of the current settings.
    void enableCurrentPresetStorage(bool enabled);
    // Resets one object of the "Preset" VD to its defaults; never throws.
    void defaultObjectSVs(const PyxString& objectName);

    // --- Amplifier choice lists --------------------------------------------------------
    // Refresh a band's ("High", "Mid", "Low") sensitivity and level lists from
    // its chosen amplifier; the sensitivity list first, since the level list
    // reads the amplifier data that refresh loaded.
    void updateAmpSensitivitySV(const PyxString& band, bool selectDefault);
    void updateAmpLevelSV(const PyxString& band, bool selectDefault);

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

protected:
    // --- Engine: SV handling, timer tick and the chart hooks it overrides -----------
    void init(const PyxObjectSettings& settings) override;
    // The controller's protocol; errors end as the user message.
    void onSVChange(SVBase& sv, bool changed, const GlobalAddress& requester) override;
    // Delivers the timer event and publishes the state; a failure resets the chart.
    void timerTick(uint32_t intervalMs) override;
    void onEntry_Inactive() override;
    void onEntry_DisplayError() override;
    int WizardExitFxn() override;
    int update_TunoraConfigLoaded(eTunoraConfigLoaded value) override;
    int update_LevelAssistOutput(eLevelAssistOutput value) override;
    int update_CurrentMicPosition(eCurrentMicPosition value) override;
    void handleSVChange(SVBase& sv, bool changed, const GlobalAddress& requester);
    // Copies every SV of one choice store into the other, id by id.
    void copyChoices(bool storedToCurrent);
    // Writes the chart's state into WizardState; callers switch validation off.
    void publishState();
    void failTimer(const PyxString& message);

    // --- Setup flow and speaker steps ----------------------------------------------
    // How the apply page applies the choices (1: the whole tuning, 0: only the
    // chain for the choices; set by the start page passed last), and the time
    // the timed pages have held the wizard so far. Shared by every wizard object.
    static int applyMode;
    static uint32_t setupDuration;

    void onEntry_StartSetupWizard() override;
    int StartSetupWizard_WizardTimer(unsigned long ms) override;
    void onEntry_ConfirmStartNew() override;
    int ConfirmStartNew_WizardTimer(unsigned long ms) override;
    void onEntry_ConfirmCurrentSettings() override;
    int ConfirmCurrentSettings_WizardTimer(unsigned long ms) override;
    void onEntry_StartInput() override;
    int StartInput_WizardTimer(unsigned long ms) override;
    void onEntry_StartGEQ() override;
    int StartGEQ_WizardTimer(unsigned long ms) override;
    void onEntry_StartCompressor() override;
    void onEntry_StartSpeaker() override;
    int StartSpeaker_WizardTimer(unsigned long ms) override;
    void onEntry_SelectMainSpeaker() override;
    int SelectMainSpeaker_WizardNext() override;
    int PromptUsingSubs_WizardNext() override;
    void onEntry_SelectSubSpeaker() override;
    int SelectSubSpeaker_WizardNext() override;
    void onEntry_PromptApplySetup() override;
    int SetupApply_WizardTimer(unsigned long ms) override;
    void onEntry_SetupComplete() override;
    int SetupComplete_WizardTimer(unsigned long ms) override;

    // A timed page's tick: 1 once more than a second has gathered.
    int passTimedPage(unsigned long ms);
    // A checking page's tick: checks the current choices and passes.
    int checkCurrentChoices();
    // Offers the database's list on the speaker SV and remembers its record.
    void enterSpeakerPage(const PyxString& svName, const std::vector<PyxString>& list, CabinetInfo& saved);

    // --- Amplifier steps --------------------------------------------------------------
    // What one band's steps work with: its name, its chart variables and the
    // fields that remember its amplifier and sensitivity.
    struct AmpBand;
    static const AmpBand highBand;
    static const AmpBand midBand;
    static const AmpBand lowBand;

    void onEntry_SelectHighAmplifier() override;
    int SelectHighAmplifier_WizardNext() override;
    void onEntry_PoweredHighAmplifier() override;
    void onEntry_SelectHighAmplifierSensitivity() override;
    void onExit_SelectHighAmplifierSensitivity() override;
    void onEntry_SelectHighAmplifierLevel() override;
    void onEntry_SelectHighAmplifierMaxAnalogInputKelvo() override;
    void onExit_SelectHighAmplifierMaxAnalogInputKelvo() override;
    void onEntry_SelectHighAmplifierSensitivityKelvo() override;
    void onEntry_SelectMidAmplifier() override;
    int SelectMidAmplifier_WizardNext() override;
    void onEntry_SelectMidAmplifierSensitivity() override;
    void onExit_SelectMidAmplifierSensitivity() override;
    void onEntry_SelectMidAmplifierLevel() override;
    void onEntry_SelectMidAmplifierMaxAnalogInputKelvo() override;
    void onExit_SelectMidAmplifierMaxAnalogInputKelvo() override;
    void onEntry_SelectMidAmplifierSensitivityKelvo() override;
    void onEntry_SelectLowAmplifier() override;
    int SelectLowAmplifier_WizardNext() override;
    void onEntry_PoweredLowAmplifier() override;
    void onEntry_SelectLowAmplifierSensitivity() override;
    void onExit_SelectLowAmplifierSensitivity() override;
    void onEntry_SelectLowAmplifierLevel() override;
    void onEntry_SelectLowAmplifierMaxAnalogInputKelvo() override;
    void onExit_SelectLowAmplifierMaxAnalogInputKelvo() override;
    void onEntry_SelectLowAmplifierSensitivityKelvo() override;

    void doEntry_SelectAmplifierSensitivity(const PyxString& band, bool selectDefault);
    void doEntry_SelectAmplifierLevel(const PyxString& band, bool selectDefault);
    // Keeps the remembered amplifier when the database lists it, else puts
    // the all-"Custom" one in its place, else shows an error.
    void verifyAmplifier(const PyxString& svName);
    // Whether the Low amplifier may run bridged into the sub speaker.
    void checkLowAmpBridging();

    void resetAmpVariables(const AmpBand& band);
    void enterAmplifierPage(const AmpBand& band);
    int evaluateAmplifier(const AmpBand& band);
    void enterPoweredAmplifier(const AmpBand& band, const PyxString& speakerSV);
    void enterSensitivityPage(const AmpBand& band);
    void leaveSensitivityPage(const AmpBand& band);
    void enterLevelPage(const AmpBand& band);

    // --- Level assist: chirp level, reference and output matching ------------------

    // --- Tunora measurement, target curve and microphone response files -----------

    // --- Fenrix set-up ------------------------------------------------------------------

private:
    VellWizardHelper configHelper;
    vellSpeakerTuning speakerTuning;
    Scene scratchScene;
    WizardInfo wizardInfo;
};

} // namespace OV2

#endif
