#ifndef CONTROLLER_MAINMODE_H
#define CONTROLLER_MAINMODE_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "menus/framework/CSVParam.h"
#include "modes/CMain.h"
#include "modes/IModeEventHandler.h"
#include "process/Timer.h"
#include "ui/DisplayUI.h"
#include "ui/EncoderUI.h"
#include "ui/KeyboardUI.h"
#include "ui/PotUI.h"
#include "window/window.h"

class IFrontPanelDriver;
class IModelDriver;
class SalesBanner;

// The main operating mode: keys and the encoder pass the lock-out gate into
// the main-mode chart (its CMain base), the mute keys toggle the model's
// output mutes, and the model's reports reach the chart and the front panel.
// It takes the model driver, the front-panel driver and the home timer at
// construction, so all three exist before the supervisor is built.
//
// Locks, in this order only: the display mutex, the state mutex, the
// chart's own lock. Every key step (the mute keys and the lock-out gate
// included), encoder step and home-timer expiry holds the display mutex and
// the state mutex for the whole step; the model's reports come with the
// state mutex held and never take the display mutex. The display thread
// try-locks the display mutex, then draws under the state mutex. Flags shared
// with the threads are atomic.
class MainMode : public IModeEventHandler,
                 public DisplayUI,
                 public KeyboardUI,
                 public PotUI,
                 public EncoderUI,
                 public CMain {
public:
    MainMode();
    ~MainMode() override;

    // Recursive, so a step that already holds it may pass through another
    // step's lock.
    std::recursive_mutex& getDisplayMutex() { return m_displayMutex; }

    using CMain::getStateMutex;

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
    // band 0 low, 1 mid, 2 high; side 0 left, any other right.
    bool OnOutputMuteChange(unsigned int band, unsigned int side, unsigned int value) override;

    // The home time-out.
    bool OnHomeTimer() override;

    // --- Chart hooks -----------------------------------------------------------
    // The keys that restart the home timer, and the encoder.
    bool SelectPressedFxn() override;
    bool BackPressedFxn() override;
    bool GEQPressedFxn() override;
    bool XOVERPressedFxn() override;
    bool PEQPressedFxn() override;
    bool FenrixPressedFxn() override;
    bool CompressorPressedFxn() override;
    bool DelayPressedFxn() override;
    bool SubharmonicPressedFxn() override;
    bool LimiterPressedFxn() override;
    bool RTAPressedFxn() override;
    bool EncoderFxn(int steps, unsigned long time) override;
    // Outside the wizard a change to 0 is refused; another value marks the
    // wizard as entered by the model.
    bool WizardStateChangeFxn(unsigned int value) override;
    // The records the settings file fills get their ranges when the chart's
    // states are first initialised.
    void initialize_Wizard() override;
    void initialize_Utility() override;
    // The utility menu binds the output mutes to the new configuration.
    void onConfiguration_Utility() override;
    void onExit_Wizard() override;
    void onExit_Utility() override;
    void onExit_RTA() override;

    // Restarts the home timer with the current time-out (0 leaves it stopped).
    void setHomeTimer();

    // --- Display --------------------------------------------------------------
    enum ePopUpState : int { PopUpNone = 0, PopUpLockOut = 1 };
    void SetDisplayDirty() { _displayDirty = 1; }
    void SetDisplayFlush() { _displayFlush = 1; }
    void SetPopUp(ePopUpState state, unsigned int ms);
    // Draws the lock-out pop-up into its window (not sent) when it is shown.
    void DisplayPopUp();
    void LockDisplayUpdates() { m_displayMutex.lock(); }
    void UnlockDisplayUpdates() { m_displayMutex.unlock(); }
    bool TryLockDisplayUpdates() { return m_displayMutex.try_lock(); }
    // One cycle of the display thread and of the front-panel thread (the
    // threads run them every 50 and 10 ms).
    void DisplayCycle();
    void FrontPanelCycle();
    int PopUpState() const { return _popUpState.load(); }
    unsigned int PopUpTime() const { return _popUpTime.load(); }
    bool DisplayDirty() const { return _displayDirty.load() != 0; }

    // --- Meters ---------------------------------------------------------------
    void SubscribeToMeters();
    void UnsubscribeFromMeters();
    // The front panel's meter state for a level in dB.
    static METER_STATE MeterStateOf(float dB);
    // The meter an output channel drives (0 HighLeft ... 5 LowRight).
    static METER_ID OutputMeterOf(unsigned int channel);
    // The dual-LED state for a limiter threshold meter value.
    static DLED_STATE ThresholdLedStateOf(unsigned int value);

    // --- Presets and names ----------------------------------------------------
    void setPresetStore(unsigned int n);
    void setPresetRecall(unsigned int n);
    // n from 1 to 100; outside it nothing is sent.
    void setPresetName(unsigned int n, const std::string& name);
    // n from 1 to 100; "" outside it.
    std::string getPresetName(unsigned int n);
    // 1 when the model names no current preset.
    unsigned int getCurrentPreset();
    bool OnPresetStore(int value);
    bool OnPresetRecall(int value);
    bool OnPresetChanged(int value);
    bool OnCurrentPreset(int value);
    bool OnPresetName(unsigned int index, OV2::PyxString name);
    bool DeviceNameChanged(OV2::PyxString name);
    std::string DeviceName() const;
    // The RTA band levels of the latest text.
    const float* RtaLevels() const { return _rtaLevels; }

    // --- Settings file ----------------------------------------------------------
    // Reads and applies the settings file; false (nothing applied) when it is
    // missing or unreadable.
    static bool ProductGetInfo();
    // Saves every preference; false (reported) when the file was not saved.
    static bool ProductSetInfo();
    // The built-in defaults, as if read from an empty file; writes nothing.
    static void DefaultGlobals();

    // The main mode's sales banner (its settings switch it).
    static std::shared_ptr<class SalesBanner> _banner;

    bool Initialized() const { return _initialized.load() != 0; }
    bool Configured() const { return _configured.load() != 0; }

private:
    // The first configuration-done has run completely: the settings ranges
    // exist, so the settings file can be read.
    void ReadSettings();
    void StartThreads();
    void StopThreads();
    void dispThread();
    void frontPanelDispThread();
    // The lock-out gate: true (and the pop-up shown) when the key is locked.
    // The key works again from that level on (1 for BACK, which never locks).
    bool Locked(int freeFromLevel);
    // The chart event of the key state (none where null) under both mutexes.
    bool DispatchKey(KEY_STATE state, int freeFromLevel, bool (CMain::*pressed)(), bool (CMain::*released)(),
                     bool (CMain::*held)(), bool (CMain::*repeat)());
    bool MuteKey(KEY_STATE state, int mute);
    void InterruptBanner();
    void BindPresets();
    void UnbindPresets();
    void ResetFrontPanel();

    std::atomic<int> _firstConfiguration{1};
    std::atomic<int> _initialized{0};
    std::atomic<int> _configured{0};
    // The first configuration-done has run to its end (ranges set, mutes bound).
    std::atomic<int> _firstConfigurationComplete{0};
    // The settings file has been read (or its defaults applied) this run.
    std::atomic<int> _settingsRead{0};
    window _mainWindow;
    window _popUpWindow;
    std::atomic<int> _popUpState{PopUpNone};
    std::atomic<unsigned int> _popUpTime{0};
    std::shared_ptr<IModelDriver> _modelDriver;
    std::shared_ptr<IFrontPanelDriver> m_frontPanelDriver;
    std::shared_ptr<Timer> _homeTimer;
    std::string _popUpText;
    std::atomic<int> _displayDirty{0};
    std::atomic<int> _displayFlush{0};
    std::atomic<int> _frontPanelDirty{0};
    std::atomic<bool> m_stopThreads{false};
    std::thread _displayThread;
    std::thread _frontPanelThread;
    std::recursive_mutex m_displayMutex;
    CSVParam<unsigned int> _svLimiterThresholdMeter[3];
    CSVParam<float> _svInputMeter[2];
    CSVParam<float> _svOutputMeter[6];
    CSVParam<int> _svInputClip[2];
    std::atomic<int> _subscribedToMeters{0};
    int _meterLevels[kNumberOfMeters] = {};
    int _dualLedStates[kNumberOfDualLeds] = {};
    int _ledStates[kNumberOfLeds] = {};
    float _rtaLevels[31] = {};
    CSVParam<unsigned int> _svPresetStore;
    CSVParam<unsigned int> _svPresetRecall;
    CSVParam<unsigned int> _svPresetChanged;
    CSVParam<unsigned int> _svCurrentPreset;
    CSVParam<OV2::PyxString> _svPresetName[100];
    char _deviceName[40] = {};
};

#endif
