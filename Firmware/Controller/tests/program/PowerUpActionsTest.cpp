/*
 * Runs PowerUpActions against a scripted key panel and a throwaway flash folder, and checks what
 * it does to files, screens, modes and shared flags. The fixture lays out a unit's files, then
 * run() hands the keys over through hooks and keeps the returned choice. Screens, commands and
 * printed text gather in the fixture's recorders, so a test that runs more than once clears what
 * it compares. LockOutFound and ForceMute live outside the fixture and have to be set back to 0
 * between runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process/ProcessObjects.h"
#include "program/PowerUpActions.h"
#include "settings/HostSettings.h"
#include "system/UnitCommands.h"

namespace {

namespace fs = std::filesystem;

// Keys held during successive key polls: each poll pause moves to the next
// step; the last step stays.
using HeldKeys = std::set<KEY_ID>;

// steps needs at least one entry before a key is asked for: even "no key held" is a step, written
// as one empty set.
struct ScriptedPanel {
    std::vector<HeldKeys> steps;
    std::size_t step = 0;
    KEY_STATE state(KEY_ID key) const
    {
        // The index is clamped to the last step. With three steps, step 2 answers however often
        // the keys are polled afterwards.
        const HeldKeys& held = steps[std::min(step, steps.size() - 1)];
        return held.count(key) != 0 ? KEY_HELD : KEY_RELEASE;
    }
    void pause()
    {
        // Stops at the last index, so a script that is too short repeats its last keys rather than
        // running out.
        if (step + 1 < steps.size()) {
            ++step;
        }
    }
};

struct RecordingDisplay : IPowerUpDisplay {
    std::vector<PowerUpScreen> screens;
    void Show(PowerUpScreen screen) override { screens.push_back(screen); }
};

// Runs the file commands on the test's flash root and records every command;
// "shutdown" returns, so the reset's polling goes on; "slay" is only recorded.
struct RecordingCommands : IPowerUpCommands {
    // Entries are added before the command acts, so the log keeps the order of the calls. The
    // paths are the unit's own, under /mnt/nandfs, while the files that change are those below the
    // test's root.
    std::vector<std::string> log;
    ScriptedPanel* panel = nullptr;
    void RemoveTree(const std::string& path) override
    {
        log.push_back("rm -Rf " + path);
        Platform::removeUnitTree(path);
    }
    void RemoveFile(const std::string& path) override
    {
        log.push_back("rm " + path);
        Platform::removeUnitFile(path);
    }
    void CopyHdfFiles(const std::string& factory, const std::string& target) override
    {
        log.push_back("cp -c " + factory + "/*.hdf " + target);
        Platform::copyUnitHdfFiles(factory, target);
    }
    void SlayModel() override { log.push_back("slay Pelko_Model"); }
    void Shutdown() override { log.push_back("shutdown"); }
};

// Each test gets its own folder and recorders. SetUp and TearDown may also be called in the middle
// of a test to lay the unit afresh, but they leave the recorders and the panel as they are.
class PowerUpActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/powerup-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        root = pattern;
        // Has to come before the run: it is what turns the /mnt/nandfs paths of the commands
        // towards this folder.
        Platform::setFlashRoot(root);
        layUnit();
        LockOutFound = 0;
        ForceMute = 0;
    }
    void TearDown() override
    {
        LockOutFound = 0;
        ForceMute = 0;
        Platform::resetHostSettings();
        std::error_code ignored;
        // With the error code passed, a folder that can't be removed doesn't throw out of the
        // teardown.
        fs::remove_all(root, ignored);
    }
    void lay(const std::string& relative, const std::string& text = "x")
    {
        // An ofstream creates the file but not its folders, so the parents are made first.
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative) << text;
    }
    // A unit with user data, working tuning folders that differ from the
    // factory copies, and the factory copies.
    void layUnit()
    {
        lay("pelkoftp/presets/Preset_1.preset");
        lay("PelkoController.xml");
        lay("PelkoLockOut.xml", "<Pelko>0</Pelko>");
        lay("pelkoftp/SpeakerTunings/User.hdf");
        lay("pelkoftp/AmplifierData/UserAmp.hdf");
        lay("usr/factorytunings/Factory1.hdf");
        lay("usr/factorytunings/Factory2.hdf");
        // Not an .hdf file: the restored folder must come out without it, which shows that the
        // copy picks by extension.
        lay("usr/factorytunings/readme.txt");
        lay("usr/factoryAmpData/Amp1.hdf");
    }
    std::vector<std::string> names(const std::string& relative) const
    {
        std::vector<std::string> result;
        std::error_code error;
        // A missing folder gives an empty list here instead of an exception, because the error
        // code is passed.
        for (const auto& entry : fs::directory_iterator(root + "/" + relative, error)) {
            result.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets the tests compare against a fixed list.
        std::sort(result.begin(), result.end());
        return result;
    }
    bool exists(const std::string& relative) const { return fs::exists(root + "/" + relative); }

    PowerUpChoice run(std::vector<HeldKeys> steps, bool mutesLocked = false)
    {
        // Only the steps are replaced, not the position in them. A test whose earlier script moved
        // on has to assign a new ScriptedPanel first, or the next script starts in its middle.
        panel.steps = std::move(steps);
        PowerUpActions::Hooks hooks;
        hooks.keyState = [this](KEY_ID key) { return panel.state(key); };
        hooks.pollPause = [this] { panel.pause(); };
        hooks.mutesLocked = [mutesLocked] { return mutesLocked; };
        hooks.startupLeds = [this] { ++startupLedPictures; };
        PowerUpActions actions(display, commands, hooks, out);
        return actions.Run();
    }

    std::string root;
    ScriptedPanel panel;
    RecordingDisplay display;
    RecordingCommands commands;
    std::ostringstream out;
    int startupLedPictures = 0;
};

// Order matters: each working folder is removed before the factory copies go in, so no user file
// is left among them, and the shutdown comes last.
const std::vector<std::string> kFactoryResetCommands = {
    "rm -Rf /mnt/nandfs/pelkoftp/presets/",
    "rm /mnt/nandfs/PelkoController.xml",
    "rm /mnt/nandfs/PelkoLockOut.xml",
    "rm -Rf /mnt/nandfs/pelkoftp/SpeakerTunings/",
    "cp -c /mnt/nandfs/usr/factorytunings//*.hdf /mnt/nandfs/pelkoftp/SpeakerTunings/",
    "rm -Rf /mnt/nandfs/pelkoftp/AmplifierData/",
    "cp -c /mnt/nandfs/usr/factoryAmpData//*.hdf /mnt/nandfs/pelkoftp/AmplifierData/",
    "shutdown",
};

TEST_F(PowerUpActionsTest, FactoryResetConfirmedReplacesUserDataAndShutsDown)
{
    // STORE held, released, WIZARD pressed; the shutdown returns here, and
    // STORE then goes on with the start-up.
    run({{KEY_STORE}, {KEY_STORE}, {}, {}, {KEY_WIZARD}, {KEY_STORE}});
    EXPECT_EQ(kFactoryResetCommands, commands.log);
    EXPECT_EQ((std::vector<PowerUpScreen>{PowerUpScreen::FactoryResetRelease, PowerUpScreen::FactoryResetConfirm,
                                          PowerUpScreen::ResetRunning, PowerUpScreen::Boot}),
              display.screens);
    EXPECT_FALSE(exists("pelkoftp/presets"));
    EXPECT_FALSE(exists("PelkoController.xml"));
    EXPECT_FALSE(exists("PelkoLockOut.xml"));
    EXPECT_EQ((std::vector<std::string>{"Factory1.hdf", "Factory2.hdf"}), names("pelkoftp/SpeakerTunings"));
    EXPECT_EQ((std::vector<std::string>{"Amp1.hdf"}), names("pelkoftp/AmplifierData"));
}

TEST_F(PowerUpActionsTest, ResetChoicesAndCancels)
{
    struct ResetCase {
        const char* name;
        std::vector<HeldKeys> steps;
        std::vector<std::string> commands;
        std::vector<PowerUpScreen> screens;
    };
    const std::vector<std::string> softCommands = {"rm /mnt/nandfs/PelkoController.xml",
                                                   "rm /mnt/nandfs/PelkoLockOut.xml", "shutdown"};
    // In the repeat case WIZARD is held for two steps, giving two passes of three commands, six in
    // all, and ResetRunning twice. In the last case, releasing STORE brings the factory
    // confirmation and pressing it again cancels; the soft reset then uses the remaining two steps
    // for its own release and cancel.
    const std::vector<ResetCase> cases = {
        {"store cancels the factory reset",
         {{KEY_STORE}, {}, {}, {KEY_STORE}},
         {},
         {PowerUpScreen::FactoryResetRelease, PowerUpScreen::FactoryResetConfirm, PowerUpScreen::Boot}},
        {"utility confirmed removes only the settings files",
         {{KEY_UTILITY}, {}, {KEY_WIZARD}, {KEY_UTILITY}},
         softCommands,
         {PowerUpScreen::SoftResetRelease, PowerUpScreen::SoftResetConfirm, PowerUpScreen::ResetRunning,
          PowerUpScreen::Boot}},
        {"utility cancels the soft reset",
         {{KEY_UTILITY}, {}, {KEY_UTILITY}},
         {},
         {PowerUpScreen::SoftResetRelease, PowerUpScreen::SoftResetConfirm, PowerUpScreen::Boot}},
        {"a returning shutdown with WIZARD still held runs the reset again",
         {{KEY_UTILITY}, {}, {KEY_WIZARD}, {KEY_WIZARD}, {KEY_UTILITY}},
         {softCommands[0], softCommands[1], softCommands[2], softCommands[0], softCommands[1], softCommands[2]},
         {PowerUpScreen::SoftResetRelease, PowerUpScreen::SoftResetConfirm, PowerUpScreen::ResetRunning,
          PowerUpScreen::ResetRunning, PowerUpScreen::Boot}},
        {"store and utility held: the factory reset first, cancelled, then the soft reset",
         {{KEY_STORE, KEY_UTILITY}, {KEY_UTILITY}, {KEY_STORE, KEY_UTILITY}, {}, {KEY_UTILITY}},
         {},
         {PowerUpScreen::FactoryResetRelease, PowerUpScreen::FactoryResetConfirm, PowerUpScreen::Boot,
          PowerUpScreen::SoftResetRelease, PowerUpScreen::SoftResetConfirm, PowerUpScreen::Boot}},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A confirmed soft reset deletes settings files, so each case starts from a newly laid
        // unit. The first call clears away the folder made before the test body.
        TearDown();
        SetUp();
        commands.log.clear();
        display.screens.clear();
        panel = ScriptedPanel{};
        const PowerUpChoice choice = run(c.steps);
        EXPECT_EQ(c.commands, commands.log);
        EXPECT_EQ(c.screens, display.screens);
        EXPECT_EQ(UI_MODE_MAIN, choice.finalMode);
        // No case here confirms a factory reset, so presets and user tunings must survive even
        // when the soft reset runs.
        EXPECT_TRUE(exists("pelkoftp/presets/Preset_1.preset"));
        EXPECT_EQ((std::vector<std::string>{"User.hdf"}), names("pelkoftp/SpeakerTunings"));
        // The two settings files are gone exactly in the cases that expect commands.
        EXPECT_EQ(c.commands.empty(), exists("PelkoController.xml"));
        EXPECT_EQ(c.commands.empty(), exists("PelkoLockOut.xml"));
    }
}

TEST_F(PowerUpActionsTest, MissingTuningFoldersAreRestoredWithNoKeyHeld)
{
    fs::remove_all(root + "/pelkoftp/SpeakerTunings");
    // One step with no keys held, not an empty script.
    run({{}});
    EXPECT_EQ("Speaker tuning directory not found.\n", out.str());
    EXPECT_EQ((std::vector<std::string>{"Factory1.hdf", "Factory2.hdf"}), names("pelkoftp/SpeakerTunings"));
    // The folder that was still there keeps the user's file: only the missing one is filled from
    // the factory copies.
    EXPECT_EQ((std::vector<std::string>{"UserAmp.hdf"}), names("pelkoftp/AmplifierData"));

    fs::remove_all(root + "/pelkoftp/AmplifierData");
    // The stream still holds the first run's message, which would otherwise precede the second.
    out.str("");
    run({{}});
    EXPECT_EQ("Amp data directory not found.\n", out.str());
    EXPECT_EQ((std::vector<std::string>{"Amp1.hdf"}), names("pelkoftp/AmplifierData"));
    EXPECT_EQ((std::vector<std::string>{"Factory1.hdf", "Factory2.hdf"}), names("pelkoftp/SpeakerTunings"));
}

TEST_F(PowerUpActionsTest, FactoryTestLockOutAndForcedMuteSelections)
{
    struct SelectionCase {
        const char* name;
        HeldKeys held;
        bool mutesLocked;
        UIModeId mode;
        bool modelPortZero;
        bool slay;
        int lockOut;
        int forceMute;
    };
    // SELECT and BACK are needed together for a tech mode, and WIZARD only changes which one. RTA
    // acts independently: with SELECT and BACK it gives UI_MODE_TECH and a lock-out of 1.
    const std::vector<SelectionCase> cases = {
        {"nothing held", {}, false, UI_MODE_MAIN, false, false, 0, 0},
        {"select and back", {KEY_SELECT, KEY_BACK}, false, UI_MODE_TECH, true, true, 0, 0},
        {"select, back and wizard", {KEY_SELECT, KEY_BACK, KEY_WIZARD}, false, UI_MODE_TECH_WIZARD, true, true, 0, 0},
        {"select alone", {KEY_SELECT}, false, UI_MODE_MAIN, false, false, 0, 0},
        {"back alone", {KEY_BACK}, false, UI_MODE_MAIN, false, false, 0, 0},
        {"select and wizard", {KEY_SELECT, KEY_WIZARD}, false, UI_MODE_MAIN, false, false, 0, 0},
        {"back and wizard", {KEY_BACK, KEY_WIZARD}, false, UI_MODE_MAIN, false, false, 0, 0},
        {"rta with select and back", {KEY_RTA, KEY_SELECT, KEY_BACK}, false, UI_MODE_TECH, true, true, 1, 0},
        {"rta", {KEY_RTA}, false, UI_MODE_MAIN, false, false, 1, 0},
        {"a mute key", {KEY_MUTE_HIGH_R}, false, UI_MODE_MAIN, false, false, 0, 1},
        {"the first mute key", {KEY_MUTE_LOW_L}, false, UI_MODE_MAIN, false, false, 0, 1},
        {"a mute key with the mutes locked", {KEY_MUTE_MID_L}, true, UI_MODE_MAIN, false, false, 0, 0},
        {"a key that is no mute key", {KEY_LIMITER}, false, UI_MODE_MAIN, false, false, 0, 0},
    };
    // The unit isn't laid again between cases, as none of them expects a command that touches
    // files.
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        LockOutFound = 0;
        ForceMute = 0;
        commands.log.clear();
        display.screens.clear();
        startupLedPictures = 0;
        panel = ScriptedPanel{};
        const PowerUpChoice choice = run({c.held}, c.mutesLocked);
        EXPECT_EQ(c.mode, choice.finalMode);
        EXPECT_EQ(c.modelPortZero, choice.modelPortZero);
        EXPECT_EQ(c.slay ? std::vector<std::string>{"slay Pelko_Model"} : std::vector<std::string>{}, commands.log);
        // The start-up LED picture is expected once, except when the model is slain, where it must
        // not appear.
        EXPECT_EQ(c.slay ? 0 : 1, startupLedPictures);
        EXPECT_EQ(c.lockOut, LockOutFound.load());
        EXPECT_EQ(c.forceMute, ForceMute.load());
        EXPECT_EQ(c.forceMute == 1 ? std::vector<PowerUpScreen>{PowerUpScreen::ForcedMute}
                                   : std::vector<PowerUpScreen>{},
                  display.screens);
    }
}

// ScriptedPanel reports only KEY_HELD or KEY_RELEASE, so this test builds its own hooks to feed
// the other states.
TEST_F(PowerUpActionsTest, EveryHeldStateButReleaseCounts)
{
    for (KEY_STATE state : {KEY_PRESS, KEY_HELD, KEY_REPEAT}) {
        // Without this, the 1 left by the previous state would let the next one pass unnoticed.
        LockOutFound = 0;
        PowerUpActions::Hooks hooks;
        hooks.keyState = [state](KEY_ID key) { return key == KEY_RTA ? state : KEY_RELEASE; };
        hooks.pollPause = [] {};
        hooks.mutesLocked = [] { return false; };
        PowerUpActions actions(display, commands, hooks, out);
        actions.Run();
        EXPECT_EQ(1, LockOutFound.load()) << state;
    }
}

} // namespace
