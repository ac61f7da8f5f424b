#ifndef CONTROLLER_LOCKOUTMODE_H
#define CONTROLLER_LOCKOUTMODE_H

#include "modes/CModeEventHandler.h"
#include "ui/DisplayUI.h"
#include "ui/EncoderUI.h"
#include "ui/KeyboardUI.h"
#include "ui/PotUI.h"
#include "window/window.h"

// The power-up lock-out mode, entered when RTA is held at power-up; the
// start-up waits until it ends the power-up step (exitPowerup). It shows the
// level chooser: the encoder changes the level, SELECT asks for the
// confirmation, and RTA then saves the level and leaves; RTA before SELECT,
// or any other key, leaves without saving. SELECT and RTA act on a press
// only (the release of the RTA held at power-up must not end the step).
// Keys come from the panel and the view: each handler and its draw hold the
// main mode's display mutex and the state mutex.
class LockOutMode : public CModeEventHandler, public DisplayUI, public KeyboardUI, public PotUI, public EncoderUI {
public:
    static constexpr const char* kLockOutFile = "/mnt/nandfs/PelkoLockOut.xml";

    LockOutMode();
    ~LockOutMode() override;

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

    // Whether the stored lock-out level locks the output-mute keys: true for
    // a level strictly between 0 and 3 in a lock-out file whose root is
    // "Pelko"; false for every failure (no file, another root, no number).
    static bool IsMutesLocked();

    // Reads the level from the lock-out file into FrontPanelLockout
    // (truncated, clamped to its range); false when the file gave none.
    static bool LockOutGetInfo();
    // Saves FrontPanelLockout to the lock-out file; false (reported) when it
    // could not be saved.
    static bool LockOutSetInfo();
    // The level from a "FrontPanelLockout" of the controller settings file,
    // else the default; saved to the lock-out file unless a lock-out file is
    // there that could not be read (it is left in place).
    static void DefaultLockOut();

private:
    // Traces the handler and ends the power-up step, under the mode locks.
    bool leave(const char* handler);
    // The same for a key that leaves on a press only.
    bool leaveOnPress(const char* handler, KEY_STATE state);
    // Draws the chooser and sends the window.
    void drawAndFlush();

    window _window;
};

#endif
