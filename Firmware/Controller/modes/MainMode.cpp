/*
 * Runs the controller's normal operation: it feeds panel events into the CMain menus, turns model
 * reports into LEDs, meters and menu values, and draws the LCD. Initialize waits for the model's
 * first configuration, reads the settings once and starts two threads, one drawing the LCD every
 * 50 ms and one flushing LED and meter changes. Handlers and model callbacks mostly set atomic
 * dirty flags that these threads pick up. Key, encoder and timer steps take the display mutex and
 * then the state mutex, and the threads must be joined with neither held.
 */
#include "modes/MainMode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/time.h>

#include "fonts/Fonts.h"
#include "frontpanel/IFrontPanelDriver.h"
#include "lcd/LcdDisplay.h"
#include "mailbox/IModelDriver.h"
#include "menus/blocks/RtaGraphParams.h"
#include "menus/framework/MenuParamArithmetic.h"
#include "menus/lockout/CLockOutMenu.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/utility/UtilityMenu.h"
#include "menus/utility/UtilityParams.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/BannerSwitch.h"
#include "modes/HomeMeters.h"
#include "modes/LockOutMode.h"
#include "modes/PageKeyHold.h"
#include "modes/RtaLevelsText.h"
#include "process/ProcessObjects.h"
#include "threads/ThreadPriority.h"
#include "widgets/PelkoSalesBanner.h"
#include "threads/ThreadName.h"

// Static so that the capture-less banner switch and bannerRunning can reach it without a MainMode.
// Users take a local shared_ptr copy first, which keeps the banner alive through their call even
// if the destructor resets this one.
std::shared_ptr<class SalesBanner> MainMode::_banner;

namespace {

// The front-panel thread's cycle.
constexpr std::chrono::milliseconds kFrontPanelPeriod(10);

// The lock-out levels from which a key works again: BACK always, the
// Fenrix key from 2, the mute keys from 3, every other key and the encoder
// only when unlocked.
constexpr int kFreeAlways = 1;
// These are compared with the current level in Locked, where a key is free from its constant
// upwards. At level 2 the Fenrix key works (2 >= 2) while the mute keys are still locked (2 < 3).
constexpr int kFreeFromFenrixClear = 2;
constexpr int kFreeFromMutes = 3;
constexpr int kFreeUnlocked = 4;

// The output meters in channel order (HighLeft, HighRight, MidLeft,
// MidRight, LowLeft, LowRight).
const char* const outputMeterChannelPaths[6] = {"HighLeftOutput", "HighRightOutput", "MidLeftOutput",
                                                "MidRightOutput", "LowLeftOutput",   "LowRightOutput"};
// The positions in these tables are the channel and band numbers given to the meter callbacks:
// input 0 is left and 1 is right, and limiter 0 is low, 1 mid and 2 high. Reordering one table
// alone would send reports to the wrong meter or LED.
const char* const inputMeterChannelPaths[2] = {"LeftInput", "RightInput"};
const char* const inputClipChannelPaths[2] = {"LeftInputClip", "RightInputClip"};
const char* const limiterObjects[3] = {"Low Outputs Limiter", "Mid Outputs Limiter", "High Outputs Limiter"};
constexpr METER_ID kOutputMeters[6] = {METER_HIGH_L, METER_HIGH_R, METER_MID_L, METER_MID_R, METER_LOW_L, METER_LOW_R};
// Runs low, mid, high with left before right, so that band * 2 + side finds the LED. The output
// meters above start with high instead, so the two tables cannot share an index.
constexpr LED_ID kMuteLeds[6] = {LED_MUTE_LOW_L, LED_MUTE_LOW_R, LED_MUTE_MID_L,
                                 LED_MUTE_MID_R, LED_MUTE_HIGH_L, LED_MUTE_HIGH_R};

uint32_t timeOfDayMilliseconds()
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    // The seconds are widened to 64 bits before the multiplication so that it cannot overflow. The
    // result keeps the low 32 bits and therefore wraps about every 49.7 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u);
}

} // namespace

MainMode::MainMode()
    : _mainWindow(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false),
      _popUpWindow(LcdDisplay::getInstance(), rectangle(10, 10, 117, 53), false), _modelDriver(getModelDriver()),
      m_frontPanelDriver(getFrontPanelDriver()), _homeTimer(getHomeTimer())
{
    _mainWindow.SetFont(Font5x8Font);
    _mainWindow.foreground = 0;
    _mainWindow.background = 1;
    _popUpWindow.foreground = 0;
    _popUpWindow.background = 1;
    ForgetSettings();
    _banner = std::make_shared<PelkoSalesBanner>(&_mainWindow, [this] { SetDisplayDirty(); },
                                                 static_cast<DisplayUI*>(this));
    // The switch captures nothing and goes through the static pointer, so it does nothing when no
    // banner exists. The destructor removes it before dropping the banner.
    InstallSalesBannerSwitch([](bool on, bool atOnce) {
        // A copy keeps the banner alive for the call.
        const std::shared_ptr<class SalesBanner> banner = MainMode::_banner;
        if (banner)
            banner->Enable(on, atOnce);
    });
}

MainMode::~MainMode()
{
    // The threads go first because they use the banner, the windows and the front panel that are
    // taken down after them. The state mutex is locked later, since a display cycle waiting for it
    // could never finish and the join would hang.
    StopThreads();
    StopHomeTimer();
    InstallSalesBannerSwitch(nullptr);
    // The banner draws into this mode's window and drives its LEDs.
    _banner.reset();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    UnsubscribeFromMeters();
    UnbindPresets();
    _svAllRtaMeters.registration.destroy();
}

// --- Start and end ------------------------------------------------------------

void MainMode::Initialize()
{
    setCMainState(Main_Idle_Do_Nothing);
    {
        // The guard ends with this block, before the wait below. Key handlers need the same mutex,
        // and during the wait they must be able to get in and have their keys held.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _LockOutMenu.initialize(this);
        if (!LockOutMode::LockOutGetInfo()) {
            std::printf("XML file not found and LockOut parameters defaulted\n");
            std::fflush(stdout);
            LockOutMode::DefaultLockOut();
        }
        // Keys before the first configuration would act on menus it has not
        // set up yet, and its end would put Home back over what they did:
        // they are held until it has come, while the model's link is up (as
        // a page holds them for its value), and then act in order.
        if (_firstConfigurationComplete.load() == 0 && PageKeyHold::ValueCanCome())
            _heldKeys.Hold(this, HeldKeys::Clock::time_point::max(), &PageKeyHold::ValueCanCome, nullptr);
    }
    // The first configuration sets the ranges the settings file is read into.
    for (int sleeps = 0; _configured.load() == 0; ++sleeps) {
        // After 201 sleeps of 10 ms, about two seconds, start-up goes on without a configuration.
        // Setting _configured here also lets OnOutputMuteChange accept reports from then on.
        if (sleeps > 200) {
            _configured = 1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Read here when that configuration has run completely; otherwise at its
    // end, so the file's values are never reset by the menus' initialisation.
    if (_firstConfigurationComplete.load() != 0)
        ReadSettings();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    setCMainState(Home);
    flush();
    StartThreads();
    BindPresets();
    // Both threads started above sleep until this flag is set, so the first draw comes after the
    // presets are bound. The flag also opens the wizard reports and lets mute reports call
    // ProductSetInfo.
    _initialized = 1;
    // A first configuration that completed while this start-up was past its
    // check above saw _initialized still 0: read now (once in all).
    if (_firstConfigurationComplete.load() != 0)
        ReadSettings();
}

void MainMode::ReadSettings()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Initialize and OnConfigurationChangeDone can both get here. The exchange lets the first one
    // through and turns the other away, so the file is not read a second time over values changed
    // since.
    if (_settingsRead.exchange(1) != 0)
        return;
    if (!ProductGetInfo()) {
        std::printf("XML file not found and Global parameters defaulted\n");
        std::fflush(stdout);
        DefaultGlobals();
    }
}

// The idle state is set after the join, so no display cycle runs between the two. The meter and
// preset callbacks are then removed under the state mutex.
void MainMode::CleanUp()
{
    // Neither mutex is held: the display thread may need both to finish its cycle.
    StopThreads();
    setCMainState(Main_Idle_Do_Nothing);
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Keys held for a page of this mode act on no other.
    _heldKeys.DropAll();
    UnsubscribeFromMeters();
    UnbindPresets();
}

void MainMode::StartThreads()
{
    // Assigning to a std::thread that is still joinable terminates the program, so earlier threads
    // are joined first. This also makes a repeated start harmless to the thread members.
    StopThreads();
    m_stopThreads = false;
    _displayThread = std::thread([this] { dispThread(); });
    // Requests a frame even if nothing has been marked dirty, so the first display cycle sends the
    // window's present content.
    _displayFlush = 1;
    _frontPanelThread = std::thread([this] { frontPanelDispThread(); });
}

void MainMode::StopThreads()
{
    m_stopThreads = true;
    {
        // Taking and releasing the lock closes a gap: without it the front-panel thread could test
        // the stop flag, find it clear, and start waiting just after the notification had passed,
        // and the join below would hang.
        std::lock_guard<std::mutex> guard(_frontPanelWakeLock);
    }
    _frontPanelWake.notify_one();
    // The joinable tests allow calls before any start and repeated calls, as from CleanUp and then
    // the destructor. The display thread has no wake-up of its own and ends when its current sleep
    // is over.
    if (_displayThread.joinable())
        _displayThread.join();
    if (_frontPanelThread.joinable())
        _frontPanelThread.join();
}

// --- Keys -------------------------------------------------------------------------

bool MainMode::Locked(int freeFromLevel)
{
    // Levels below 1 mean unlocked. With level 3, a key that is free from 4 is refused and shows
    // the pop-up, while the mute keys, free from 3, pass. For kFreeAlways the two tests cover
    // every level, so BACK is never refused.
    const int level = FrontPanelLockout.value;
    if (level < 1 || level >= freeFromLevel)
        return false;
    SetPopUp(PopUpLockOut, 1000);
    return true;
}

void MainMode::InterruptBanner()
{
    const std::shared_ptr<class SalesBanner> banner = _banner;
    if (banner)
        banner->Interrupt(false);
}

// Picks the CMain method for the key's state and runs it now or queues it. A null method means the
// key has no action for that state, but the event still passes the lock-out gate, so releasing a
// locked key also shows the pop-up. The result is false whatever the method returned.
bool MainMode::DispatchKey(KEY_STATE state, int freeFromLevel, bool (CMain::*pressed)(), bool (CMain::*released)(),
                           bool (CMain::*held)(), bool (CMain::*repeat)())
{
    // Display mutex first, then state mutex, as in each key, encoder and timer handler here.
    // Reversing the order in one of them could leave two threads waiting for each other.
    std::lock_guard<std::recursive_mutex> display(m_displayMutex);
    std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
    bool (CMain::*event)() = nullptr;
    switch (state) {
    case KEY_PRESS:
        event = pressed;
        break;
    case KEY_RELEASE:
        event = released;
        break;
    case KEY_HELD:
        event = held;
        break;
    case KEY_REPEAT:
        event = repeat;
        break;
    }
    // The key passes the lock-out gate as it acts: now, or, while a page
    // waits for its value, in its turn once the page has it (a held key
    // before it may have locked it meanwhile).
    const HeldKeys::Step act = [this, state, freeFromLevel, event] {
        // The lambda captures its values by copy because it may run from DisplayCycle after this
        // call has returned. The level is read when the step runs, not when the key arrived.
        if (Locked(freeFromLevel))
            return;
        if (state == KEY_PRESS)
            InterruptBanner();
        if (event != nullptr)
            (this->*event)();
    };
    // Defer returns true when it has kept the step for DisplayCycle to replay; otherwise the step
    // runs here, under the two mutexes already held.
    if (!_heldKeys.Defer(act))
        act();
    return false;
}

// A mute never waits behind a page: it acts at once, before keys held
// earlier.
bool MainMode::MuteKey(KEY_STATE state, int mute)
{
    std::lock_guard<std::recursive_mutex> display(m_displayMutex);
    std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
    // Locked is evaluated first, so the release or hold of a locked mute key also restarts the
    // LOCKED pop-up. When unlocked, only a press goes on.
    if (Locked(kFreeFromMutes) || state != KEY_PRESS)
        return false;
    InterruptBanner();
    OutputMuteType& param = *outputMutes[mute].param;
    // The press toggles the mute the model reported; before the model has
    // (no configuration yet, or no model) it would guess.
    if (!param.proxy.HasValue()) {
        std::printf("Mute key refused: the model has not reported the output's mute\n");
        std::fflush(stdout);
        return false;
    }
    // Zero becomes 1 and any other value becomes 0. The LED is not touched here;
    // OnOutputMuteChange sets it when the model reports the mute.
    param.SetValue(param.GetValue() == 0 ? 1 : 0, Junctra::SV_ASPECT_UNITS);
    return false;
}

bool MainMode::OnSelectKey(KEY_STATE state, unsigned long)
{
    // SELECT is the one key that passes a method for the repeat state as well; the other keys
    // leave that null.
    return DispatchKey(state, kFreeUnlocked, &CMain::MainSelectPressed, &CMain::MainSelectReleased,
                       &CMain::MainSelectHeld, &CMain::MainSelectRepeat);
}
bool MainMode::OnBackKey(KEY_STATE state, unsigned long)
{
    // BACK has no release or repeat action, and kFreeAlways lets it through at every lock-out
    // level.
    return DispatchKey(state, kFreeAlways, &CMain::MainBackPressed, nullptr, &CMain::MainBackHeld, nullptr);
}
bool MainMode::OnWizardKey(KEY_STATE state, unsigned long)
{
    return DispatchKey(state, kFreeUnlocked, &CMain::MainWizardPressed, nullptr, &CMain::MainWizardHeld, nullptr);
}
bool MainMode::OnRecallKey(KEY_STATE state, unsigned long)
{
    return DispatchKey(state, kFreeUnlocked, &CMain::MainRecallPressed, &CMain::MainRecallReleased,
                       &CMain::MainRecallHeld, nullptr);
}
bool MainMode::OnStoreKey(KEY_STATE state, unsigned long)
{
    return DispatchKey(state, kFreeUnlocked, &CMain::MainStorePressed, &CMain::MainStoreReleased,
                       &CMain::MainStoreHeld, nullptr);
}
bool MainMode::OnUtilityKey(KEY_STATE state, unsigned long)
{
    return DispatchKey(state, kFreeUnlocked, &CMain::MainUtilityPressed, nullptr, &CMain::MainUtilityHeld, nullptr);
}

// Builds each handler by token pasting, so CMain must have MainGEQPressed, MainGEQRelease and
// MainGEQHeld for the key GEQ, and so on. The middle name ends in Release, unlike the Released of
// SELECT, RECALL and STORE, which are written out above for that reason.
#define MAINMODE_FUNCTION_KEY(Handler, Key, freeFrom)                                                                  \
    bool MainMode::Handler(KEY_STATE state, unsigned long)                                                             \
    {                                                                                                                  \
        return DispatchKey(state, freeFrom, &CMain::Main##Key##Pressed, &CMain::Main##Key##Release,                    \
                           &CMain::Main##Key##Held, nullptr);                                                          \
    }
MAINMODE_FUNCTION_KEY(OnGEQKey, GEQ, kFreeUnlocked)
MAINMODE_FUNCTION_KEY(OnXOVERKey, XOVER, kFreeUnlocked)
MAINMODE_FUNCTION_KEY(OnPEQKey, PEQ, kFreeUnlocked)
MAINMODE_FUNCTION_KEY(OnFenrixKey, Fenrix, kFreeFromFenrixClear)
MAINMODE_FUNCTION_KEY(OnCompressorKey, Compressor, kFreeUnlocked)
MAINMODE_FUNCTION_KEY(OnDelayKey, Delay, kFreeUnlocked)
MAINMODE_FUNCTION_KEY(OnSubharmonicKey, Subharmonic, kFreeUnlocked)
MAINMODE_FUNCTION_KEY(OnLimiterKey, Limiter, kFreeUnlocked)
MAINMODE_FUNCTION_KEY(OnRTAKey, RTA, kFreeUnlocked)
#undef MAINMODE_FUNCTION_KEY

bool MainMode::OnMuteLowLKey(KEY_STATE state, unsigned long) { return MuteKey(state, 0); }
// The number is the index into outputMutes, in the order low, mid, high with left before right,
// the same as in kMuteLeds.
bool MainMode::OnMuteLowRKey(KEY_STATE state, unsigned long) { return MuteKey(state, 1); }
bool MainMode::OnMuteMidLKey(KEY_STATE state, unsigned long) { return MuteKey(state, 2); }
bool MainMode::OnMuteMidRKey(KEY_STATE state, unsigned long) { return MuteKey(state, 3); }
bool MainMode::OnMuteHighLKey(KEY_STATE state, unsigned long) { return MuteKey(state, 4); }
bool MainMode::OnMuteHighRKey(KEY_STATE state, unsigned long) { return MuteKey(state, 5); }

bool MainMode::OnMainEncoder(int steps, unsigned long time)
{
    // The encoder takes both mutexes too: a step must not reach an editor
    // that a key step is deleting.
    std::lock_guard<std::recursive_mutex> display(m_displayMutex);
    std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
    // Through the lock-out gate as the step acts, as a key.
    const auto act = [this, steps, time] {
        // A locked encoder step returns false and shows the pop-up, without interrupting the
        // banner or reaching MainEncoder.
        if (Locked(kFreeUnlocked))
            return false;
        InterruptBanner();
        return MainEncoder(steps, time);
    };
    // The queue takes a step without a result, so the wrapper drops the value of act. It copies
    // act, and with it the step count and time, because both must outlive this call. A queued step
    // reports false at once.
    if (_heldKeys.Defer([act] { act(); }))
        return false;
    return act();
}

bool MainMode::OnHomeTimer()
{
    // The time-out takes the same mutexes as a key because it too works on the menus. It passes
    // neither the lock-out gate nor the queue of held keys, so a locked panel does not stop it.
    std::lock_guard<std::recursive_mutex> display(m_displayMutex);
    std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
    return MainHomeTimerDone();
}

void MainMode::setHomeTimer()
{
    const std::shared_ptr<Timer> timer = _homeTimer;
    if (!timer)
        return;
    // HomeTimeOut is a choice index, not a time. It is checked against 0 to 8 before it indexes
    // timerValues, and any other index gives a duration of 0.
    const int index = HomeTimeOut.value;
    const uint32_t d = index >= 0 && index <= 8 ? static_cast<uint32_t>(timerValues[index]) : 0u;
    timer->count = d;
    timer->timeout = d;
    timer->start = timeOfDayMilliseconds();
}

bool MainMode::SelectPressedFxn()
{
    setHomeTimer();
    return true;
}
bool MainMode::BackPressedFxn()
{
    setHomeTimer();
    return true;
}
// Defines the same hook for the remaining keys: restart the home timer and return true, so that
// the time-out is counted from the latest press.
#define MAINMODE_RESTARTING_HOOK(Key)                                                                                  \
    bool MainMode::Key##PressedFxn()                                                                                   \
    {                                                                                                                  \
        setHomeTimer();                                                                                                \
        return true;                                                                                                   \
    }
MAINMODE_RESTARTING_HOOK(GEQ)
MAINMODE_RESTARTING_HOOK(XOVER)
MAINMODE_RESTARTING_HOOK(PEQ)
MAINMODE_RESTARTING_HOOK(Fenrix)
MAINMODE_RESTARTING_HOOK(Compressor)
MAINMODE_RESTARTING_HOOK(Delay)
MAINMODE_RESTARTING_HOOK(Subharmonic)
MAINMODE_RESTARTING_HOOK(Limiter)
MAINMODE_RESTARTING_HOOK(RTA)
#undef MAINMODE_RESTARTING_HOOK

bool MainMode::EncoderFxn(int, unsigned long)
{
    setHomeTimer();
    return true;
}

// While the wizard is already shown a report changes nothing and is accepted. Elsewhere a zero is
// refused, and any other value sets the wizard entry value to 1, whatever its size.
bool MainMode::WizardStateChangeFxn(unsigned int value)
{
    if (getCMainState() == Wizard)
        return true;
    if (value == 0)
        return false;
    SetWizardEntryValue(1, true);
    return true;
}

// --- Model reports -------------------------------------------------------------------

bool MainMode::OnWizardStateChange(unsigned int value) { return _initialized ? MainWizardStateChange(value) : false; }
// The wizard reports here are dropped with false until Initialize has finished its start-up work
// and set _initialized.
bool MainMode::OnWizardEventChange(unsigned int value) { return _initialized ? MainWizardEventChange(value) : false; }
bool MainMode::OnWizardRunAllChange(unsigned int value) { return _initialized ? MainWizardRunAllChange(value) : false; }
bool MainMode::OnWizardStartFromChange(unsigned int value)
{
    return _initialized ? MainWizardStartFromChange(value) : false;
}
bool MainMode::OnWizardChoiceChange(unsigned int value) { return _initialized ? MainWizardChoiceChange(value) : false; }
// The bound is compared as unsigned before the cast. A report of 0xffffffff is therefore refused,
// where the cast would have turned it into -1.
bool MainMode::OnWizardExitChange(unsigned int value)
{
    if (!_initialized)
        return false;
    // Above the variable's bound the setter refuses it.
    return value <= static_cast<unsigned int>(kConditionBound) && SetWizardExitValue(static_cast<int32_t>(value), true);
}

bool MainMode::OnSampleRateChange(unsigned int) { return false; }

bool MainMode::OnConfigurationChangeStart()
{
    // The meter subscriptions are removed before the panel is reset, and OnConfigurationChangeDone
    // creates them again for the new configuration.
    const bool result = MainConfigurationChangeStart();
    UnsubscribeFromMeters();
    ResetFrontPanel();
    return result;
}

void MainMode::ResetFrontPanel()
{
    // Each stored state is set together with its LED or meter. The meter, clip and threshold
    // handlers skip a report equal to the stored state, so a stale entry would leave an indicator
    // dark although its level had been reported again.
    for (int led = 0; led < kNumberOfDualLeds; ++led) {
        dualLedOnOff(static_cast<DLED_ID>(led), DLED_OFF, false);
        _dualLedStates[led] = DLED_OFF;
    }
    // The mute LEDs are lit here and stay so until OnOutputMuteChange reports each output. They
    // have no stored state, as that handler writes the LED on every report.
    for (LED_ID led : kMuteLeds)
        ledOnOff(led, LED_ON, false);
    for (LED_ID led : {LED_CLIP_R, LED_CLIP_L}) {
        ledOnOff(led, LED_OFF, false);
        _ledStates[led] = LED_OFF;
    }
    for (int meter = 0; meter < kNumberOfMeters; ++meter) {
        setMeter(static_cast<METER_ID>(meter), METER_OFF, false);
        _meterLevels[meter] = METER_OFF;
    }
    // The calls above pass false, and this one flush follows them all, so the panel changes in a
    // single step.
    flush();
}

namespace {

// 0 or 1 from a configuration flag, lowered to 0 when the record offers no
// second value, then raised to its minimum.
void storeChoice(CWizardMenuParam<unsigned int>& param, bool first)
{
    // A true flag selects 0 and a false one selects 1. With max 0 a false flag also gives 0, and
    // with min 1 a true flag is raised to 1. The minimum is applied last and wins if the two
    // limits conflict.
    unsigned int v = first ? 0u : (param.max != 0 ? 1u : 0u);
    if (v < param.min)
        v = param.min;
    param.value = v;
}

} // namespace

bool MainMode::OnConfigurationChangeDone(bool stereoInput, bool stereoGeq, int crossoverConfig, bool)
{
    const bool first = _firstConfiguration.load() != 0;
    if (first) {
        // Runs once, before the choices are stored, because this set-up would otherwise come after
        // them and could put initial values back.
        CMainInitialize();
        _firstConfiguration = 0;
    }
    storeChoice(InputConfig, stereoInput);
    // A negative index (not produced by the model) reads as a huge unsigned,
    // which the maximum then limits.
    unsigned int crossover = static_cast<unsigned int>(crossoverConfig);
    if (crossover > CrossoverConfig.max)
        crossover = CrossoverConfig.max;
    if (crossover < CrossoverConfig.min)
        crossover = CrossoverConfig.min;
    CrossoverConfig.value = crossover;
    storeChoice(GEQConfig, stereoGeq);
    // All three choices are stored before the reconfiguration is run, so it never works with a
    // mixture of the old and the new configuration.
    CMainReconfiguration();
    SubscribeToMeters();
    const bool result = MainConfigurationChangeDone();
    // Ends the wait in Initialize. It is set near the end, after the menus have been reconfigured
    // and the meters subscribed.
    _configured = 1;
    _displayDirty = 1;
    // The first configuration came after Initialize stopped waiting for it:
    // the settings are read now that their ranges exist.
    if (first) {
        // This side sets its flag and then tests _initialized; Initialize sets _initialized and
        // then tests this flag. Whichever comes second sees both set, so the settings are read
        // however the two interleave, and the exchange in ReadSettings stops a double read.
        // Testing before setting could let both sides miss each other.
        _firstConfigurationComplete = 1;
        if (_initialized.load() != 0)
            ReadSettings();
        // The keys held since the start act now, on Home with the chain and
        // the settings (on the display thread, once it runs).
        _heldKeys.Release(this);
    }
    return result;
}

bool MainMode::OnOutputMuteChange(unsigned int band, unsigned int side, unsigned int value)
{
    if (!_configured || band > 2)
        return false;
    // Low, mid and high take two places each: band 1 with side 1 gives 3, the mid right output.
    // Any side other than 0 counts as right, so the index stays within 0 to 5.
    const int index = static_cast<int>(band) * 2 + (side == 0 ? 0 : 1);
    // The value is stored directly and not through SetValue, so a report is not sent back to the
    // model as a new setting. Limiting it to the largest int keeps a huge unsigned value from
    // turning negative.
    outputMutes[index].param->value = static_cast<int>(std::min<unsigned int>(value, 0x7fffffffu));
    ledOnOff(kMuteLeds[index], value != 0 ? LED_ON : LED_OFF, true);
    // During start-up the settings may not have been read yet, so a mute report then updates the
    // value and the LED but does not call ProductSetInfo.
    if (_initialized)
        ProductSetInfo();
    return true;
}

bool MainMode::OnAllRtaMetersChange(const std::string& values)
{
    ParseRtaLevels(values, _rtaLevels);
    return MainAllRtaMetersChange(_rtaLevels);
}

// --- Meters ------------------------------------------------------------------------

METER_STATE MainMode::MeterStateOf(float dB)
{
    if (!(dB >= -48.0f))
        return METER_OFF; // below -48, and NaN
    // Each step includes its lower bound and excludes its upper one: -48 gives METER_1, -20 gives
    // METER_2, -12 gives METER_3 and -1.5 gives METER_6. The tests rely on running from low to
    // high.
    if (dB < -20.0f)
        return METER_1;
    if (dB < -15.0f)
        return METER_2;
    if (dB < -10.0f)
        return METER_3;
    if (dB < -3.0f)
        return METER_4;
    if (dB < -1.5f)
        return METER_5;
    return METER_6;
}

// There is no range check here; OnOutputMeterChange refuses channels above 5 before it calls this.
// Channel 4, for example, is LowLeftOutput and gives METER_LOW_L.
METER_ID MainMode::OutputMeterOf(unsigned int channel) { return kOutputMeters[channel]; }

DLED_STATE MainMode::ThresholdLedStateOf(unsigned int value)
{
    // Zero is a real reading and lights green; the LED goes off for values above 2.
    switch (value) {
    case 0:
        return DLED_GREEN;
    case 1:
        return DLED_YELLOW;
    case 2:
        return DLED_RED;
    default:
        return DLED_OFF;
    }
}

void MainMode::SubscribeToMeters()
{
    // The flag makes a second call do nothing, so a configuration that ends without a matching
    // start does not create the subscriptions twice.
    if (_subscribedToMeters.load() != 0)
        return;
    // The callbacks capture the band or channel by value because the loop variable is gone by the
    // time a report arrives.
    for (unsigned int band = 0; band < 3; ++band)
        _svLimiterThresholdMeter[band].create("Preset", limiterObjects[band], "ThresholdMeter", true,
                                              [this, band](unsigned int v) { return OnLimiterThresholdMeterChange(band, v); },
                                              Junctra::SV_ASPECT_UNITS);
    for (unsigned int channel = 0; channel < 2; ++channel) {
        _svInputMeter[channel].create("Preset", "InputMeters", inputMeterChannelPaths[channel], true,
                                      [this, channel](float v) { return OnInputMeterChange(channel, v); },
                                      Junctra::SV_ASPECT_UNITS);
        _svInputClip[channel].create("Preset", "InputMeters", inputClipChannelPaths[channel], true,
                                     [this, channel](int v) { return OnInputClipChange(channel, v); },
                                     Junctra::SV_ASPECT_UNITS);
    }
    for (unsigned int channel = 0; channel < 6; ++channel)
        _svOutputMeter[channel].create("Preset", "OutputMeters", outputMeterChannelPaths[channel], true,
                                       [this, channel](float v) { return OnOutputMeterChange(channel, v); },
                                       Junctra::SV_ASPECT_UNITS);
    _subscribedToMeters = 1;
}

void MainMode::UnsubscribeFromMeters()
{
    // May be called when nothing is subscribed. Configuration start, CleanUp and the destructor
    // all come here, often one after another.
    if (_subscribedToMeters.load() == 0)
        return;
    for (auto& proxy : _svLimiterThresholdMeter)
        proxy.registration.destroy();
    for (auto& proxy : _svInputMeter)
        proxy.registration.destroy();
    for (auto& proxy : _svInputClip)
        proxy.registration.destroy();
    for (auto& proxy : _svOutputMeter)
        proxy.registration.destroy();
    _subscribedToMeters = 0;
}

namespace {

bool bannerRunning()
{
    const std::shared_ptr<class SalesBanner> banner = MainMode::_banner;
    return banner && banner->Running();
}

} // namespace

bool MainMode::OnInputMeterChange(unsigned int channel, float value)
{
    // While the banner runs it drives the LEDs itself, so the report is dropped before the stored
    // level changes. The first report after the banner is then compared with the level from before
    // it.
    if (bannerRunning() || channel > 1)
        return false;
    const METER_ID meter = channel == 0 ? METER_INPUT_L : METER_INPUT_R;
    const METER_STATE level = MeterStateOf(value);
    // The comparison is between meter steps, not decibels: -14 followed by -12 stays in METER_3
    // and costs no write and no wake-up of the front-panel thread.
    if (_meterLevels[meter] != level) {
        _meterLevels[meter] = level;
        setMeter(meter, level, false);
        markFrontPanelDirty();
    }
    return false;
}

bool MainMode::OnOutputMeterChange(unsigned int channel, float value)
{
    if (bannerRunning() || channel > 5)
        return false;
    // The channel was checked just above, so the table lookup stays within its six entries.
    const METER_ID meter = OutputMeterOf(channel);
    const METER_STATE level = MeterStateOf(value);
    if (_meterLevels[meter] != level) {
        _meterLevels[meter] = level;
        setMeter(meter, level, false);
        markFrontPanelDirty();
    }
    return false;
}

bool MainMode::OnInputClipChange(unsigned int channel, int value)
{
    if (bannerRunning() || channel > 1)
        return false;
    const LED_ID led = channel == 0 ? LED_CLIP_L : LED_CLIP_R;
    // Any non-zero value counts as clipping, so different non-zero reports in a row write the LED
    // once.
    const int state = value != 0 ? LED_ON : LED_OFF;
    if (_ledStates[led] != state) {
        _ledStates[led] = state;
        ledOnOff(led, static_cast<LED_STATE>(state), false);
        markFrontPanelDirty();
    }
    return true;
}

bool MainMode::OnLimiterThresholdMeterChange(unsigned int band, unsigned int value)
{
    // The menus get every report, even one whose band has no LEDs; the band check below guards
    // just the LED arrays.
    const bool result = MainLimiterThresholdMeterChange(band, value);
    if (band > 2)
        return result;
    const DLED_STATE state = ThresholdLedStateOf(value);
    // Each band has two neighbouring LEDs, so band 2 uses 4 and 5. Both are always written
    // together, which is why comparing the first one is enough.
    const int first = static_cast<int>(band) * 2;
    if (_dualLedStates[first] == state)
        return result;
    _dualLedStates[first] = state;
    _dualLedStates[first + 1] = state;
    dualLedOnOff(static_cast<DLED_ID>(first), state, false);
    dualLedOnOff(static_cast<DLED_ID>(first + 1), state, false);
    markFrontPanelDirty();
    return result;
}

// --- Display ----------------------------------------------------------------------------

void MainMode::SetPopUp(ePopUpState state, unsigned int ms)
{
    // A call during a pop-up replaces it and starts its time again. The time is counted down by
    // DisplayCycle in steps of 50 ms, so the 1000 ms of the lock-out message last about 20 cycles.
    _displayDirty = 1;
    _popUpState = state;
    _popUpTime = ms;
}

void MainMode::DisplayPopUp()
{
    // PopUpLockOut is the one state with a drawing here; for another state the pop-up window keeps
    // its content.
    if (_popUpState.load() != PopUpLockOut)
        return;
    _popUpWindow.foreground = 0;
    _popUpWindow.background = 1;
    _popUpWindow.Clear(window::DRAW_NORMAL);
    _popUpWindow.DrawBorder(window::BORDER_TWO_PIXELS);
    _popUpWindow.SetFont(Font8x16Font);
    _popUpText = "LOCKED";
    _popUpWindow.PutString(53, 12, _popUpText.c_str(), window::JUSTIFY_CENTER, 0, window::DRAW_NORMAL);
}

void MainMode::DisplayCycle()
{
    // The mutex is tried last, and only when there is work. If a key step holds it, this cycle
    // skips drawing without waiting; the flags stay set and the next cycle, 50 ms later, tries
    // again.
    if ((_displayDirty.load() != 0 || _displayFlush.load() != 0 || _heldKeys.Pending()) &&
        TryLockDisplayUpdates()) {
        {
            std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
            // Held keys came before this draw: they act first, under the
            // same two mutexes as a key step.
            _heldKeys.Replay(HeldKeys::Clock::now());
            // The flag is cleared before the drawing starts, so a change that arrives during the
            // drawing sets it again and gets a cycle of its own. Clearing it afterwards would lose
            // that change.
            if (_displayDirty.exchange(0) != 0) {
                const std::shared_ptr<class SalesBanner> banner = _banner;
                if (banner && banner->Running())
                    banner->Draw();
                else
                    displayCMainState();
                _displayFlush = 1;
            }
            // Only a cycle that drew or was asked to sends a frame: a hold
            // alone sends none.
            if (_displayFlush.exchange(0) != 0) {
                // While a pop-up is up, the main window may be drawn but is not sent, so it cannot
                // cover the message. The end of the pop-up marks the display dirty, which brings
                // the main window back.
                const int popUp = _popUpState.load();
                if (popUp == PopUpNone) {
                    _mainWindow.InvalidateAndFlush();
                } else {
                    DisplayPopUp();
                    _popUpWindow.InvalidateAndFlush();
                }
            }
        }
        UnlockDisplayUpdates();
    }
    // The pop-up's count-down runs whether or not this cycle drew.
    const unsigned int left = _popUpTime.load();
    // The time is unsigned, so 50 is subtracted only from 50 or more. Starting from 1000 it
    // reaches 0 in the 20th cycle, the 21st ends the pop-up, and the main window is drawn again in
    // the one after.
    if (left > 49) {
        _popUpTime = left - 50;
    } else if (_popUpState.load() != PopUpNone) {
        _popUpState = PopUpNone;
        _displayDirty = 1;
    }
}

void MainMode::FrontPanelCycle()
{
    // Cleared before the flush, so a meter or LED changed while the flush runs is sent by another
    // one.
    if (_frontPanelDirty.exchange(0) != 0)
        flush();
}

void MainMode::dispThread()
{
    Platform::nameThread("lcd-display");
    Platform::setRoundRobinPriority(11);
    try {
        // The stop flag is tested here as well, so that StopThreads can join this thread even if
        // the start-up never sets _initialized.
        while (!m_stopThreads.load() && _initialized.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto next = std::chrono::steady_clock::now();
        while (!m_stopThreads.load()) {
            DisplayCycle();
            // The deadline advances by exactly 50 ms from the previous one, so the drawing time
            // does not add to the period. After a slow cycle the sleep returns at once until the
            // schedule has been caught up.
            next += std::chrono::milliseconds(50);
            std::this_thread::sleep_until(next);
        }
    } catch (const std::exception& error) {
        // An exception leaving a thread's function would terminate the program. Caught here, it
        // ends the drawing until StartThreads is called again.
        std::fprintf(stderr, "main mode display thread: %s\n", error.what());
    }
}

void MainMode::markFrontPanelDirty()
{
    // The flag must be set before the notification, because the waiting thread tests it on waking
    // and would go back to sleep if it were still clear.
    _frontPanelDirty = 1;
    // Taken and let go before the wake-up: the thread either sees the flag
    // before it waits or is waiting by now.
    {
        std::lock_guard<std::mutex> guard(_frontPanelWakeLock);
    }
    _frontPanelWake.notify_one();
}

void MainMode::sleepWhileFrontPanelClean(std::chrono::steady_clock::time_point cycleEnded)
{
    {
        std::unique_lock<std::mutex> lock(_frontPanelWakeLock);
        if (_frontPanelDirty.load() != 0 || m_stopThreads.load())
            return;
        // The predicate sends the thread back to waiting after a spurious wake-up. With nothing to
        // show the thread sleeps here with no polling.
        _frontPanelWake.wait(lock, [this] { return _frontPanelDirty.load() != 0 || m_stopThreads.load(); });
    }
    // Rounds the wake-up to the next whole period after the last cycle. Woken 34 ms after it, the
    // division gives 3, plus 1 makes 4, and the thread sleeps until 40 ms; changes arriving in
    // those last 6 ms go out in the same flush.
    const auto periods = (std::chrono::steady_clock::now() - cycleEnded) / kFrontPanelPeriod + 1;
    std::this_thread::sleep_until(cycleEnded + periods * kFrontPanelPeriod);
}

void MainMode::frontPanelDispThread()
{
    Platform::nameThread("led-display");
    Platform::setRoundRobinPriority(11);
    try {
        while (!m_stopThreads.load() && _initialized.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!m_stopThreads.load()) {
            FrontPanelCycle();
            const auto cycleEnded = std::chrono::steady_clock::now();
            // One full period passes before the dirty flag is looked at, so flushes are at least
            // 10 ms apart however fast the meters report.
            std::this_thread::sleep_for(kFrontPanelPeriod);
            sleepWhileFrontPanelClean(cycleEnded);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "main mode front-panel thread: %s\n", error.what());
    }
}

// --- Presets and names -------------------------------------------------------------

void MainMode::BindPresets()
{
    // The callbacks created here can then be handled as soon as they are registered, since
    // Initialize calls this before it sets _initialized and the first draw follows later.
    std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
    _svPresetStore.create("Storage", "Presets", "Store", false, [this](unsigned int v) { return OnPresetStore(static_cast<int>(v)); },
                          Junctra::SV_ASPECT_UNITS);
    _svPresetRecall.create("Storage", "Presets", "Recall", false,
                           [this](unsigned int v) { return OnPresetRecall(static_cast<int>(v)); }, Junctra::SV_ASPECT_UNITS);
    _svPresetChanged.create("Storage", "Presets", "Changed", false,
                            [this](unsigned int v) { return OnPresetChanged(static_cast<int>(v)); }, Junctra::SV_ASPECT_UNITS);
    _svCurrentPreset.create("Storage", "Presets", "CurrentPreset", false,
                            [this](unsigned int v) { return OnCurrentPreset(static_cast<int>(v)); }, Junctra::SV_ASPECT_UNITS);
    // Names are numbered from 1 on the model's side and from 0 in the array: Name_1 belongs to
    // entry 0 and Name_100 to entry 99. The callback captures n by value and passes on the array
    // index.
    for (unsigned int n = 1; n <= 100; ++n)
        _svPresetName[n - 1].create("Storage", "Presets", "Name_" + std::to_string(n), false,
                                    [this, n](OV2::PyxString name) { return OnPresetName(n - 1, name); },
                                    Junctra::SV_ASPECT_TEXT);
}

void MainMode::UnbindPresets()
{
    // Takes no mutex itself; CleanUp and the destructor call it with the state mutex held.
    _svPresetStore.registration.destroy();
    _svPresetRecall.registration.destroy();
    _svPresetChanged.registration.destroy();
    _svCurrentPreset.registration.destroy();
    for (auto& proxy : _svPresetName)
        proxy.registration.destroy();
}

void MainMode::setPresetStore(unsigned int n) { _svPresetStore.SetValue(OV2::PyxValue(n), SV_ASPECT_OWN); }

void MainMode::setPresetRecall(unsigned int n) { _svPresetRecall.SetValue(OV2::PyxValue(n), SV_ASPECT_OWN); }

void MainMode::setPresetName(unsigned int n, const std::string& name)
{
    // Preset numbers start at 1. Without this check 0 would wrap to a huge index in n - 1, and 101
    // would fall just past the array. A name for such a number is dropped silently.
    if (n < 1 || n > 100)
        return;
    _svPresetName[n - 1].SetValue(OV2::PyxValue(OV2::PyxString(name)), SV_ASPECT_OWN);
}

std::string MainMode::getPresetName(unsigned int n)
{
    // An out-of-range number reads as an empty name rather than as an error.
    if (n < 1 || n > 100)
        return "";
    return _svPresetName[n - 1].GetValue(false);
}

unsigned int MainMode::getCurrentPreset()
{
    const unsigned int current = _svCurrentPreset.GetValue(false);
    // A current preset of 0 is turned into 1, so callers get a number that getPresetName accepts
    // at its lower end.
    return current == 0 ? 1u : current;
}

bool MainMode::OnPresetStore(int)
{
    // The reported number is not used; this and the next three callbacks just have the display
    // thread draw the current state again.
    _displayDirty = 1;
    return false;
}
bool MainMode::OnPresetRecall(int)
{
    _displayDirty = 1;
    return false;
}
bool MainMode::OnCurrentPreset(int)
{
    _displayDirty = 1;
    return false;
}
bool MainMode::OnPresetName(unsigned int, OV2::PyxString)
{
    _displayDirty = 1;
    return false;
}

bool MainMode::OnPresetChanged(int value)
{
    // Any non-zero report lights the STORE LED. It is flushed right here and does not wait for the
    // front-panel thread.
    ledOnOff(LED_STORE, value != 0 ? LED_ON : LED_OFF, false);
    flush();
    _displayDirty = 1;
    return false;
}

bool MainMode::DeviceNameChanged(OV2::PyxString name)
{
    const std::string text = name;
    // DeviceName takes the same mutex, so a reader cannot see a name that is half copied. The text
    // is converted before the lock to keep the locked part short.
    std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
    // Room for 39 bytes; a longer name is cut.
    const std::size_t length = std::min<std::size_t>(text.size(), sizeof(_deviceName) - 1);
    // memcpy adds no terminator, so it is written separately. A name of 45 bytes is cut to 39,
    // with the terminator at index 39; an empty name copies nothing and leaves an empty string.
    std::memcpy(_deviceName, text.data(), length);
    _deviceName[length] = '\0';
    _displayDirty = 1;
    return false;
}

std::string MainMode::DeviceName() const
{
    // The returned string is built before the guard is released, so the caller owns a full copy
    // and needs no lock.
    std::lock_guard<std::recursive_mutex> stateLock(getStateMutex());
    return _deviceName;
}

// --- Forwarders of model changes to the chart ------------------------------------------
bool MainMode::OnRtaMeterChange(unsigned int index, float value) { return MainRtaMeterChange(index, value); }
// These forwarders hand their arguments on unchanged and return the CMain result. They take no
// mutex and do not test _initialized or _configured, so a report during start-up goes straight
// through.
bool MainMode::OnRtaRateChange(unsigned int value) { return MainRtaRateChange(value); }
bool MainMode::OnRtaGainChange(float value) { return MainRtaGainChange(value); }
bool MainMode::OnRtaGeneratorChange(unsigned int value) { return MainRtaGeneratorChange(value); }
bool MainMode::OnRtaAmplitudeChange(float value) { return MainRtaAmplitudeChange(value); }
bool MainMode::OnEqEnableChange(unsigned int index, bool value) { return MainEqEnableChange(index, value); }
bool MainMode::OnEqQuickCurveChange(unsigned int index, unsigned int value) { return MainEqQuickCurveChange(index, value); }
// Index and band are not range-checked at this level, unlike in OnOutputMuteChange, which refuses
// a band above 2.
bool MainMode::OnEqBandGainChange(unsigned int index, unsigned int band, float value) { return MainEqBandGainChange(index, band, value); }
bool MainMode::OnLimiterEnableChange(unsigned int index, bool value) { return MainLimiterEnableChange(index, value); }
bool MainMode::OnLimiterGlidekChange(unsigned int index, unsigned int value) { return MainLimiterGlidekChange(index, value); }
bool MainMode::OnLimiterThresholdChange(unsigned int index, float value) { return MainLimiterThresholdChange(index, value); }
// The gain reduction goes to the menus alone, whereas the limiter's threshold meter also drives
// the band's two LEDs in OnLimiterThresholdMeterChange.
bool MainMode::OnLimiterGainReductionMeterChange(unsigned int index, float value) { return MainLimiterGainReductionMeterChange(index, value); }
bool MainMode::OnCompressorEnableChange(bool value) { return MainCompressorEnableChange(value); }
bool MainMode::OnCompressorTypeChange(unsigned int value) { return MainCompressorTypeChange(value); }
bool MainMode::OnCompressorGlidekChange(unsigned int value) { return MainCompressorGlidekChange(value); }
bool MainMode::OnCompressorThresholdChange(float value) { return MainCompressorThresholdChange(value); }
bool MainMode::OnCompressorRatioChange(float value) { return MainCompressorRatioChange(value); }
bool MainMode::OnCompressorGainChange(float value) { return MainCompressorGainChange(value); }
bool MainMode::OnCompressorThresholdMeterChange(unsigned int value) { return MainCompressorThresholdMeterChange(value); }
bool MainMode::OnCompressorGainReductionMeterChange(float value) { return MainCompressorGainReductionMeterChange(value); }
bool MainMode::OnPeqEnableChange(unsigned int index, bool value) { return MainPeqEnableChange(index, value); }
bool MainMode::OnPeqFlattenChange(unsigned int index, unsigned int value) { return MainPeqFlattenChange(index, value); }
bool MainMode::OnPeqTypeChange(unsigned int index, unsigned int band, unsigned int value) { return MainPeqTypeChange(index, band, value); }
bool MainMode::OnPeqFrequencyChange(unsigned int index, unsigned int band, float value) { return MainPeqFrequencyChange(index, band, value); }
bool MainMode::OnPeqGainChange(unsigned int index, unsigned int band, float value) { return MainPeqGainChange(index, band, value); }
bool MainMode::OnPeqQChange(unsigned int index, unsigned int band, float value) { return MainPeqQChange(index, band, value); }
bool MainMode::OnPeqSlopeChange(unsigned int index, unsigned int band, unsigned int value) { return MainPeqSlopeChange(index, band, value); }
// No forwarder marks the display dirty, so a redraw after such a report has to be requested
// further down, by the CMain side.
bool MainMode::OnFenrixEnableChange(int value) { return MainFenrixEnableChange(value); }
bool MainMode::OnFenrixClearAllChange(int value) { return MainFenrixClearAllChange(value); }
bool MainMode::OnFenrixClearLiveChange(int value) { return MainFenrixClearLiveChange(value); }
bool MainMode::OnFenrixModeChange(int value) { return MainFenrixModeChange(value); }
bool MainMode::OnFenrixTypeChange(int value) { return MainFenrixTypeChange(value); }
bool MainMode::OnFenrixFixedFiltersChange(unsigned int value) { return MainFenrixFixedFiltersChange(value); }
bool MainMode::OnFenrixLiveLiftChange(int value) { return MainFenrixLiveLiftChange(value); }
bool MainMode::OnFenrixLiftAfterChange(int value) { return MainFenrixLiftAfterChange(value); }
bool MainMode::OnFenrixFilterFreqChange(unsigned int index, float value) { return MainFenrixFilterFreqChange(index, value); }
bool MainMode::OnFenrixFilterQChange(unsigned int index, float value) { return MainFenrixFilterQChange(index, value); }
bool MainMode::OnFenrixFilterGainChange(unsigned int index, float value) { return MainFenrixFilterGainChange(index, value); }
// The crossover reports have one method per band and setting rather than an index, so adding a
// band means adding a whole group of forwarders.
bool MainMode::OnXoverSubHighPassFreqChange(float value) { return MainXoverSubHighPassFreqChange(value); }
bool MainMode::OnXoverSubHighPassTypeChange(int value) { return MainXoverSubHighPassTypeChange(value); }
bool MainMode::OnXoverSubGainChange(float value) { return MainXoverSubGainChange(value); }
bool MainMode::OnXoverSubLowPassFreqChange(float value) { return MainXoverSubLowPassFreqChange(value); }
bool MainMode::OnXoverSubLowPassTypeChange(int value) { return MainXoverSubLowPassTypeChange(value); }
bool MainMode::OnXoverSubPolarityChange(int value) { return MainXoverSubPolarityChange(value); }
bool MainMode::OnXoverBand3HighPassFreqChange(float value) { return MainXoverBand3HighPassFreqChange(value); }
bool MainMode::OnXoverBand3HighPassTypeChange(int value) { return MainXoverBand3HighPassTypeChange(value); }
bool MainMode::OnXoverBand3GainChange(float value) { return MainXoverBand3GainChange(value); }
bool MainMode::OnXoverBand3LowPassFreqChange(float value) { return MainXoverBand3LowPassFreqChange(value); }
bool MainMode::OnXoverBand3LowPassTypeChange(int value) { return MainXoverBand3LowPassTypeChange(value); }
bool MainMode::OnXoverBand3PolarityChange(int value) { return MainXoverBand3PolarityChange(value); }
bool MainMode::OnXoverBand2HighPassFreqChange(float value) { return MainXoverBand2HighPassFreqChange(value); }
bool MainMode::OnXoverBand2HighPassTypeChange(int value) { return MainXoverBand2HighPassTypeChange(value); }
bool MainMode::OnXoverBand2GainChange(float value) { return MainXoverBand2GainChange(value); }
bool MainMode::OnXoverBand2LowPassFreqChange(float value) { return MainXoverBand2LowPassFreqChange(value); }
bool MainMode::OnXoverBand2LowPassTypeChange(int value) { return MainXoverBand2LowPassTypeChange(value); }
bool MainMode::OnXoverBand2PolarityChange(int value) { return MainXoverBand2PolarityChange(value); }
bool MainMode::OnXoverBand1HighPassFreqChange(float value) { return MainXoverBand1HighPassFreqChange(value); }
bool MainMode::OnXoverBand1HighPassTypeChange(int value) { return MainXoverBand1HighPassTypeChange(value); }
bool MainMode::OnXoverBand1GainChange(float value) { return MainXoverBand1GainChange(value); }
bool MainMode::OnXoverBand1LowPassFreqChange(float value) { return MainXoverBand1LowPassFreqChange(value); }
bool MainMode::OnXoverBand1LowPassTypeChange(int value) { return MainXoverBand1LowPassTypeChange(value); }
bool MainMode::OnXoverBand1PolarityChange(int value) { return MainXoverBand1PolarityChange(value); }
bool MainMode::OnSubHEnableChange(int value) { return MainSubHEnableChange(value); }
bool MainMode::OnSubHLevelChange(unsigned int value) { return MainSubHLevelChange(value); }
bool MainMode::OnSubHLevel2436Change(unsigned int value) { return MainSubHLevel2436Change(value); }
bool MainMode::OnSubHLevel3656Change(unsigned int value) { return MainSubHLevel3656Change(value); }
bool MainMode::OnSubHSubSynthMeterChange(float value) { return MainSubHSubSynthMeterChange(value); }
bool MainMode::OnSubHLowerBandMeterChange(float value) { return MainSubHLowerBandMeterChange(value); }
bool MainMode::OnSubHUpperBandMeterChange(float value) { return MainSubHUpperBandMeterChange(value); }
bool MainMode::OnDelayEnableLowChange(int value) { return MainDelayEnableLowChange(value); }
bool MainMode::OnDelayEnableMidChange(int value) { return MainDelayEnableMidChange(value); }
bool MainMode::OnDelayEnableHighChange(int value) { return MainDelayEnableHighChange(value); }
bool MainMode::OnDelayEnablePreChange(int value) { return MainDelayEnablePreChange(value); }
bool MainMode::OnDelayLengthLowChange(int value) { return MainDelayLengthLowChange(value); }
bool MainMode::OnDelayLengthMidChange(int value) { return MainDelayLengthMidChange(value); }
bool MainMode::OnDelayLengthHighChange(int value) { return MainDelayLengthHighChange(value); }
bool MainMode::OnDelayLengthPreChange(int value) { return MainDelayLengthPreChange(value); }
