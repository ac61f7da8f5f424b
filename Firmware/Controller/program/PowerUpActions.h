#ifndef CONTROLLER_POWERUPACTIONS_H
#define CONTROLLER_POWERUPACTIONS_H

#include <functional>
#include <ostream>

#include "frontpanel/FrontPanelIds.h"
#include "program/PowerUpCommands.h"
#include "program/PowerUpDisplay.h"
#include "supervisor/SupervisorT.h"

// What the keys held at power-up decided for the rest of the start-up.
struct PowerUpChoice {
    UIModeId finalMode = UI_MODE_MAIN;
    // Factory test: the model connection is not started.
    bool modelPortZero = false;
};

// The service actions of the keys held while the unit powers up, run once on
// the main thread before the supervisor exists: factory reset (STORE),
// restore of missing tuning folders, soft reset (UTILITY), lock-out request
// (RTA), factory-test selection (SELECT and BACK, with WIZARD) and forced mute
// (an output-mute key). A key counts as held in every state but release.
class PowerUpActions {
public:
    static constexpr const char* kPresetsFolder = "/mnt/nandfs/pelkoftp/presets/";
    static constexpr const char* kControllerSettingsFile = "/mnt/nandfs/PelkoController.xml";
    static constexpr const char* kLockOutFile = "/mnt/nandfs/PelkoLockOut.xml";
    static constexpr const char* kSpeakerTuningsFolder = "/mnt/nandfs/pelkoftp/SpeakerTunings/";
    static constexpr const char* kFactoryTuningsFolder = "/mnt/nandfs/usr/factorytunings/";
    static constexpr const char* kAmplifierDataFolder = "/mnt/nandfs/pelkoftp/AmplifierData/";
    static constexpr const char* kFactoryAmplifierFolder = "/mnt/nandfs/usr/factoryAmpData/";
    // The pause between two looks at the keys while a screen waits for them.
    static constexpr unsigned kKeyPollMs = 10;

    struct Hooks {
        std::function<KEY_STATE(KEY_ID)> keyState;
        // One key-poll pause.
        std::function<void()> pollPause;
        // Whether the stored lock-out level locks the output-mute keys.
        std::function<bool()> mutesLocked;
        // Lights the start-up LED picture (normal start-up only).
        std::function<void()> startupLeds;
    };

    PowerUpActions(IPowerUpDisplay& display, IPowerUpCommands& commands, Hooks hooks, std::ostream& out);

    // All checks in their order; sets LockOutFound and ForceMute.
    PowerUpChoice Run();

    // Each check alone, in the order Run takes them.
    void FactoryReset();
    void RestoreTuningFolders();
    void SoftReset();
    void LockOutRequest();
    PowerUpChoice FactoryTestSelection();
    void ForcedMute();

    // The start-up LED picture through a temporary DisplayUI: every LED and
    // meter off, the six output-mute LEDs on, one flush.
    static void ShowStartupLeds();

private:
    bool Held(KEY_ID key);
    // The release-confirm dialogue of a reset held by `key`.
    void ResetDialogue(KEY_ID key, PowerUpScreen release, PowerUpScreen confirm, const std::function<void()>& reset);
    void RestoreFolder(const char* folder, const char* factory, const char* message);

    IPowerUpDisplay& m_display;
    IPowerUpCommands& m_commands;
    Hooks m_hooks;
    std::ostream& m_out;
};

#endif
