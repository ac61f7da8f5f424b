#include "modes/MainMode.h"

#include "frontpanel/IFrontPanelDriver.h"
#include "mailbox/IModelDriver.h"
#include "process/ProcessObjects.h"

MainMode::MainMode()
    : m_modelDriver(getModelDriver()), m_frontPanelDriver(getFrontPanelDriver()), m_homeTimer(getHomeTimer())
{
}

MainMode::~MainMode() = default;

void MainMode::Initialize() {}
void MainMode::CleanUp() {}

// The main mode's screens and menus are not built yet: every handler leaves
// the event unused.
bool MainMode::OnSelectKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnBackKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnWizardKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnRecallKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnStoreKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnUtilityKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnGEQKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnXOVERKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnPEQKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnFenrixKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnCompressorKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnDelayKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnSubharmonicKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnLimiterKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnRTAKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnMuteLowLKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnMuteLowRKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnMuteMidLKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnMuteMidRKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnMuteHighLKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnMuteHighRKey(KEY_STATE, unsigned long) { return false; }
bool MainMode::OnMainEncoder(int, unsigned long) { return false; }
bool MainMode::OnWizardStateChange(unsigned int) { return false; }
bool MainMode::OnWizardEventChange(unsigned int) { return false; }
bool MainMode::OnWizardRunAllChange(unsigned int) { return false; }
bool MainMode::OnWizardStartFromChange(unsigned int) { return false; }
bool MainMode::OnWizardChoiceChange(unsigned int) { return false; }
bool MainMode::OnWizardExitChange(unsigned int) { return false; }
bool MainMode::OnSampleRateChange(unsigned int) { return false; }
bool MainMode::OnConfigurationChangeStart() { return false; }
bool MainMode::OnConfigurationChangeDone(bool, bool, int, bool) { return false; }
bool MainMode::OnInputMeterChange(unsigned int, float) { return false; }
bool MainMode::OnOutputMeterChange(unsigned int, float) { return false; }
bool MainMode::OnInputClipChange(unsigned int, int) { return false; }
bool MainMode::OnRtaMeterChange(unsigned int, float) { return false; }
bool MainMode::OnAllRtaMetersChange(const std::string&) { return false; }
bool MainMode::OnRtaRateChange(unsigned int) { return false; }
bool MainMode::OnRtaGainChange(float) { return false; }
bool MainMode::OnRtaGeneratorChange(unsigned int) { return false; }
bool MainMode::OnRtaAmplitudeChange(float) { return false; }
bool MainMode::OnEqEnableChange(unsigned int, bool) { return false; }
bool MainMode::OnEqQuickCurveChange(unsigned int, unsigned int) { return false; }
bool MainMode::OnEqBandGainChange(unsigned int, unsigned int, float) { return false; }
bool MainMode::OnLimiterEnableChange(unsigned int, bool) { return false; }
bool MainMode::OnLimiterGlidekChange(unsigned int, unsigned int) { return false; }
bool MainMode::OnLimiterThresholdChange(unsigned int, float) { return false; }
bool MainMode::OnLimiterThresholdMeterChange(unsigned int, unsigned int) { return false; }
bool MainMode::OnLimiterGainReductionMeterChange(unsigned int, float) { return false; }
bool MainMode::OnCompressorEnableChange(bool) { return false; }
bool MainMode::OnCompressorTypeChange(unsigned int) { return false; }
bool MainMode::OnCompressorGlidekChange(unsigned int) { return false; }
bool MainMode::OnCompressorThresholdChange(float) { return false; }
bool MainMode::OnCompressorRatioChange(float) { return false; }
bool MainMode::OnCompressorGainChange(float) { return false; }
bool MainMode::OnCompressorThresholdMeterChange(unsigned int) { return false; }
bool MainMode::OnCompressorGainReductionMeterChange(float) { return false; }
bool MainMode::OnPeqEnableChange(unsigned int, bool) { return false; }
bool MainMode::OnPeqFlattenChange(unsigned int, unsigned int) { return false; }
bool MainMode::OnPeqTypeChange(unsigned int, unsigned int, unsigned int) { return false; }
bool MainMode::OnPeqFrequencyChange(unsigned int, unsigned int, float) { return false; }
bool MainMode::OnPeqGainChange(unsigned int, unsigned int, float) { return false; }
bool MainMode::OnPeqQChange(unsigned int, unsigned int, float) { return false; }
bool MainMode::OnPeqSlopeChange(unsigned int, unsigned int, unsigned int) { return false; }
bool MainMode::OnFenrixEnableChange(int) { return false; }
bool MainMode::OnFenrixClearAllChange(int) { return false; }
bool MainMode::OnFenrixClearLiveChange(int) { return false; }
bool MainMode::OnFenrixModeChange(int) { return false; }
bool MainMode::OnFenrixTypeChange(int) { return false; }
bool MainMode::OnFenrixFixedFiltersChange(unsigned int) { return false; }
bool MainMode::OnFenrixLiveLiftChange(int) { return false; }
bool MainMode::OnFenrixLiftAfterChange(int) { return false; }
bool MainMode::OnFenrixFilterFreqChange(unsigned int, float) { return false; }
bool MainMode::OnFenrixFilterQChange(unsigned int, float) { return false; }
bool MainMode::OnFenrixFilterGainChange(unsigned int, float) { return false; }
bool MainMode::OnXoverSubHighPassFreqChange(float) { return false; }
bool MainMode::OnXoverSubHighPassTypeChange(int) { return false; }
bool MainMode::OnXoverSubGainChange(float) { return false; }
bool MainMode::OnXoverSubLowPassFreqChange(float) { return false; }
bool MainMode::OnXoverSubLowPassTypeChange(int) { return false; }
bool MainMode::OnXoverSubPolarityChange(int) { return false; }
bool MainMode::OnXoverBand3HighPassFreqChange(float) { return false; }
bool MainMode::OnXoverBand3HighPassTypeChange(int) { return false; }
bool MainMode::OnXoverBand3GainChange(float) { return false; }
bool MainMode::OnXoverBand3LowPassFreqChange(float) { return false; }
bool MainMode::OnXoverBand3LowPassTypeChange(int) { return false; }
bool MainMode::OnXoverBand3PolarityChange(int) { return false; }
bool MainMode::OnXoverBand2HighPassFreqChange(float) { return false; }
bool MainMode::OnXoverBand2HighPassTypeChange(int) { return false; }
bool MainMode::OnXoverBand2GainChange(float) { return false; }
bool MainMode::OnXoverBand2LowPassFreqChange(float) { return false; }
bool MainMode::OnXoverBand2LowPassTypeChange(int) { return false; }
bool MainMode::OnXoverBand2PolarityChange(int) { return false; }
bool MainMode::OnXoverBand1HighPassFreqChange(float) { return false; }
bool MainMode::OnXoverBand1HighPassTypeChange(int) { return false; }
bool MainMode::OnXoverBand1GainChange(float) { return false; }
bool MainMode::OnXoverBand1LowPassFreqChange(float) { return false; }
bool MainMode::OnXoverBand1LowPassTypeChange(int) { return false; }
bool MainMode::OnXoverBand1PolarityChange(int) { return false; }
bool MainMode::OnSubHEnableChange(int) { return false; }
bool MainMode::OnSubHLevelChange(unsigned int) { return false; }
bool MainMode::OnSubHLevel2436Change(unsigned int) { return false; }
bool MainMode::OnSubHLevel3656Change(unsigned int) { return false; }
bool MainMode::OnSubHSubSynthMeterChange(float) { return false; }
bool MainMode::OnSubHLowerBandMeterChange(float) { return false; }
bool MainMode::OnSubHUpperBandMeterChange(float) { return false; }
bool MainMode::OnDelayEnableLowChange(int) { return false; }
bool MainMode::OnDelayEnableMidChange(int) { return false; }
bool MainMode::OnDelayEnableHighChange(int) { return false; }
bool MainMode::OnDelayEnablePreChange(int) { return false; }
bool MainMode::OnDelayLengthLowChange(int) { return false; }
bool MainMode::OnDelayLengthMidChange(int) { return false; }
bool MainMode::OnDelayLengthHighChange(int) { return false; }
bool MainMode::OnDelayLengthPreChange(int) { return false; }
bool MainMode::OnOutputMuteChange(unsigned int, unsigned int, unsigned int) { return false; }
bool MainMode::OnHomeTimer() { return false; }
