#ifndef CONTROLLER_MAINMODE_H
#define CONTROLLER_MAINMODE_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "menus/framework/CSVParam.h"
#include "menus/framework/IEditor.h"
#include "modes/CMain.h"
#include "modes/HeldKeys.h"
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
// While a page waits for its model value, keys and encoder steps are held
// (HeldKeys) and each passes the gate as it acts; so are they from the
// mode's start until its first configuration has come, while the model's
// link is up, so that they act on the configured unit instead of on menus
// that configuration then resets. The mute keys are never held: a mute acts
// at once, also before keys held earlier, and one whose output the model
// has not reported yet is refused (logged).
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

    // --- State hooks and handlers ---------------------------------------------
    // Wizard, Reconfigure, Recall, Store and Utility (MainModeMenuStates.cpp).
    void initialize_Wizard() override;
    void onEntry_Wizard() override;
    void onExit_Wizard() override;
    void onConfiguration_Wizard() override;
    void display_Wizard() override;
    bool Wizard_BackPressed() override;
    bool Wizard_SelectPressed() override;
    bool Wizard_Encoder(int steps, unsigned long time) override;
    bool Wizard_WizardPressed() override;
    bool Wizard_WizardHeld() override;
#define MAINMODE_WIZARD_KEY_DECL(Key) bool Wizard_##Key##Pressed() override;
    MAINMODE_WIZARD_KEY_DECL(Recall)
    MAINMODE_WIZARD_KEY_DECL(Store)
    MAINMODE_WIZARD_KEY_DECL(Utility)
    MAINMODE_WIZARD_KEY_DECL(GEQ)
    MAINMODE_WIZARD_KEY_DECL(XOVER)
    MAINMODE_WIZARD_KEY_DECL(PEQ)
    MAINMODE_WIZARD_KEY_DECL(Fenrix)
    MAINMODE_WIZARD_KEY_DECL(Compressor)
    MAINMODE_WIZARD_KEY_DECL(Delay)
    MAINMODE_WIZARD_KEY_DECL(Subharmonic)
    MAINMODE_WIZARD_KEY_DECL(Limiter)
    MAINMODE_WIZARD_KEY_DECL(RTA)
#undef MAINMODE_WIZARD_KEY_DECL
    bool Wizard_WizardStateChange(unsigned int value) override;
    bool Wizard_WizardStartFromChange(unsigned int value) override;
    bool Wizard_WizardChoiceChange(unsigned int value) override;
    bool Wizard_FenrixFixedFiltersChange(unsigned int value) override;
    bool Wizard_FenrixTypeChange(int value) override;
    bool Wizard_FenrixFilterFreqChange(unsigned int filter, float value) override;
    bool Wizard_FenrixFilterQChange(unsigned int filter, float value) override;
    bool Wizard_FenrixFilterGainChange(unsigned int filter, float value) override;
    bool Wizard_PeqEnableChange(unsigned int block, bool value) override;
    bool Wizard_PeqFlattenChange(unsigned int block, unsigned int value) override;
    bool Wizard_PeqTypeChange(unsigned int block, unsigned int band, unsigned int value) override;
    bool Wizard_PeqFrequencyChange(unsigned int block, unsigned int band, float value) override;
    bool Wizard_PeqGainChange(unsigned int block, unsigned int band, float value) override;
    bool Wizard_PeqQChange(unsigned int block, unsigned int band, float value) override;
    bool Wizard_PeqSlopeChange(unsigned int block, unsigned int band, unsigned int value) override;
    bool Wizard_EqEnableChange(unsigned int side, bool value) override;
    bool Wizard_EqQuickCurveChange(unsigned int side, unsigned int value) override;
    bool Wizard_EqBandGainChange(unsigned int side, unsigned int band, float value) override;

    void display_Reconfigure() override;

    void initialize_Recall() override;
    void onEntry_Recall() override;
    void onExit_Recall() override;
    void display_Recall() override;
    bool Recall_BackPressed() override;
    bool Recall_SelectPressed() override;
    bool Recall_Encoder(int steps, unsigned long time) override;
    bool Recall_RecallPressed() override;
    bool Recall_RecallRelease() override;
    bool Recall_RecallHeld() override;

    void initialize_Store() override;
    void onEntry_Store() override;
    void onExit_Store() override;
    void display_Store() override;
    bool Store_BackPressed() override;
    bool Store_Encoder(int steps, unsigned long time) override;
    bool Store_SelectPressed() override;
    bool Store_SelectReleased() override;
    bool Store_SelectHeld() override;
    bool Store_SelectRepeat() override;
    bool Store_StorePressed() override;
    bool Store_StoreRelease() override;
    bool Store_StoreHeld() override;

    void initialize_Utility() override;
    // The utility menu binds the output mutes to the new configuration.
    void onConfiguration_Utility() override;
    void onEntry_Utility() override;
    void onExit_Utility() override;
    void display_Utility() override;
    bool Utility_BackPressed() override;
    bool Utility_Encoder(int steps, unsigned long time) override;
    bool Utility_UtilityPressed() override;
    bool Utility_UtilityHeld() override;
    bool Utility_SelectPressed() override;
    bool Utility_SelectReleased() override;
    bool Utility_SelectHeld() override;
    bool Utility_SelectRepeat() override;

    // The nine DSP block menus (MainModeBlockStates.cpp): hooks and keys.
#define MAINMODE_BLOCK_STATE_DECL(State, Key)                                                                          \
    void initialize_##State() override;                                                                                \
    void onEntry_##State() override;                                                                                   \
    void onExit_##State() override;                                                                                    \
    void onConfiguration_##State() override;                                                                           \
    void display_##State() override;                                                                                   \
    bool State##_##Key##Pressed() override;                                                                            \
    bool State##_##Key##Release() override;                                                                            \
    bool State##_##Key##Held() override;                                                                               \
    bool State##_BackPressed() override;                                                                               \
    bool State##_SelectPressed() override;                                                                             \
    bool State##_Encoder(int steps, unsigned long time) override;
    MAINMODE_BLOCK_STATE_DECL(GEQ, GEQ)
    MAINMODE_BLOCK_STATE_DECL(Fenrix, Fenrix)
    MAINMODE_BLOCK_STATE_DECL(Subharmonic, Subharmonic)
    MAINMODE_BLOCK_STATE_DECL(XOver, XOVER)
    MAINMODE_BLOCK_STATE_DECL(Compressor, Compressor)
    MAINMODE_BLOCK_STATE_DECL(Limiter, Limiter)
    MAINMODE_BLOCK_STATE_DECL(PEQ, PEQ)
    MAINMODE_BLOCK_STATE_DECL(Delay, Delay)
    MAINMODE_BLOCK_STATE_DECL(RTA, RTA)
#undef MAINMODE_BLOCK_STATE_DECL
    // Their model changes, copied into the menus' records.
    bool GEQ_EqEnableChange(unsigned int side, bool value) override;
    bool GEQ_EqQuickCurveChange(unsigned int side, unsigned int value) override;
    bool GEQ_EqBandGainChange(unsigned int side, unsigned int band, float value) override;
    bool Fenrix_FenrixEnableChange(int value) override;
    bool Fenrix_FenrixClearAllChange(int value) override;
    bool Fenrix_FenrixClearLiveChange(int value) override;
    bool Fenrix_FenrixModeChange(int value) override;
    bool Fenrix_FenrixTypeChange(int value) override;
    bool Fenrix_FenrixFixedFiltersChange(unsigned int value) override;
    bool Fenrix_FenrixLiveLiftChange(int value) override;
    bool Fenrix_FenrixLiftAfterChange(int value) override;
    bool Fenrix_FenrixFilterFreqChange(unsigned int filter, float value) override;
    bool Fenrix_FenrixFilterQChange(unsigned int filter, float value) override;
    bool Fenrix_FenrixFilterGainChange(unsigned int filter, float value) override;
    bool Subharmonic_SubHEnableChange(int value) override;
    bool Subharmonic_SubHLevelChange(unsigned int value) override;
    bool Subharmonic_SubHLevel2436Change(unsigned int value) override;
    bool Subharmonic_SubHLevel3656Change(unsigned int value) override;
    bool Subharmonic_SubHSubSynthMeterChange(float value) override;
    bool Subharmonic_SubHLowerBandMeterChange(float value) override;
    bool Subharmonic_SubHUpperBandMeterChange(float value) override;
#define MAINMODE_XOVER_DECL(Band)                                                                                      \
    bool XOver_Xover##Band##HighPassFreqChange(float value) override;                                                  \
    bool XOver_Xover##Band##HighPassTypeChange(int value) override;                                                    \
    bool XOver_Xover##Band##GainChange(float value) override;                                                          \
    bool XOver_Xover##Band##LowPassFreqChange(float value) override;                                                   \
    bool XOver_Xover##Band##LowPassTypeChange(int value) override;                                                     \
    bool XOver_Xover##Band##PolarityChange(int value) override;
    MAINMODE_XOVER_DECL(Sub)
    MAINMODE_XOVER_DECL(Band1)
    MAINMODE_XOVER_DECL(Band2)
    MAINMODE_XOVER_DECL(Band3)
#undef MAINMODE_XOVER_DECL
    bool Compressor_CompressorEnableChange(bool value) override;
    bool Compressor_CompressorGlidekChange(unsigned int value) override;
    bool Compressor_CompressorThresholdChange(float value) override;
    bool Compressor_CompressorRatioChange(float value) override;
    bool Compressor_CompressorGainChange(float value) override;
    bool Compressor_CompressorTypeChange(unsigned int value) override;
    bool Compressor_CompressorThresholdMeterChange(unsigned int value) override;
    bool Compressor_CompressorGainReductionMeterChange(float value) override;
    bool Limiter_LimiterEnableChange(unsigned int band, bool value) override;
    bool Limiter_LimiterGlidekChange(unsigned int band, unsigned int value) override;
    bool Limiter_LimiterThresholdChange(unsigned int band, float value) override;
    bool Limiter_LimiterThresholdMeterChange(unsigned int band, unsigned int value) override;
    bool Limiter_LimiterGainReductionMeterChange(unsigned int band, float value) override;
    bool PEQ_PeqEnableChange(unsigned int block, bool value) override;
    bool PEQ_PeqFlattenChange(unsigned int block, unsigned int value) override;
    bool PEQ_PeqTypeChange(unsigned int block, unsigned int band, unsigned int value) override;
    bool PEQ_PeqFrequencyChange(unsigned int block, unsigned int band, float value) override;
    bool PEQ_PeqGainChange(unsigned int block, unsigned int band, float value) override;
    bool PEQ_PeqQChange(unsigned int block, unsigned int band, float value) override;
    bool PEQ_PeqSlopeChange(unsigned int block, unsigned int band, unsigned int value) override;
#define MAINMODE_DELAY_DECL(Name) bool Delay_Delay##Name##Change(int value) override;
    MAINMODE_DELAY_DECL(EnableLow)
    MAINMODE_DELAY_DECL(EnableMid)
    MAINMODE_DELAY_DECL(EnableHigh)
    MAINMODE_DELAY_DECL(EnablePre)
    MAINMODE_DELAY_DECL(LengthLow)
    MAINMODE_DELAY_DECL(LengthMid)
    MAINMODE_DELAY_DECL(LengthHigh)
    MAINMODE_DELAY_DECL(LengthPre)
#undef MAINMODE_DELAY_DECL
    bool RTA_RtaRateChange(unsigned int value) override;
    bool RTA_RtaGainChange(float value) override;
    bool RTA_RtaGeneratorChange(unsigned int value) override;
    bool RTA_RtaAmplitudeChange(float value) override;
    bool RTA_RtaMeterChange(unsigned int band, float value) override;
    bool RTA_AllRtaMetersChange(const float* levels) override;

    // Home (MainModeHome.cpp).
    void initialize_Home() override;
    void onEntry_Home() override;
    void onExit_Home() override;
    void onConfiguration_Home() override;
    void display_Home() override;
    bool Home_SelectPressed() override;
    bool Home_Encoder(int steps, unsigned long time) override;
    bool Home_AllRtaMetersChange(const float* levels) override;
    bool Home_LimiterGainReductionMeterChange(unsigned int band, float value) override;
    bool Home_LimiterThresholdMeterChange(unsigned int band, unsigned int value) override;
    bool Home_CompressorGainReductionMeterChange(float value) override;
    bool Home_CompressorThresholdMeterChange(unsigned int value) override;
    // The Home screen's one-second refresh thread: its entry and its loop.
    static void TimerCallback_Home(MainMode* mode);
    void TimerFunction_Home();
    // The Home screen's texts as last built (tests read them).
    std::string HomeIpLine() const;
    std::string HomeVersionLine() const;
    bool HomeTimerRunning() const { return _homeTimerThread != nullptr; }
    const std::shared_ptr<class ProcessingConfigGraph>& HomeConfigGraph() const { return _homeConfigGraph; }
    int HomeNameScroll() const { return _homeNameScroll.load(); }
    int HomeInputConfig() const { return _homeInputConfig; }
    int HomeOutputConfig() const { return _homeOutputConfig; }
    int HomeGeqConfig() const { return _homeGeqConfig; }
    // How a Home thread is started; a test may make the start fail.
    using HomeThreadStarter = std::function<std::shared_ptr<std::thread>(std::function<void()>)>;
    void SetHomeThreadStarter(HomeThreadStarter starter) { _homeThreadStarter = std::move(starter); }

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
    // The keys held while a page waits for its value; the display cycle
    // replays them, CleanUp drops them.
    HeldKeys& HeldInput() { return _heldKeys; }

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
    // Saves every preference; false (reported) when the file was not saved:
    // also before the file has been read, and after it could not be read.
    static bool ProductSetInfo();
    // The built-in defaults, as if read from an empty file; writes nothing.
    static void DefaultGlobals();
    // Nothing of the file has been read: ProductSetInfo writes nothing until
    // ProductGetInfo has read it (or DefaultGlobals followed a missing file).
    // A main mode starts so.
    static void ForgetSettings();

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
    // The LEDs changed: the front-panel thread sends them at its next cycle.
    void markFrontPanelDirty();
    // Returns once the LEDs changed (or the threads stop), at the end of the
    // 10 ms period, counted from the cycle that ended then, in which the change
    // fell: the cycles that would have found nothing to send are slept
    // through, and the one that sends comes when it would have come.
    void sleepWhileFrontPanelClean(std::chrono::steady_clock::time_point cycleEnded);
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
    HeldKeys _heldKeys;
    std::atomic<int> _displayFlush{0};
    std::atomic<int> _frontPanelDirty{0};
    std::mutex _frontPanelWakeLock;
    std::condition_variable _frontPanelWake;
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

    // The state hooks' common steps.
    void MenuStateDisplay(IEditor::IEditorHost& host);
    void StateLed(LED_ID led, bool on);
    bool Forwarded(int hostResult);
    // The Home screen.
    void BuildHomeIpLine();
    void DrawHomeHeader();
    void DrawHomeDynamics();
    void DrawHomeInformation();
    void StopHomeTimer();
    CSVParam<OV2::PyxString> _svAllRtaMeters;
    // The dynamics view's meters, built by initialize_Home.
    std::unique_ptr<struct HomeMeters> _homeMeters;
    std::shared_ptr<class ProcessingConfigGraph> _homeConfigGraph;
    int _homeInputConfig = 2;
    int _homeOutputConfig = 4;
    int _homeGeqConfig = 1;
    std::atomic<int> _homeNameScroll{0};
    std::shared_ptr<std::thread> _homeTimerThread;
    HomeThreadStarter _homeThreadStarter;
    // The timer thread's stop request and the view it refreshes, both set
    // before it starts; its sleep waits on the condition under the leaf lock.
    std::mutex _homeTimerLock;
    std::condition_variable _homeTimerWake;
    bool _homeTimerStop = false;
    int _homeTimerView = 0;
    // The IP line is handed from the timer thread to the display thread
    // under a leaf lock of its own: onExit_Home joins the timer thread with
    // the display and state mutexes held, so the thread may take neither.
    mutable std::mutex _homeIpLock;
    char _homeIpLine[40] = {};
    char _homeVersionLine[40] = {};
    std::string _presetNameString;
    int _currentPreset = 1;
};

#endif
