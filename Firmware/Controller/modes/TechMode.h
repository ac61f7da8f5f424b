#ifndef CONTROLLER_TECHMODE_H
#define CONTROLLER_TECHMODE_H

#include "menus/factorytest/MfgTestMenu.h"
#include "modes/CModeEventHandler.h"
#include "ui/DisplayUI.h"
#include "ui/EncoderUI.h"
#include "ui/KeyboardUI.h"
#include "ui/PotUI.h"
#include "window/window.h"

// The factory-test menu, prepared when the technician mode is built.
extern CMfgTestMenu _MfgTestMenu;

// The factory-test mode, chosen at power-up with SELECT and BACK held (mode
// ids 1 and 2 alike). It shows the factory-test menu and passes it the key
// presses and the encoder; releases, holds and repeats do nothing. Each
// step takes the display mutex, then the state mutex, for the step and the
// redraw after it; a tool run or the memory test of a screen holds them
// too, so no further key reaches the menu meanwhile.
class TechMode : public CModeEventHandler, public DisplayUI, public KeyboardUI, public PotUI, public EncoderUI {
public:
    TechMode();
    ~TechMode() override = default;

    void Initialize() override;
    void CleanUp() override;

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
    bool OnMainEncoder(int steps, unsigned long time) override;

private:
    // A key other than SELECT and BACK: its KEY_ID goes to the menu as an event.
    bool KeyEvent(const char* handler, KEY_ID key, KEY_STATE state);
    void Redraw();

    window _window;
};

#endif
