/*
 * Gives the mode tests a complete MainMode that runs in process, with fakes for the model and the
 * panel. SetUp builds the flash folder, the panel, the model rig and the parameters before the
 * mode, and TearDown takes them down with the mode first. A test then calls Configure, which also
 * initialises the global menus, drives keys on the mode and checks the result through a drawn
 * frame, the settings file or the panel's log. RecordingEditor can be put on top of a menu to
 * count the calls that get through to it.
 */
#ifndef CONTROLLER_TESTS_MODES_MAINMODERIG_H
#define CONTROLLER_TESTS_MODES_MAINMODERIG_H

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

#include "fonts/Fonts.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/utility/UtilityParams.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "settings/HostSettings.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/PublishedFakes.h"

namespace ModesTest {

// An editor that counts what reaches it and answers with set results; a
// test pushes it on a menu host to see which host operations the mode calls.
class RecordingEditor : public IEditor {
public:
    // The optional counter shows when a host has deleted the editor: it goes up here and down in
    // the destructor, so it must outlive the editor.
    explicit RecordingEditor(std::atomic<int>* alive = nullptr) : m_alive(alive)
    {
        if (m_alive)
            ++*m_alive;
    }
    ~RecordingEditor() override
    {
        if (m_alive)
            --*m_alive;
    }
    // The comma operator counts the call first and then returns the set answer.
    eEditorRc BackKeyPressed() override { return ++back, backRc; }
    eEditorRc SelectKeyPressed() override { return ++select, eEditorRcNone; }
    eEditorRc SelectKeyHeld() override { return ++selectHeld, eEditorRcNone; }
    eEditorRc MenuKeyPressed() override { return ++menu, eEditorRcNone; }
    eEditorRc MenuKeyHeld() override { return ++menuHeld, menuHeldRc; }
    // Counts calls, not steps: a turn of 2 raises the count by one.
    int MainEncoder(int, unsigned long) override { return ++encoder, 1; }
    eEditorRc Event(unsigned int id, std::any const&) override
    {
        ++events;
        lastEvent = static_cast<int>(id);
        return eEditorRcNone;
    }
    void Draw() override {}
    void Activate() override {}
    void Deactivate() override {}

    // Atomic, so a test may read them while another thread calls the editor.
    std::atomic<int> back{0}, select{0}, selectHeld{0}, menu{0}, menuHeld{0}, encoder{0}, events{0};
    std::atomic<int> lastEvent{-1};
    eEditorRc backRc = eEditorRcNone;
    eEditorRc menuHeldRc = eEditorRcNone;

private:
    std::atomic<int>* m_alive;
};

// The main mode over the recording fake model console and the recording
// panel, on a flash root of its own, configured once (the menus
// initialised and bound) and shown at Home.
class MainModeRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place; each test gets its
        // own folder.
        char folder[] = "/tmp/controller-modes-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        ControllerTest::LcdSingletonRig::Get();
        Platform::setFlashRoot(root);
        publishModelDriver(nullptr);
        rig = std::make_unique<MenuTest::ProxyRig>();
        InitializeUtilityParams();
        InitializeWizardConfigParams();
        // Allows levels 0 to 3; starting at 0 keeps a level set by an earlier test from locking
        // keys.
        FrontPanelLockout.max = 3;
        FrontPanelLockout.value = 0;
        mode = std::make_unique<MainMode>();
    }
    void TearDown() override
    {
        // A test may have given up the mode itself, so it can be null here.
        if (mode) {
            mode->CleanUp();
            mode.reset();
        }
        FrontPanelLockout.value = 0;
        rig.reset();
        Platform::resetHostSettings();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    // The model's configuration report (with the state mutex, as the console
    // client delivers it).
    void Configure(int crossover = 4, bool stereoInput = true, bool stereoGeq = true)
    {
        // The mutex is recursive, so a caller that already holds it can call this too.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mode->OnConfigurationChangeStart();
        mode->OnConfigurationChangeDone(stereoInput, stereoGeq, crossover, false);
    }
    void GoHome() { mode->setCMainState(CMain::Home); }
    // One display cycle drawn at once; the frame sent.
    ControllerTest::LcdFrame Draw()
    {
        // Marks the display dirty first, so the cycle draws even when nothing has changed.
        mode->SetDisplayDirty();
        mode->DisplayCycle();
        return ControllerTest::LcdSingletonRig::Get().LastFrame();
    }
    // Looks at one frame without waiting; text that depends on a value still to come from the
    // model needs a retry around it.
    bool Shows(const std::string& text, sFont const& font)
    {
        const ControllerTest::LcdFrame frame = Draw();
        return ControllerTest::LcdTextReader(frame).Find(text, font).has_value();
    }
    std::string Read(const std::string& name) const
    {
        std::string text;
        FILE* file = std::fopen((root + "/" + name).c_str(), "r");
        // A file that does not exist reads as empty text, which tests use to see that nothing has
        // been saved yet.
        if (!file)
            return text;
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
        return text;
    }
    std::size_t LedCalls(int led, int state)
    {
        // Matches the whole log entry, so LED 4 switched on is counted as "ledOnOff 4 1"; the
        // count runs from the last time the log was cleared.
        return fakes.panel->log.count("ledOnOff " + std::to_string(led) + " " + std::to_string(state));
    }

    std::string root;
    // Declared before rig and mode, so it is destroyed after both.
    ControllerTest::PublishedFakes fakes{ControllerTest::PublishedFakes::Parts{true, true, false, true}};
    std::unique_ptr<MenuTest::ProxyRig> rig;
    std::unique_ptr<MainMode> mode;
};

} // namespace ModesTest

#endif
