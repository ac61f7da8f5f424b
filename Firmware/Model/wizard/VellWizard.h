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
    // settings of the objects that stay. Errors propagate, after the chain
    // loaded before has been put back (the DSP connected and unmuted).
    void vLoad(bool readTypes, bool keepSettings);
    // Rebuilds the user's chain for the types, keeping every setting that
    // still has a place, with the current-settings autosave off meanwhile
    // (on again also when the rebuild fails).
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
    // Chirp level: a test-tone level the microphone hears clearly above the
    // room noise, raised step by step.
    void onEntry_RunningLevelAssist() override;
    int RunningLevelAssist_WizardTimer(unsigned long ms) override;
    void onEntry_MicPosition1() override;
    int MicPosition1_WizardNext() override;
    void onEntry_SetChirpLevel() override;
    int SetChirpLevel_WizardPrevious() override;
    int SetChirpLevel_WizardExit() override;
    int SetChirpLevel_WizardCancel() override;
    int SetChirpLevel_WizardTimer(unsigned long ms) override;
    int SetChirpLevelHighNoise_WizardNext() override;
    int SetChirpLevelSignalNotEnough_WizardNext() override;
    // Reference and output matching: one output measured as the reference,
    // then every other output brought to its level.
    void onEntry_GetReference() override;
    int GetReference_WizardPrevious() override;
    int GetReference_WizardExit() override;
    int GetReference_WizardCancel() override;
    int GetReference_WizardTimer(unsigned long ms) override;
    void onEntry_MatchReference() override;
    int MatchReference_WizardPrevious() override;
    int MatchReference_WizardExit() override;
    int MatchReference_WizardCancel() override;
    int MatchReference_WizardTimer(unsigned long ms) override;
    int MatchReferenceSignalNotEnough_WizardNext() override;
    int MatchReferenceAdjust_WizardNext() override;
    void onEntry_LevelAssistComplete() override;
    int LevelAssistComplete_WizardTimer(unsigned long ms) override;

    // Stops a running chirp or acknowledges a finished one; no further chirp
    // starts until a measuring state is entered again. Returns 1.
    int LevelAssistCancel();
    // The next output of the crossover configuration into LevelAssistOutput
    // (0 after the last one, which marks the trims as new results).
    void MoveToNextMatchChannel();

    // An object of the processing chain (VD 1) by name; null when the VD or
    // the object is missing.
    PyxObject* levelAssistChainObject(const char* name);
    // The level-assist block's device abstraction; null without the object.
    DeviceAbstraction* levelAssistBlock();
    void writeLevelAssist(DeviceAbstraction& block, const char* parameter, double value);
    // Refreshes a sensor of the block from the DSP; read it afterwards.
    void refreshLevelAssist(DeviceAbstraction& block, const char* parameter);
    double readLevelAssist(DeviceAbstraction& block, const char* parameter);
    // The block's state, fresh from the DSP, truncated toward zero.
    int32_t readLevelAssistState(DeviceAbstraction& block);
    // An SV of a chain object by name, set or read in units.
    void setChainSV(PyxObject& object, const char* svName, double units);
    double chainSV(PyxObject& object, const char* svName);
    // Mutes all six outputs (1) or lets them all play (0), High left first.
    void muteAllOutputs(PyxObject& gains, double mute);
    // Writes the band of the output (LevelAssistOutput numbering) into the
    // block's boundary frequencies, the upper edge limited to 12 kHz.
    void writeOutputBand(int32_t output);
    // The step's result once a busy block should be idle again: after 15 s
    // it cancels the chirp and reports (1); before, it waits (0).
    int levelAssistGuard();
    // One chirp of the reference (true) or matching state, per tick; once
    // the chirp has ended, evaluates it and reports (1).
    int levelAssistChirpTimer(unsigned long ms, bool reference);
    void evaluateLevelAssistChirp(DeviceAbstraction& block, bool reference);
    // The outcome flags of the measuring states back to 0 and "No" into
    // WizardChoice; NeedAdjust too when asked.
    void clearLevelAssistOutcomes(bool needAdjust);
    // The one-second pause of the states around the measuring: reports (1)
    // once more than 1000 ms have passed since entry.
    int levelAssistShortWait(unsigned long ms);

    // Working values of the measuring steps (chirp level, level matching and
    // the room measurement that re-applies the trims).
    uint32_t duration = 0;
    int32_t startedMeasurment = 0;
    int32_t measurementCancelled = 0;
    int32_t levelFound = 0;
    double NoiseFloorReference = -120.0;
    int32_t LevelAssistNewResults = 0;
    double MidLeftOutputTrim = 0.0;
    double MidRightOutputTrim = 0.0;
    double HighLeftOutputTrim = 0.0;
    double HighRightOutputTrim = 0.0;
    double LowLeftOutputTrim = 0.0;
    double LowRightOutputTrim = 0.0;

    // --- Tunora measurement, target curve and microphone response files -----------
    void onEntry_PromptMerluxic() override;
    void onEntry_StartTunora() override;
    int StartTunora_WizardTimer(unsigned long ms) override;
    int ExitTunora_WizardTimer(unsigned long ms) override;
    void onEntry_RunningTunora() override;
    int RunningTunora_WizardTimer(unsigned long ms) override;
    void onEntry_PromptTunoraMeasurements() override;
    void onEntry_TunoraMeasuring() override;
    int TunoraMeasuring_WizardPrevious() override;
    int TunoraMeasuring_WizardExit() override;
    int TunoraMeasuring_WizardCancel() override;
    int TunoraMeasuring_WizardTimer(unsigned long ms) override;
    int TunoraMeasuringSignalNotEnough_WizardNext() override;
    void onEntry_TunoraCalculation() override;
    int TunoraCalculation_WizardTimer(unsigned long ms) override;
    void onEntry_TunoraComplete() override;
    int TunoraComplete_WizardTimer(unsigned long ms) override;

    // Drives the Tunora block back to idle (polling it every 50 ms, at most
    // kTunoraCancelPolls times, else a DSP error); always true.
    int TunoraCancel();
    void MoveToNextMicPosition();
    // Puts the user's chain back and writes pending results into it.
    void GoBackToOriginalConfig();
    // The chosen target curve into both measuring blocks (and its text), the
    // chosen microphone response into the Tunora block; flat on any failure.
    void LoadTargetCurve();
    void LoadMicResponse();

public:
    static constexpr int kTunoraPoints = 672;
    static constexpr int kTunoraFilters = 8;
    static constexpr int kTunoraCancelPolls = 100;
    static constexpr const char* kTargetCurvePath = "/mnt/nandfs/usr/xml/TargetCurves/750PersonRoom.xml";
    static constexpr const char* kTargetCurveDTPath = "/mnt/nandfs/usr/xml/TargetCurves/750PersonRoomDT.xml";
    // The microphone response file of the unit (its unit path).
    static PyxString MicResponseFilePath;

    // Working values of the Tunora run.
    double TunoraStartFrequency = 20.0;
    double TunoraStopFrequency = 12000.0;
    double TunoraFreq[kTunoraFilters] = {};
    double TunoraGain[kTunoraFilters] = {};
    double TunoraQ[kTunoraFilters] = {};
    PyxString RoomResponseString;
    PyxString TargetCurveString;
    int32_t TunoraNewResults = 0;
    // The output mutes (units) as the run found them.
    double MidLeftOutputMute = 0.0;
    double MidRightOutputMute = 0.0;
    double HighLeftOutputMute = 0.0;
    double HighRightOutputMute = 0.0;
    double LowLeftOutputMute = 0.0;
    double LowRightOutputMute = 0.0;

protected:

    // --- Fenrix set-up ------------------------------------------------------------------
    void onEntry_StartFenrix() override;
    int StartFenrix_WizardTimer(unsigned long ms) override;
    void onExit_GainDown() override;
    void onEntry_PromptDefaultFilters() override;
    int PromptDefaultFilters_WizardNext() override;
    void onEntry_GainUp() override;
    int GainUp_WizardTimer(unsigned long ms) override;
    void onEntry_PromptFenrixDone() override;
    int PromptFenrixDone_WizardTimer(unsigned long ms) override;
    void onEntry_GainStop() override;
    int GainStop_WizardTimer(unsigned long ms) override;
    void onEntry_FenrixResult() override;
    void onEntry_FenrixComplete() override;
    int FenrixComplete_WizardTimer(unsigned long ms) override;
    // The "Fenrix" object of the "Preset" VD; null when the VD or the object
    // is missing, and the steps then leave the suppressor alone.
    PyxObject* findFenrix();
    // Once the suppressor holds every wanted fixed filter: 1 (and FenrixDone
    // set) when the count has stayed full for more than a second, else 0.
    int settleFenrixDone();
    // The ring-out's working values, one set for the process: the time the
    // current step's timer has run, and the most filters seen since GainUp
    // was entered. Every step that reads them sets them on entry.
    static uint32_t durationFenrix;
    static double NumFenrixFilters;

private:
    // One load of the codec's chain; settings, when given, are written back
    // after the push.
    void loadChain(bool readTypes, Scene* settings);
    // After a failed load: the chain loaded before (its text in
    // LoadedConfigString) with its settings, or, without one, the DSP
    // connected to what VD 1 holds and unmuted. Never throws.
    void recoverFailedLoad(const PyxString& previous, Scene& settings);

    VellWizardHelper configHelper;
    vellSpeakerTuning speakerTuning;
    Scene scratchScene;
    WizardInfo wizardInfo;
};

} // namespace OV2

#endif
