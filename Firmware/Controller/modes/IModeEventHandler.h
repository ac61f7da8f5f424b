#ifndef CONTROLLER_IMODEEVENTHANDLER_H
#define CONTROLLER_IMODEEVENTHANDLER_H

#include <string>

#include "frontpanel/FrontPanelIds.h"

// What an operating mode answers: its start and end, the keys and the
// encoder, the model's changes and the home time-out. The supervisor hands
// every event to the current mode unchanged and ignores the results (true
// when the mode used the event). Key and encoder times are front-panel ticks.
class IModeEventHandler {
public:
    virtual ~IModeEventHandler() = default;

    // The mode becomes current, and stops being current.
    virtual void Initialize() = 0;
    virtual void CleanUp() = 0;

    // Keys, in KEY_ID order: the state and the tick time stamp (0 from a remote view).
    virtual bool OnSelectKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnBackKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnWizardKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnRecallKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnStoreKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnUtilityKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnGEQKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnXOVERKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnPEQKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnFenrixKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnCompressorKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnDelayKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnSubharmonicKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnLimiterKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnRTAKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnMuteLowLKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnMuteLowRKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnMuteMidLKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnMuteMidRKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnMuteHighLKey(KEY_STATE state, unsigned long time) = 0;
    virtual bool OnMuteHighRKey(KEY_STATE state, unsigned long time) = 0;

    // The main encoder: signed steps and the ticks since its previous event.
    virtual bool OnMainEncoder(int steps, unsigned long time) = 0;

    // Wizard and system.
    virtual bool OnWizardStateChange(unsigned int value) = 0;
    virtual bool OnWizardEventChange(unsigned int value) = 0;
    virtual bool OnWizardRunAllChange(unsigned int value) = 0;
    virtual bool OnWizardStartFromChange(unsigned int value) = 0;
    virtual bool OnWizardChoiceChange(unsigned int value) = 0;
    virtual bool OnWizardExitChange(unsigned int value) = 0;
    virtual bool OnSampleRateChange(unsigned int value) = 0;
    virtual bool OnConfigurationChangeStart() = 0;
    virtual bool OnConfigurationChangeDone(bool stereoMixer, bool stereoGeq, int crossoverType, bool loaded) = 0;

    // Meters and analyser.
    virtual bool OnInputMeterChange(unsigned int channel, float value) = 0;
    virtual bool OnOutputMeterChange(unsigned int channel, float value) = 0;
    virtual bool OnInputClipChange(unsigned int channel, int value) = 0;
    virtual bool OnRtaMeterChange(unsigned int band, float value) = 0;
    virtual bool OnAllRtaMetersChange(const std::string& values) = 0;
    virtual bool OnRtaRateChange(unsigned int value) = 0;
    virtual bool OnRtaGainChange(float value) = 0;
    virtual bool OnRtaGeneratorChange(unsigned int value) = 0;
    virtual bool OnRtaAmplitudeChange(float value) = 0;

    // Graphic EQ.
    virtual bool OnEqEnableChange(unsigned int channel, bool value) = 0;
    virtual bool OnEqQuickCurveChange(unsigned int channel, unsigned int value) = 0;
    virtual bool OnEqBandGainChange(unsigned int channel, unsigned int band, float value) = 0;

    // Limiters.
    virtual bool OnLimiterEnableChange(unsigned int channel, bool value) = 0;
    virtual bool OnLimiterGlidekChange(unsigned int channel, unsigned int value) = 0;
    virtual bool OnLimiterThresholdChange(unsigned int channel, float value) = 0;
    virtual bool OnLimiterThresholdMeterChange(unsigned int channel, unsigned int value) = 0;
    virtual bool OnLimiterGainReductionMeterChange(unsigned int channel, float value) = 0;

    // Compressor.
    virtual bool OnCompressorEnableChange(bool value) = 0;
    virtual bool OnCompressorTypeChange(unsigned int value) = 0;
    virtual bool OnCompressorGlidekChange(unsigned int value) = 0;
    virtual bool OnCompressorThresholdChange(float value) = 0;
    virtual bool OnCompressorRatioChange(float value) = 0;
    virtual bool OnCompressorGainChange(float value) = 0;
    virtual bool OnCompressorThresholdMeterChange(unsigned int value) = 0;
    virtual bool OnCompressorGainReductionMeterChange(float value) = 0;

    // Parametric EQ.
    virtual bool OnPeqEnableChange(unsigned int channel, bool value) = 0;
    virtual bool OnPeqFlattenChange(unsigned int channel, unsigned int value) = 0;
    virtual bool OnPeqTypeChange(unsigned int channel, unsigned int band, unsigned int value) = 0;
    virtual bool OnPeqFrequencyChange(unsigned int channel, unsigned int band, float value) = 0;
    virtual bool OnPeqGainChange(unsigned int channel, unsigned int band, float value) = 0;
    virtual bool OnPeqQChange(unsigned int channel, unsigned int band, float value) = 0;
    virtual bool OnPeqSlopeChange(unsigned int channel, unsigned int band, unsigned int value) = 0;

    // Feedback suppressor.
    virtual bool OnFenrixEnableChange(int value) = 0;
    virtual bool OnFenrixClearAllChange(int value) = 0;
    virtual bool OnFenrixClearLiveChange(int value) = 0;
    virtual bool OnFenrixModeChange(int value) = 0;
    virtual bool OnFenrixTypeChange(int value) = 0;
    virtual bool OnFenrixFixedFiltersChange(unsigned int value) = 0;
    virtual bool OnFenrixLiveLiftChange(int value) = 0;
    virtual bool OnFenrixLiftAfterChange(int value) = 0;
    virtual bool OnFenrixFilterFreqChange(unsigned int filter, float value) = 0;
    virtual bool OnFenrixFilterQChange(unsigned int filter, float value) = 0;
    virtual bool OnFenrixFilterGainChange(unsigned int filter, float value) = 0;

    // Crossover sections Sub, Band3, Band2, Band1.
    virtual bool OnXoverSubHighPassFreqChange(float value) = 0;
    virtual bool OnXoverSubHighPassTypeChange(int value) = 0;
    virtual bool OnXoverSubGainChange(float value) = 0;
    virtual bool OnXoverSubLowPassFreqChange(float value) = 0;
    virtual bool OnXoverSubLowPassTypeChange(int value) = 0;
    virtual bool OnXoverSubPolarityChange(int value) = 0;
    virtual bool OnXoverBand3HighPassFreqChange(float value) = 0;
    virtual bool OnXoverBand3HighPassTypeChange(int value) = 0;
    virtual bool OnXoverBand3GainChange(float value) = 0;
    virtual bool OnXoverBand3LowPassFreqChange(float value) = 0;
    virtual bool OnXoverBand3LowPassTypeChange(int value) = 0;
    virtual bool OnXoverBand3PolarityChange(int value) = 0;
    virtual bool OnXoverBand2HighPassFreqChange(float value) = 0;
    virtual bool OnXoverBand2HighPassTypeChange(int value) = 0;
    virtual bool OnXoverBand2GainChange(float value) = 0;
    virtual bool OnXoverBand2LowPassFreqChange(float value) = 0;
    virtual bool OnXoverBand2LowPassTypeChange(int value) = 0;
    virtual bool OnXoverBand2PolarityChange(int value) = 0;
    virtual bool OnXoverBand1HighPassFreqChange(float value) = 0;
    virtual bool OnXoverBand1HighPassTypeChange(int value) = 0;
    virtual bool OnXoverBand1GainChange(float value) = 0;
    virtual bool OnXoverBand1LowPassFreqChange(float value) = 0;
    virtual bool OnXoverBand1LowPassTypeChange(int value) = 0;
    virtual bool OnXoverBand1PolarityChange(int value) = 0;

    // Sub-harmonic synthesis.
    virtual bool OnSubHEnableChange(int value) = 0;
    virtual bool OnSubHLevelChange(unsigned int value) = 0;
    virtual bool OnSubHLevel2436Change(unsigned int value) = 0;
    virtual bool OnSubHLevel3656Change(unsigned int value) = 0;
    virtual bool OnSubHSubSynthMeterChange(float value) = 0;
    virtual bool OnSubHLowerBandMeterChange(float value) = 0;
    virtual bool OnSubHUpperBandMeterChange(float value) = 0;

    // Delays.
    virtual bool OnDelayEnableLowChange(int value) = 0;
    virtual bool OnDelayEnableMidChange(int value) = 0;
    virtual bool OnDelayEnableHighChange(int value) = 0;
    virtual bool OnDelayEnablePreChange(int value) = 0;
    virtual bool OnDelayLengthLowChange(int value) = 0;
    virtual bool OnDelayLengthMidChange(int value) = 0;
    virtual bool OnDelayLengthHighChange(int value) = 0;
    virtual bool OnDelayLengthPreChange(int value) = 0;

    // Output mutes.
    virtual bool OnOutputMuteChange(unsigned int channel, unsigned int band, unsigned int value) = 0;

    // The home time-out.
    virtual bool OnHomeTimer() = 0;
};

#endif
