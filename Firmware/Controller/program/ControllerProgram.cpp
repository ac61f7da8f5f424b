#include "program/ControllerProgram.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>
#include <utility>

#include "frontpanel/FrontPanelMailBox.h"
#include "lcd/LcdDisplay.h"
#include "mailbox/ModelMailBox.h"
#include "modes/LockOutMode.h"
#include "process/ProcessObjects.h"
#include "process/ViewConnections.h"
#include "program/BootWindow.h"
#include "program/ControllerSettings.h"
#include "program/PowerUpActions.h"
#include "servers/TextSocketServer.h"
#include "supervisor/Supervisor.h"
#include "ui/KeyboardUI.h"
#include "viewserver/ViewOutbox.h"

namespace {

void sleepMs(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace

ControllerProgram::Timing ControllerProgram::realTiming()
{
    Timing timing;
    timing.settle = [] { sleepMs(kSettleMs); };
    timing.loopPause = [] { sleepMs(kLoopMs); };
    timing.keyPoll = [] { sleepMs(PowerUpActions::kKeyPollMs); };
    return timing;
}

ControllerProgram::ControllerProgram(IPowerUpCommands& commands, Timing timing, std::ostream& out)
    : m_commands(commands), m_timing(std::move(timing)), m_out(out)
{
}

int ControllerProgram::Run(int argc, const char* const* argv)
{
    LcdDisplay& lcd = LcdDisplay::getInstance();
    lcd.Start();
    auto bootWindow = std::make_unique<BootWindow>(lcd);
    bootWindow->OnBoot();

    ControllerSettings settings;
    if (applyCommandLine(argc, argv, settings, m_out) == CommandLine::Usage) {
        return 1;
    }

    auto frontPanel = std::make_shared<FrontPanelMailBox>(settings.frontPanelDevice);
    publishFrontPanelDriver(frontPanel);
    KeyboardUI keyboard;
    m_timing.settle();

    PowerUpActions::Hooks hooks;
    hooks.keyState = [&keyboard](KEY_ID key) { return keyboard.getKeyState(key); };
    hooks.pollPause = m_timing.keyPoll;
    hooks.mutesLocked = [] { return LockOutMode::IsMutesLocked(); };
    hooks.startupLeds = [] { PowerUpActions::ShowStartupLeds(); };
    PowerUpActions actions(*bootWindow, m_commands, hooks, m_out);
    const PowerUpChoice choice = actions.Run();
    if (choice.modelPortZero) {
        settings.modelPort = 0;
    }

    auto modelMailbox = std::make_shared<ModelMailBox>(settings.modelHost, settings.modelPort);
    publishModelDriver(modelMailbox);
    m_out << "Mailbox started" << std::endl;
    publishViewOutbox(std::make_unique<ViewOutbox>());
    publishHomeTimer(std::make_shared<Timer>());

    // Held so that the tear-down can end it before the view outbox its modes
    // mirror their LEDs to.
    auto supervisor = std::make_unique<Supervisor>();
    publishSupervisor(supervisor.get());
    frontPanel->SetFrontPanelMailBoxListener(supervisor.get());
    // What the machines took at power-up (the keys held for the power-up
    // actions, the encoder's first count) goes to the idle handler now, and
    // not to whichever mode comes next: RTA held for the lock-out would
    // otherwise reach the lock-out mode as the press that saves and leaves.
    frontPanel->waitForDelivery(std::chrono::milliseconds(kPowerUpDeliveryMs));

    if (LockOutFound != 0) {
        m_out << "Enter LockOut Mode" << std::endl;
        supervisor->changeMode(UI_MODE_LOCKOUT);
        while (LockOutFound != 0) {
            m_timing.loopPause();
        }
    }

    auto server = std::make_unique<TextSocketServer>([] { return createViewMailbox(); }, settings.viewPort);
    server->SetThreadName("view");
    m_out << "Starting Server" << std::endl;
    try {
        server->Start();
        // A port of 0 is the system's choice: a remote view has to be told it.
        if (settings.viewPort == 0) {
            m_out << "View server: TCP port " << server->GetPort() << std::endl;
        }
    } catch (const std::exception&) {
        // As the LCD mirror does: the panel works on without remote views.
        std::cerr << "View server: port " << settings.viewPort << " cannot be opened; running without it"
                  << std::endl;
        server.reset();
    }

    if (settings.modelPort != 0) {
        modelMailbox->startup();
    }

    if (choice.finalMode == UI_MODE_MAIN) {
        m_out << "Enter Main Mode" << std::endl;
    }
    supervisor->changeMode(choice.finalMode);
    bootWindow.reset();

    std::shared_ptr<Timer> homeTimer = getHomeTimer();
    while (!m_timing.keepRunning || m_timing.keepRunning()) {
        if (pollHomeTimer(*homeTimer, m_timing.clock)) {
            supervisor->onHomeTimer();
        }
        m_timing.loopPause();
    }

    // A test or a stop signal ends the loop: tear down in reverse order. The
    // mode's clean-up leaves its state as a key would, so the utility menu
    // saves its settings here as it does when it is left. The view
    // connections end after it, as before it a remote view's key may still
    // reach the mode.
    frontPanel->SetFrontPanelMailBoxListener(nullptr);
    supervisor->changeMode(UI_MODE_IDLE);
    if (server) {
        server->Stop();
        server.reset();
    }
    // The modes light and darken LEDs up to their end, through the view
    // outbox they took when they were made: the sales banner, still showing,
    // puts the panel's LEDs back as it stops, and a blinking LED goes off as
    // its blink thread ends. So the supervisor, with its modes and their
    // threads, goes before the outbox.
    publishSupervisor(nullptr);
    supervisor.reset();
    publishViewOutbox(nullptr);
    publishHomeTimer(nullptr);
    publishModelDriver(nullptr);
    publishFrontPanelDriver(nullptr);
    return 0;
}
