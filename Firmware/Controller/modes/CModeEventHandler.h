/*
 * Supplies empty default bodies for the event interface, so a derived mode has to write code just
 * for the events it reacts to. Callers reach a handler through the virtual functions of
 * IModeEventHandler, and where a derived mode has no version of its own the call ends here. There
 * are no data members and the handlers touch none of their arguments, so these defaults need no
 * lock and no order of calls. Each method is marked override, so a changed signature in the
 * interface stops compilation here instead of silently leaving a handler that is no longer called.
 */
#ifndef CONTROLLER_CMODEEVENTHANDLER_H
#define CONTROLLER_CMODEEVENTHANDLER_H

#include "modes/IModeEventHandler.h"

// A mode that uses nothing: every handler does nothing and returns false.
// The supervisor's idle mode is one; the smaller modes derive from it and
// override what they use.
class CModeEventHandler : public IModeEventHandler {
public:
    // Returns void, so an override has no return value with which to report a failed start. The
    // body is empty, so an override loses nothing by not calling this one.
    void Initialize() override {}
    // The default Initialize acquires nothing, so there is nothing to release here, and calling it
    // twice or without Initialize has no effect. A derived mode that acquires something in
    // Initialize has to release it in its own override.
    void CleanUp() override {}

    // Keys, in KEY_ID order: the state and the tick time stamp (0 from a remote view).
    bool OnSelectKey(KEY_STATE, unsigned long) override { return false; }
    // One method receives every state of its key, so an override that wants just one of them must
    // test the first argument. The main chart differs: it has separate events such as BackPressed
    // and BackHeld.
    bool OnBackKey(KEY_STATE, unsigned long) override { return false; }
    bool OnWizardKey(KEY_STATE, unsigned long) override { return false; }
    bool OnRecallKey(KEY_STATE, unsigned long) override { return false; }
    bool OnStoreKey(KEY_STATE, unsigned long) override { return false; }
    bool OnUtilityKey(KEY_STATE, unsigned long) override { return false; }
    bool OnGEQKey(KEY_STATE, unsigned long) override { return false; }
    bool OnXOVERKey(KEY_STATE, unsigned long) override { return false; }
    bool OnPEQKey(KEY_STATE, unsigned long) override { return false; }
    bool OnFenrixKey(KEY_STATE, unsigned long) override { return false; }
    bool OnCompressorKey(KEY_STATE, unsigned long) override { return false; }
    bool OnDelayKey(KEY_STATE, unsigned long) override { return false; }
    bool OnSubharmonicKey(KEY_STATE, unsigned long) override { return false; }
    bool OnLimiterKey(KEY_STATE, unsigned long) override { return false; }
    bool OnRTAKey(KEY_STATE, unsigned long) override { return false; }
    // The six mute keys have no event in CMAIN_EVENTS, so the main chart has no flag or rule for
    // them.
    bool OnMuteLowLKey(KEY_STATE, unsigned long) override { return false; }
    bool OnMuteLowRKey(KEY_STATE, unsigned long) override { return false; }
    bool OnMuteMidLKey(KEY_STATE, unsigned long) override { return false; }
    bool OnMuteMidRKey(KEY_STATE, unsigned long) override { return false; }
    bool OnMuteHighLKey(KEY_STATE, unsigned long) override { return false; }
    bool OnMuteHighRKey(KEY_STATE, unsigned long) override { return false; }

    // The main encoder: signed steps and the ticks since its previous event.
    bool OnMainEncoder(int, unsigned long) override { return false; }

    // Wizard and system.
    bool OnWizardStateChange(unsigned int) override { return false; }
    bool OnWizardEventChange(unsigned int) override { return false; }
    bool OnWizardRunAllChange(unsigned int) override { return false; }
    bool OnWizardStartFromChange(unsigned int) override { return false; }
    bool OnWizardChoiceChange(unsigned int) override { return false; }
    // CMAIN_EVENTS has no number for this change. The chart's Wizard state reads m_wizardExit
    // instead, and does so when the WizardStateChange flag is set.
    bool OnWizardExitChange(unsigned int) override { return false; }
    bool OnSampleRateChange(unsigned int) override { return false; }
    bool OnConfigurationChangeStart() override { return false; }
    // Carries four values, while the chart event ConfigurationChangeDone takes none, so an
    // override that needs them must use them before raising that event.
    bool OnConfigurationChangeDone(bool, bool, int, bool) override { return false; }

    // Meters and analyser.
    bool OnInputMeterChange(unsigned int, float) override { return false; }
    bool OnOutputMeterChange(unsigned int, float) override { return false; }
    bool OnInputClipChange(unsigned int, int) override { return false; }
    bool OnRtaMeterChange(unsigned int, float) override { return false; }
    // The levels arrive in a string held by reference, whereas the chart event AllRtaMetersChange
    // takes a const float pointer, so passing them on needs a conversion. An override that keeps
    // them after the call needs its own copy.
    bool OnAllRtaMetersChange(const std::string&) override { return false; }
    bool OnRtaRateChange(unsigned int) override { return false; }
    bool OnRtaGainChange(float) override { return false; }
    bool OnRtaGeneratorChange(unsigned int) override { return false; }
    bool OnRtaAmplitudeChange(float) override { return false; }

    // Graphic EQ.
    bool OnEqEnableChange(unsigned int, bool) override { return false; }
    bool OnEqQuickCurveChange(unsigned int, unsigned int) override { return false; }
    // Where a handler takes indexes, they come first and the new value last: here side, band,
    // value, as in the chart event EqBandGainChange.
    bool OnEqBandGainChange(unsigned int, unsigned int, float) override { return false; }

    // Limiters.
    bool OnLimiterEnableChange(unsigned int, bool) override { return false; }
    bool OnLimiterGlidekChange(unsigned int, unsigned int) override { return false; }
    bool OnLimiterThresholdChange(unsigned int, float) override { return false; }
    bool OnLimiterThresholdMeterChange(unsigned int, unsigned int) override { return false; }
    bool OnLimiterGainReductionMeterChange(unsigned int, float) override { return false; }

    // Compressor.
    bool OnCompressorEnableChange(bool) override { return false; }
    bool OnCompressorTypeChange(unsigned int) override { return false; }
    // Stands before the threshold here but after the gain in CMAIN_EVENTS (number 71). Handlers
    // are matched by name and signature, so the differing order has no effect.
    bool OnCompressorGlidekChange(unsigned int) override { return false; }
    bool OnCompressorThresholdChange(float) override { return false; }
    bool OnCompressorRatioChange(float) override { return false; }
    bool OnCompressorGainChange(float) override { return false; }
    bool OnCompressorThresholdMeterChange(unsigned int) override { return false; }
    bool OnCompressorGainReductionMeterChange(float) override { return false; }

    // Parametric EQ.
    bool OnPeqEnableChange(unsigned int, bool) override { return false; }
    bool OnPeqFlattenChange(unsigned int, unsigned int) override { return false; }
    // Block, band and value are all unsigned int, so swapped arguments compile without complaint.
    bool OnPeqTypeChange(unsigned int, unsigned int, unsigned int) override { return false; }
    bool OnPeqFrequencyChange(unsigned int, unsigned int, float) override { return false; }
    bool OnPeqGainChange(unsigned int, unsigned int, float) override { return false; }
    bool OnPeqQChange(unsigned int, unsigned int, float) override { return false; }
    bool OnPeqSlopeChange(unsigned int, unsigned int, unsigned int) override { return false; }

    // Feedback suppressor.
    bool OnFenrixEnableChange(int) override { return false; }
    // The parameter is int, not bool as in OnPeqEnableChange. A derived version declared with bool
    // and without override would be a separate function, and calls through the interface would
    // still end here.
    bool OnFenrixClearAllChange(int) override { return false; }
    bool OnFenrixClearLiveChange(int) override { return false; }
    bool OnFenrixModeChange(int) override { return false; }
    bool OnFenrixTypeChange(int) override { return false; }
    bool OnFenrixFixedFiltersChange(unsigned int) override { return false; }
    bool OnFenrixLiveLiftChange(int) override { return false; }
    bool OnFenrixLiftAfterChange(int) override { return false; }
    bool OnFenrixFilterFreqChange(unsigned int, float) override { return false; }
    bool OnFenrixFilterQChange(unsigned int, float) override { return false; }
    bool OnFenrixFilterGainChange(unsigned int, float) override { return false; }

    // Crossover sections Sub, Band3, Band2, Band1.
    bool OnXoverSubHighPassFreqChange(float) override { return false; }
    // The section is part of the method name, so no index is passed. Each section has six handlers
    // in the same order as chart events 92 to 115: the gain is third, so Band1, the fourth
    // section, has its gain at 92 + 3 * 6 + 2 = 112.
    bool OnXoverSubHighPassTypeChange(int) override { return false; }
    bool OnXoverSubGainChange(float) override { return false; }
    bool OnXoverSubLowPassFreqChange(float) override { return false; }
    bool OnXoverSubLowPassTypeChange(int) override { return false; }
    bool OnXoverSubPolarityChange(int) override { return false; }
    bool OnXoverBand3HighPassFreqChange(float) override { return false; }
    bool OnXoverBand3HighPassTypeChange(int) override { return false; }
    bool OnXoverBand3GainChange(float) override { return false; }
    bool OnXoverBand3LowPassFreqChange(float) override { return false; }
    bool OnXoverBand3LowPassTypeChange(int) override { return false; }
    bool OnXoverBand3PolarityChange(int) override { return false; }
    bool OnXoverBand2HighPassFreqChange(float) override { return false; }
    bool OnXoverBand2HighPassTypeChange(int) override { return false; }
    bool OnXoverBand2GainChange(float) override { return false; }
    bool OnXoverBand2LowPassFreqChange(float) override { return false; }
    bool OnXoverBand2LowPassTypeChange(int) override { return false; }
    bool OnXoverBand2PolarityChange(int) override { return false; }
    bool OnXoverBand1HighPassFreqChange(float) override { return false; }
    bool OnXoverBand1HighPassTypeChange(int) override { return false; }
    bool OnXoverBand1GainChange(float) override { return false; }
    bool OnXoverBand1LowPassFreqChange(float) override { return false; }
    bool OnXoverBand1LowPassTypeChange(int) override { return false; }
    bool OnXoverBand1PolarityChange(int) override { return false; }

    // Sub-harmonic synthesis.
    bool OnSubHEnableChange(int) override { return false; }
    bool OnSubHLevelChange(unsigned int) override { return false; }
    bool OnSubHLevel2436Change(unsigned int) override { return false; }
    bool OnSubHLevel3656Change(unsigned int) override { return false; }
    bool OnSubHSubSynthMeterChange(float) override { return false; }
    bool OnSubHLowerBandMeterChange(float) override { return false; }
    bool OnSubHUpperBandMeterChange(float) override { return false; }

    // Delays.
    bool OnDelayEnableLowChange(int) override { return false; }
    bool OnDelayEnableMidChange(int) override { return false; }
    bool OnDelayEnableHighChange(int) override { return false; }
    bool OnDelayEnablePreChange(int) override { return false; }
    // The lengths follow the enables in the same order, Low, Mid, High, Pre, so in CMAIN_EVENTS a
    // length is numbered four above its enable: Mid is 124 and 128.
    bool OnDelayLengthLowChange(int) override { return false; }
    bool OnDelayLengthMidChange(int) override { return false; }
    bool OnDelayLengthHighChange(int) override { return false; }
    bool OnDelayLengthPreChange(int) override { return false; }

    // Output mutes.
    bool OnOutputMuteChange(unsigned int, unsigned int, unsigned int) override { return false; }

    // The home time-out.
    bool OnHomeTimer() override { return false; }
};

#endif
