#ifndef CONTROLLER_MAINMODE_H
#define CONTROLLER_MAINMODE_H

#include <memory>
#include <mutex>

#include "modes/IModeEventHandler.h"
#include "process/Timer.h"
#include "ui/DisplayUI.h"
#include "ui/EncoderUI.h"
#include "ui/KeyboardUI.h"
#include "ui/PotUI.h"

class IFrontPanelDriver;
class IModelDriver;

// The main operating mode. It takes the model driver, the front-panel driver
// and the home timer at construction, so all three exist before the
// supervisor is built. Its key, encoder and home-timer steps take the display
// mutex, then the state mutex; the model's reports reach it with the state
// mutex held. Its screens, menus and model bindings come with the modes'
// menus; until then its handlers use no event.
class MainMode : public IModeEventHandler, public DisplayUI, public KeyboardUI, public PotUI, public EncoderUI {
public:
    MainMode();
    ~MainMode() override;

    // Recursive, so a step that already holds it may pass through another
    // step's lock.
    std::recursive_mutex& getDisplayMutex() { return m_displayMutex; }

    void Initialize() override;
    void CleanUp() override;

    // Keys, in KEY_ID order: the state and the tick time stamp (0 from a remote view).
    bool OnSelectKey(KEY_STATE state, unsigned long time) override;
    bool OnBackKey(KEY_STATE state, unsigned long time) override;
    bool OnWizardKey(KEY_STATE state, unsigned long time) override;
    bool OnRecallKey(KEY_STATE state, unsigned long time) override;
    bool OnStoreKey(KEY_STATE state, unsigned long time) override;
    bool OnUtilityKey(KEY_STATE state, unsigned long time) override;
    bool OnGEQKey(KEY_STATE state, unsigned long time) override;
    bool OnXOVERKey(KEY_STATE state, unsigned long time) override;
    bool OnPEQKey(KEY_STATE state, unsigned long time) override;
    bool OnFenrixKey(KEY_STATE state, unsigned long time) override;
    bool OnCompressorKey(KEY_STATE state, unsigned long time) override;
    bool OnDelayKey(KEY_STATE state, unsigned long time) override;
    bool OnSubharmonicKey(KEY_STATE state, unsigned long time) override;
    bool OnLimiterKey(KEY_STATE state, unsigned long time) override;
    bool OnRTAKey(KEY_STATE state, unsigned long time) override;
    bool OnMuteLowLKey(KEY_STATE state, unsigned long time) override;
    bool OnMuteLowRKey(KEY_STATE state, unsigned long time) override;
    bool OnMuteMidLKey(KEY_STATE state, unsigned long time) override;
    bool OnMuteMidRKey(KEY_STATE state, unsigned long time) override;
    bool OnMuteHighLKey(KEY_STATE state, unsigned long time) override;
    bool OnMuteHighRKey(KEY_STATE state, unsigned long time) override;

    // The main encoder: signed steps and the ticks since its previous event.
    bool OnMainEncoder(int steps, unsigned long time) override;

    // Wizard and system.
    bool OnWizardStateChange(unsigned int value) override;
    bool OnWizardEventChange(unsigned int value) override;
    bool OnWizardRunAllChange(unsigned int value) override;
    bool OnWizardStartFromChange(unsigned int value) override;
    bool OnWizardChoiceChange(unsigned int value) override;
    bool OnWizardExitChange(unsigned int value) override;
    bool OnSampleRateChange(unsigned int value) override;
    bool OnConfigurationChangeStart() override;
    bool OnConfigurationChangeDone(bool stereoMixer, bool stereoGeq, int crossoverType, bool loaded) override;

    // Meters and analyser.
    bool OnInputMeterChange(unsigned int channel, float value) override;
    bool OnOutputMeterChange(unsigned int channel, float value) override;
    bool OnInputClipChange(unsigned int channel, int value) override;
    bool OnRtaMeterChange(unsigned int band, float value) override;
    bool OnAllRtaMetersChange(const std::string& values) override;
    bool OnRtaRateChange(unsigned int value) override;
    bool OnRtaGainChange(float value) override;
    bool OnRtaGeneratorChange(unsigned int value) override;
    bool OnRtaAmplitudeChange(float value) override;

    // Graphic EQ.
    bool OnEqEnableChange(unsigned int channel, bool value) override;
    bool OnEqQuickCurveChange(unsigned int channel, unsigned int value) override;
    bool OnEqBandGainChange(unsigned int channel, unsigned int band, float value) override;

    // Limiters.
    bool OnLimiterEnableChange(unsigned int channel, bool value) override;
    bool OnLimiterGlidekChange(unsigned int channel, unsigned int value) override;
    bool OnLimiterThresholdChange(unsigned int channel, float value) override;
    bool OnLimiterThresholdMeterChange(unsigned int channel, unsigned int value) override;
    bool OnLimiterGainReductionMeterChange(unsigned int channel, float value) override;

    // Compressor.
    bool OnCompressorEnableChange(bool value) override;
    bool OnCompressorTypeChange(unsigned int value) override;
    bool OnCompressorGlidekChange(unsigned int value) override;
    bool OnCompressorThresholdChange(float value) override;
    bool OnCompressorRatioChange(float value) override;
    bool OnCompressorGainChange(float value) override;
    bool OnCompressorThresholdMeterChange(unsigned int value) override;
    bool OnCompressorGainReductionMeterChange(float value) override;

    // Parametric EQ.
    bool OnPeqEnableChange(unsigned int channel, bool value) override;
    bool OnPeqFlattenChange(unsigned int channel, unsigned int value) override;
    bool OnPeqTypeChange(unsigned int channel, unsigned int band, unsigned int value) override;
    bool OnPeqFrequencyChange(unsigned int channel, unsigned int band, float value) override;
    bool OnPeqGainChange(unsigned int channel, unsigned int band, float value) override;
    bool OnPeqQChange(unsigned int channel, unsigned int band, float value) override;
    bool OnPeqSlopeChange(unsigned int channel, unsigned int band, unsigned int value) override;

    // Feedback suppressor.
    bool OnFenrixEnableChange(int value) override;
    bool OnFenrixClearAllChange(int value) override;
    bool OnFenrixClearLiveChange(int value) override;
    bool OnFenrixModeChange(int value) override;
    bool OnFenrixTypeChange(int value) override;
    bool OnFenrixFixedFiltersChange(unsigned int value) override;
    bool OnFenrixLiveLiftChange(int value) override;
    bool OnFenrixLiftAfterChange(int value) override;
    bool OnFenrixFilterFreqChange(unsigned int filter, float value) override;
    bool OnFenrixFilterQChange(unsigned int filter, float value) override;
    bool OnFenrixFilterGainChange(unsigned int filter, float value) override;

    // Crossover sections Sub, Band3, Band2, Band1.
    bool OnXoverSubHighPassFreqChange(float value) override;
    bool OnXoverSubHighPassTypeChange(int value) override;
    bool OnXoverSubGainChange(float value) override;
    bool OnXoverSubLowPassFreqChange(float value) override;
    bool OnXoverSubLowPassTypeChange(int value) override;
    bool OnXoverSubPolarityChange(int value) override;
    bool OnXoverBand3HighPassFreqChange(float value) override;
    bool OnXoverBand3HighPassTypeChange(int value) override;
    bool OnXoverBand3GainChange(float value) override;
    bool OnXoverBand3LowPassFreqChange(float value) override;
    bool OnXoverBand3LowPassTypeChange(int value) override;
    bool OnXoverBand3PolarityChange(int value) override;
    bool OnXoverBand2HighPassFreqChange(float value) override;
    bool OnXoverBand2HighPassTypeChange(int value) override;
    bool OnXoverBand2GainChange(float value) override;
    bool OnXoverBand2LowPassFreqChange(float value) override;
    bool OnXoverBand2LowPassTypeChange(int value) override;
    bool OnXoverBand2PolarityChange(int value) override;
    bool OnXoverBand1HighPassFreqChange(float value) override;
    bool OnXoverBand1HighPassTypeChange(int value) override;
    bool OnXoverBand1GainChange(float value) override;
    bool OnXoverBand1LowPassFreqChange(float value) override;
    bool OnXoverBand1LowPassTypeChange(int value) override;
    bool OnXoverBand1PolarityChange(int value) override;

    // Sub-harmonic synthesis.
    bool OnSubHEnableChange(int value) override;
    bool OnSubHLevelChange(unsigned int value) override;
    bool OnSubHLevel2436Change(unsigned int value) override;
    bool OnSubHLevel3656Change(unsigned int value) override;
    bool OnSubHSubSynthMeterChange(float value) override;
    bool OnSubHLowerBandMeterChange(float value) override;
    bool OnSubHUpperBandMeterChange(float value) override;

    // Delays.
    bool OnDelayEnableLowChange(int value) override;
    bool OnDelayEnableMidChange(int value) override;
    bool OnDelayEnableHighChange(int value) override;
    bool OnDelayEnablePreChange(int value) override;
    bool OnDelayLengthLowChange(int value) override;
    bool OnDelayLengthMidChange(int value) override;
    bool OnDelayLengthHighChange(int value) override;
    bool OnDelayLengthPreChange(int value) override;

    // Output mutes.
    bool OnOutputMuteChange(unsigned int channel, unsigned int band, unsigned int value) override;

    // The home time-out.
    bool OnHomeTimer() override;

private:
    std::shared_ptr<IModelDriver> m_modelDriver;
    std::shared_ptr<IFrontPanelDriver> m_frontPanelDriver;
    std::shared_ptr<Timer> m_homeTimer;
    std::recursive_mutex m_displayMutex;
};

#endif
