/*
 * Turns the keys held at power-up into file resets, global flags and the first operating mode. Run
 * takes the checks one after another, and those that look at keys read them live through the
 * hooks, so a key let go during a reset dialogue no longer counts for later checks. File work goes
 * through the command interface and screens through the display interface, both held by reference
 * and so required to outlive this object.
 */
#include "program/PowerUpActions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "flash/FlashPath.h"
#include "process/ProcessObjects.h"
#include "ui/DisplayUI.h"

namespace {

constexpr KEY_ID kOutputMuteKeys[] = {KEY_MUTE_LOW_L, KEY_MUTE_LOW_R, KEY_MUTE_MID_L,
                                      KEY_MUTE_MID_R, KEY_MUTE_HIGH_L, KEY_MUTE_HIGH_R};
constexpr LED_ID kOutputMuteLeds[] = {LED_MUTE_LOW_L, LED_MUTE_LOW_R, LED_MUTE_MID_L,
                                      LED_MUTE_MID_R, LED_MUTE_HIGH_L, LED_MUTE_HIGH_R};

} // namespace

PowerUpActions::PowerUpActions(IPowerUpDisplay& display, IPowerUpCommands& commands, Hooks hooks,
                               std::ostream& out)
    : m_display(display), m_commands(commands), m_hooks(std::move(hooks)), m_out(out)
{
}

PowerUpChoice PowerUpActions::Run()
{
    FactoryReset();
    RestoreTuningFolders();
    SoftReset();
    LockOutRequest();
    const PowerUpChoice choice = FactoryTestSelection();
    ForcedMute();
    return choice;
}

bool PowerUpActions::Held(KEY_ID key) { return m_hooks.keyState(key) != KEY_RELEASE; }

// The key that opened the dialogue must be let go first, because pressing it again is the way out:
// without the first loop the second would end at once and the confirm screen would never wait.
void PowerUpActions::ResetDialogue(KEY_ID key, PowerUpScreen release, PowerUpScreen confirm,
                                   const std::function<void()>& reset)
{
    m_display.Show(release);
    while (Held(key)) {
        m_hooks.pollPause();
    }
    m_display.Show(confirm);
    // The reset ends with the system's shutdown; should that return, the
    // choice is polled again as before.
    while (!Held(key)) {
        // WIZARD confirms the reset, while the key that opened the dialogue cancels it and lets
        // the start-up go on.
        if (Held(KEY_WIZARD)) {
            m_display.Show(PowerUpScreen::ResetRunning);
            reset();
        }
        m_hooks.pollPause();
    }
    m_display.Show(PowerUpScreen::Boot);
}

void PowerUpActions::FactoryReset()
{
    if (!Held(KEY_STORE)) {
        return;
    }
    ResetDialogue(KEY_STORE, PowerUpScreen::FactoryResetRelease, PowerUpScreen::FactoryResetConfirm, [this] {
        m_commands.RemoveTree(kPresetsFolder);
        m_commands.RemoveFile(kControllerSettingsFile);
        m_commands.RemoveFile(kLockOutFile);
        // The folder is removed before the copy, which brings in only *.hdf files and would leave
        // other files behind.
        m_commands.RemoveTree(kSpeakerTuningsFolder);
        m_commands.CopyHdfFiles(kFactoryTuningsFolder, kSpeakerTuningsFolder);
        m_commands.RemoveTree(kAmplifierDataFolder);
        m_commands.CopyHdfFiles(kFactoryAmplifierFolder, kAmplifierDataFolder);
        m_commands.Shutdown();
    });
}

void PowerUpActions::RestoreFolder(const char* folder, const char* factory, const char* message)
{
    // A folder that exists but cannot be read counts as missing too, and is removed before the
    // copy.
    if (::access(Platform::flashPath(folder).c_str(), R_OK) == 0) {
        return;
    }
    m_out << message << std::endl;
    m_commands.RemoveTree(folder);
    m_commands.CopyHdfFiles(factory, folder);
}

void PowerUpActions::RestoreTuningFolders()
{
    RestoreFolder(kSpeakerTuningsFolder, kFactoryTuningsFolder, "Speaker tuning directory not found.");
    RestoreFolder(kAmplifierDataFolder, kFactoryAmplifierFolder, "Amp data directory not found.");
}

void PowerUpActions::SoftReset()
{
    if (!Held(KEY_UTILITY)) {
        return;
    }
    // Presets, tunings and amplifier data are kept, unlike in the factory reset.
    ResetDialogue(KEY_UTILITY, PowerUpScreen::SoftResetRelease, PowerUpScreen::SoftResetConfirm, [this] {
        m_commands.RemoveFile(kControllerSettingsFile);
        m_commands.RemoveFile(kLockOutFile);
        m_commands.Shutdown();
    });
}

void PowerUpActions::LockOutRequest()
{
    if (Held(KEY_RTA)) {
        LockOutFound = 1;
    }
}

PowerUpChoice PowerUpActions::FactoryTestSelection()
{
    PowerUpChoice choice;
    bool testRequest = false;
    if (Held(KEY_SELECT) && Held(KEY_BACK)) {
        choice.modelPortZero = true;
        testRequest = true;
    }
    // The keys are read again here, and testRequest keeps the first answer: if SELECT is let go in
    // between, the choice is still UI_MODE_TECH.
    if (Held(KEY_BACK) && Held(KEY_SELECT) && Held(KEY_WIZARD)) {
        choice.modelPortZero = true;
        choice.finalMode = UI_MODE_TECH_WIZARD;
        m_commands.SlayModel();
    } else if (testRequest) {
        choice.finalMode = UI_MODE_TECH;
        m_commands.SlayModel();
    } else {
        choice.finalMode = UI_MODE_MAIN;
        // Only this hook may be empty; the others are called without a check, and an empty one
        // would throw.
        if (m_hooks.startupLeds) {
            m_hooks.startupLeds();
        }
    }
    return choice;
}

void PowerUpActions::ForcedMute()
{
    if (m_hooks.mutesLocked()) {
        return;
    }
    for (KEY_ID key : kOutputMuteKeys) {
        if (Held(key)) {
            ForceMute = 1;
            m_display.Show(PowerUpScreen::ForcedMute);
            return;
        }
    }
}

void PowerUpActions::ShowStartupLeds()
{
    DisplayUI display;
    display.allLedsOff(false);
    display.allDualLedsOff(false);
    for (int meter = 0; meter < kNumberOfMeters; ++meter) {
        display.setMeter(METER_ID(meter), METER_OFF, false);
    }
    // These LEDs go on after allLedsOff, which would otherwise put them out again.
    for (LED_ID led : kOutputMuteLeds) {
        display.ledOnOff(led, LED_ON, false);
    }
    display.flush();
}
