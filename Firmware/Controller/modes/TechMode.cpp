/*
 * Feeds key presses and encoder steps to one menu, _MfgTestMenu, and redraws the mode's window
 * after each. The constructor prepares the menu, Initialize opens it and CleanUp closes it.
 * Select, Back and the encoder have menu calls of their own, while the other keys pass through
 * KeyEvent as numbered events. A handler writes its trace line first, then holds a ModeStepLock
 * from the menu call to the end of the redraw.
 */
#include "modes/TechMode.h"

#include <any>
#include <cstdio>
#include <mutex>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "modes/ModeStepLock.h"
#include "modes/StateMutex.h"

CMfgTestMenu _MfgTestMenu;

namespace {

void traceTechHandler(const char* handler)
{
    std::printf("TechMode %s\n", handler);
    // Without the flush, lines sent to a pipe or a file would wait in the C library's buffer.
    std::fflush(stdout);
}

} // namespace

TechMode::TechMode() : _window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63))
{
    _window.SetFont(Font5x8Font);
    _window.foreground = 0;
    _window.background = 1;
    // Built with the supervisor, before any mode runs: the state mutex alone.
    std::lock_guard<std::recursive_mutex> state(getStateMutex());
    _MfgTestMenu.initialize(this);
}

void TechMode::Initialize()
{
    ModeStepLock lock;
    // Cleared before the menu opens; in the other order, anything the menu draws on entry would be
    // wiped.
    _window.Clear(window::DRAW_NORMAL);
    _MfgTestMenu.OnEntry();
    _window.InvalidateAndFlush();
}

void TechMode::CleanUp()
{
    ModeStepLock lock;
    _MfgTestMenu.OnExit();
}

// Takes no lock itself. The handlers call it with their ModeStepLock still held, so no other step
// can change the menu between the key and its drawing.
void TechMode::Redraw()
{
    _MfgTestMenu.OnDraw();
    _window.InvalidateAndFlush();
}

bool TechMode::OnSelectKey(KEY_STATE state, unsigned long)
{
    traceTechHandler("OnSelectKey");
    // States other than a press stop here, before any lock is taken, but they have already left a
    // trace line.
    if (state != KEY_PRESS)
        return false;
    ModeStepLock lock;
    // The result is kept until after the redraw, so the screen is refreshed whatever the menu
    // answered.
    const int rc = _MfgTestMenu.OnSelectKeyPressed();
    Redraw();
    return rc != 0;
}

bool TechMode::OnBackKey(KEY_STATE state, unsigned long)
{
    traceTechHandler("OnBackKey");
    if (state != KEY_PRESS)
        return false;
    ModeStepLock lock;
    const int rc = _MfgTestMenu.OnBackKeyPressed();
    Redraw();
    return rc != 0;
}

// An encoder step has no key state to filter, so every call reaches the menu.
bool TechMode::OnMainEncoder(int steps, unsigned long time)
{
    traceTechHandler("OnMainEncoder");
    ModeStepLock lock;
    const int rc = _MfgTestMenu.OnMainEncoder(steps, time);
    Redraw();
    return rc != 0;
}

bool TechMode::KeyEvent(const char* handler, KEY_ID key, KEY_STATE state)
{
    traceTechHandler(handler);
    if (state != KEY_PRESS)
        return false;
    ModeStepLock lock;
    // The event number is the KEY_ID and the payload the state as a plain int. std::any gives a
    // value back only under its exact type, so a receiver must ask for int, not KEY_STATE. Other
    // states have returned above, so the payload is KEY_PRESS each time.
    const int rc = _MfgTestMenu.OnEvent(static_cast<unsigned int>(key), std::any(static_cast<int>(state)));
    Redraw();
    return rc != 0;
}

// The handlers from here on differ only in the trace name and the KEY_ID. The two must match: with
// a wrong KEY_ID the menu would get another key's event while the trace still named this one.
bool TechMode::OnWizardKey(KEY_STATE state, unsigned long) { return KeyEvent("OnWizardKey", KEY_WIZARD, state); }
bool TechMode::OnRecallKey(KEY_STATE state, unsigned long) { return KeyEvent("OnRecallKey", KEY_RECALL, state); }
bool TechMode::OnStoreKey(KEY_STATE state, unsigned long) { return KeyEvent("OnStoreKey", KEY_STORE, state); }
bool TechMode::OnUtilityKey(KEY_STATE state, unsigned long) { return KeyEvent("OnUtilityKey", KEY_UTILITY, state); }
bool TechMode::OnGEQKey(KEY_STATE state, unsigned long) { return KeyEvent("OnGEQKey", KEY_GEQ, state); }
bool TechMode::OnXOVERKey(KEY_STATE state, unsigned long) { return KeyEvent("OnXOVERKey", KEY_XOVER, state); }
bool TechMode::OnPEQKey(KEY_STATE state, unsigned long) { return KeyEvent("OnPEQKey", KEY_PEQ, state); }
bool TechMode::OnFenrixKey(KEY_STATE state, unsigned long) { return KeyEvent("OnFenrixKey", KEY_FENRIX, state); }
bool TechMode::OnCompressorKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnCompressorKey", KEY_COMPRESSOR, state);
}
bool TechMode::OnDelayKey(KEY_STATE state, unsigned long) { return KeyEvent("OnDelayKey", KEY_DELAY, state); }
bool TechMode::OnSubharmonicKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnSubharmonicKey", KEY_SUBHARMONIC, state);
}
bool TechMode::OnLimiterKey(KEY_STATE state, unsigned long) { return KeyEvent("OnLimiterKey", KEY_LIMITER, state); }
bool TechMode::OnRTAKey(KEY_STATE state, unsigned long) { return KeyEvent("OnRTAKey", KEY_RTA, state); }
bool TechMode::OnMuteLowLKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnMuteLowLKey", KEY_MUTE_LOW_L, state);
}
bool TechMode::OnMuteLowRKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnMuteLowRKey", KEY_MUTE_LOW_R, state);
}
bool TechMode::OnMuteMidLKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnMuteMidLKey", KEY_MUTE_MID_L, state);
}
bool TechMode::OnMuteMidRKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnMuteMidRKey", KEY_MUTE_MID_R, state);
}
bool TechMode::OnMuteHighLKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnMuteHighLKey", KEY_MUTE_HIGH_L, state);
}
bool TechMode::OnMuteHighRKey(KEY_STATE state, unsigned long)
{
    return KeyEvent("OnMuteHighRKey", KEY_MUTE_HIGH_R, state);
}
