/*
 * Runs the power-up screen for choosing the front-panel lock-out level and keeps that level in its
 * own XML file. Initialize loads FrontPanelLockout from the file, or lets DefaultLockOut derive
 * and save it, and then opens the chooser on the LCD. Key and encoder handlers pass events to
 * _LockOutMenu and redraw; a confirmed RTA press saves the level, and every exit goes through
 * exitPowerup. The static load, save and query functions need no instance and serialise on the
 * state mutex, so other modes can call them.
 */
#include "modes/LockOutMode.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "menus/framework/MenuParamArithmetic.h"
#include "menus/lockout/CLockOutMenu.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "modes/ControllerSettingsFile.h"
#include "modes/GetValueOrDefault.h"
#include "modes/ModeStepLock.h"
#include "modes/SettingsXml.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"

namespace {

void traceHandler(const char* handler)
{
    std::printf("LockOutMode %s\n", handler);
    // The flush puts each trace line out at once, even when stdout is a pipe or file and would
    // otherwise be buffered.
    std::fflush(stdout);
}

void traceOperation(const char* operation)
{
    std::printf("LockOutMode:: %s\n", operation);
    std::fflush(stdout);
}

// A stored level as the chooser holds it: the fraction cut off, then
// clamped to the level's range (a NaN gives the default).
int levelOf(float stored)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast
    // to int, which is undefined for it.
    if (std::isnan(stored))
        return MenuParamArithmetic::clamped(FrontPanelLockout.defaultValue, FrontPanelLockout.min,
                                            FrontPanelLockout.max);
    const float cut = std::trunc(stored);
    // The cast is undefined for a float outside the range of int, so large values are replaced by
    // plus or minus 1000000 before it. A stored 2.9 becomes 2, -0.5 becomes 0, and 1e20 becomes
    // 1000000, which the clamp then brings into the level's range.
    const int whole = cut >= 1e6f ? 1000000 : (cut <= -1e6f ? -1000000 : static_cast<int>(cut));
    return MenuParamArithmetic::clamped(whole, FrontPanelLockout.min, FrontPanelLockout.max);
}

} // namespace

LockOutMode::LockOutMode() : _window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false) {}

LockOutMode::~LockOutMode() = default;

void LockOutMode::Initialize()
{
    ModeStepLock lock;
    _window.SetFont(Font5x8Font);
    _window.foreground = 0;
    _window.background = 1;
    _LockOutMenu.initialize(this);
    // The level is settled before OnEntry opens the chooser. When the file does not load,
    // DefaultLockOut sets FrontPanelLockout, so the variable has a valid level either way.
    if (!LockOutGetInfo()) {
        std::printf("XML file not found and LockOut parameters defaulted\n");
        std::fflush(stdout);
        DefaultLockOut();
    }
    _window.Clear(window::DRAW_NORMAL);
    _LockOutMenu.OnEntry();
    _window.InvalidateAndFlush();
}

void LockOutMode::CleanUp()
{
    ModeStepLock lock;
    _LockOutMenu.OnExit();
}

void LockOutMode::drawAndFlush()
{
    _LockOutMenu.OnDraw();
    _window.InvalidateAndFlush();
}

bool LockOutMode::leave(const char* handler)
{
    // The trace is printed before the locks are taken, so it appears even while another thread
    // still holds them.
    traceHandler(handler);
    ModeStepLock lock;
    exitPowerup();
    return false;
}

bool LockOutMode::leaveOnPress(const char* handler, KEY_STATE state)
{
    if (state != KEY_PRESS) {
        traceHandler(handler);
        return false;
    }
    return leave(handler);
}

bool LockOutMode::OnSelectKey(KEY_STATE state, unsigned long)
{
    traceHandler("OnSelectKey");
    if (state != KEY_PRESS)
        return false;
    ModeStepLock lock;
    const int result = _LockOutMenu.OnSelectKeyPressed();
    drawAndFlush();
    return result != 0;
}

bool LockOutMode::OnRTAKey(KEY_STATE state, unsigned long)
{
    traceHandler("OnRTAKey");
    if (state != KEY_PRESS)
        return false;
    ModeStepLock lock;
    const int confirmed = _LockOutMenu.OnMenuKeyPressed();
    drawAndFlush();
    // The save comes before exitPowerup because the start-up goes on once the step has ended, and
    // MainMode::Initialize then reads the same file. An unconfirmed press skips the save but ends
    // the step all the same.
    if (confirmed != 0)
        LockOutSetInfo();
    exitPowerup();
    return confirmed != 0;
}

bool LockOutMode::OnMainEncoder(int steps, unsigned long time)
{
    traceHandler("OnMainEncoder");
    ModeStepLock lock;
    const int result = _LockOutMenu.OnMainEncoder(steps, time);
    drawAndFlush();
    return result != 0;
}

// None of these handlers calls LockOutSetInfo, so the lock-out file keeps the level it had before
// the chooser was opened.
bool LockOutMode::OnBackKey(KEY_STATE, unsigned long) { return leave("OnBackKey"); }
bool LockOutMode::OnWizardKey(KEY_STATE, unsigned long) { return leave("OnWizardKey"); }
bool LockOutMode::OnRecallKey(KEY_STATE, unsigned long) { return leave("OnRecallKey"); }
bool LockOutMode::OnStoreKey(KEY_STATE, unsigned long) { return leave("OnStoreKey"); }
bool LockOutMode::OnUtilityKey(KEY_STATE, unsigned long) { return leave("OnUtilityKey"); }
bool LockOutMode::OnGEQKey(KEY_STATE, unsigned long) { return leave("OnGEQKey"); }
bool LockOutMode::OnXOVERKey(KEY_STATE, unsigned long) { return leave("OnXOVERKey"); }
bool LockOutMode::OnPEQKey(KEY_STATE, unsigned long) { return leave("OnPEQKey"); }
bool LockOutMode::OnFenrixKey(KEY_STATE, unsigned long) { return leave("OnFenrixKey"); }
bool LockOutMode::OnCompressorKey(KEY_STATE, unsigned long) { return leave("OnCompressorKey"); }
bool LockOutMode::OnDelayKey(KEY_STATE, unsigned long) { return leave("OnDelayKey"); }
bool LockOutMode::OnSubharmonicKey(KEY_STATE, unsigned long) { return leave("OnSubharmonicKey"); }
bool LockOutMode::OnLimiterKey(KEY_STATE, unsigned long) { return leave("OnLimiterKey"); }
bool LockOutMode::OnMuteLowLKey(KEY_STATE, unsigned long) { return leave("OnMuteLowLKey"); }
bool LockOutMode::OnMuteLowRKey(KEY_STATE, unsigned long) { return leave("OnMuteLowRKey"); }
bool LockOutMode::OnMuteMidLKey(KEY_STATE, unsigned long) { return leave("OnMuteMidLKey"); }
bool LockOutMode::OnMuteMidRKey(KEY_STATE, unsigned long) { return leave("OnMuteMidRKey"); }
bool LockOutMode::OnMuteHighLKey(KEY_STATE, unsigned long) { return leave("OnMuteHighLKey"); }
bool LockOutMode::OnMuteHighRKey(KEY_STATE, unsigned long) { return leave("OnMuteHighRKey"); }

bool LockOutMode::IsMutesLocked()
{
    traceOperation("IsLockOutActive");
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    const SettingsFile file(kLockOutFile);
    if (file.status() != SettingsFile::Status::Loaded)
        return false;
    const float level = GetValueOrDefault<float>(*file.root(), "FrontPanelLockout", 0.0f);
    // The level comes from the file on each call, not from FrontPanelLockout, and is compared
    // without truncation: 2.5 locks the mutes, 3 does not. NaN fails both comparisons and gives
    // false.
    return level > 0.0f && level < 3.0f;
}

bool LockOutMode::LockOutGetInfo()
{
    traceOperation("LockOutGetInfo");
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    const SettingsFile file(kLockOutFile);
    if (file.status() != SettingsFile::Status::Loaded)
        return false;
    // A file that loads counts as success even without a FrontPanelLockout entry; the default then
    // takes its place and DefaultLockOut is not run.
    FrontPanelLockout.value = levelOf(GetValueOrDefault<float>(*file.root(), "FrontPanelLockout",
                                                               static_cast<float>(FrontPanelLockout.defaultValue)));
    return true;
}

bool LockOutMode::LockOutSetInfo()
{
    traceOperation("LockOutSetInfo");
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    return SaveSettingsFile(kLockOutFile,
                            {{"FrontPanelLockout", SettingToString<float>(static_cast<float>(FrontPanelLockout.value))}});
}

void LockOutMode::DefaultLockOut()
{
    traceOperation("DefaultGlobals");
    // The mutex is recursive, so the LockOutSetInfo call at the end can take it again on this
    // thread.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    const SettingsFile settings(kControllerSettingsFile);
    if (settings.status() == SettingsFile::Status::Loaded)
        FrontPanelLockout.value = levelOf(GetValueOrDefault<float>(
            *settings.root(), "FrontPanelLockout", static_cast<float>(FrontPanelLockout.defaultValue)));
    else
        FrontPanelLockout.value = levelOf(static_cast<float>(FrontPanelLockout.defaultValue));
    // A lock-out file that is there but could not be read stays as it is.
    if (SettingsFile(kLockOutFile).status() == SettingsFile::Status::Unreadable)
        return;
    LockOutSetInfo();
}
