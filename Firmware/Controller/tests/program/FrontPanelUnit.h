#ifndef CONTROLLER_TESTS_PROGRAM_FRONTPANELUNIT_H
#define CONTROLLER_TESTS_PROGRAM_FRONTPANELUNIT_H

// The whole unit for a test: the model program (nodsp, own ports, flash root
// and shared-memory prefix) and the controller program beside it, worked
// through the front-panel session (simulated panel, LCD mirror viewer).
// Every wait is for a predicate, bounded by a generous limit; a failed
// wait's message (LastTexts) tells the programs' state, their logs' tails
// and the viewer's.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "sim/panel/PanelLinePacing.h"
#include "sim/panel/PanelLineReader.h"
#include "tests/program/FrontPanelSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/PrintedPort.h"
#include "tests/support/UnitEvidence.h"

namespace ControllerTest {

class FrontPanelUnit : public ::testing::Test, protected ProgramTest::FrontPanelSession {
protected:
    explicit FrontPanelUnit(const std::string& tag = "frontpanel") : model(tag), root(model.flashRoot())
    {
        evidence.addProgram("controller", controller, root + "/controller.log");
        evidence.addModel(model);
        evidence.addPart([this] { return viewer.describe(); });
        unitState = [this] { return evidence.report(); };
    }

    void SetUp() override
    {
        std::ofstream(root + "/PelkoLockOut.xml") << "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>";
    }
    // A derived fixture that ends its programs or parts first calls this first.
    void TearDown() override
    {
        evidence.atEnd(root);
        controller.kill();
    }
    // The controller on the model's shared-memory channel, or, given a
    // port, on the TCP console there (the model's or a relay's). Its LCD
    // mirror serves on a port of the system's choice, which it prints.
    // settings: more of its environment; modelPort: its ModelPort argument
    // ("0": no model).
    void StartController(int consolePort = 0, std::map<std::string, std::string> settings = {},
                         const std::string& modelPort = "19272")
    {
        std::map<std::string, std::string> extras = std::move(settings);
        extras["PELKO_LCD_MIRROR_PORT"] = "0";
        extras["PELKO_PANEL_SERIAL"] = panel.devicePath();
        extras["PELKO_MODEL_PID"] = std::to_string(model.pid());
        if (consolePort != 0)
            extras["PELKO_CONSOLE_PORT"] = std::to_string(consolePort);
        const std::string host = consolePort != 0 ? "127.0.0.1" : "JunctraIPC";
        const std::string log = root + "/controller.log";
        const std::size_t from = logSize(log);
        mirrorPort = [log, from] { return printedPort(log, "LCD mirror: TCP port ", from); };
        ASSERT_TRUE(controller.startLogged({PELKO_CONTROLLER_PROGRAM, "127.0.0.1", "0", host, modelPort}, log, model.environment(extras)));
    }
    // The viewer on the mirror of the controller started last; on a miss,
    // what the controller printed.
    ::testing::AssertionResult ViewerOpen()
    {
        if (viewer.open())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the LCD mirror did not open; the controller printed:\n"
                                             << Read("controller.log");
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool Within(std::chrono::seconds limit, const std::function<bool()>& condition)
    {
        return ProgramTest::Within(limit, condition);
    }
    // The controller's exit status once it has ended, bounded; nullopt when
    // it ran on or was ended by a signal.
    std::optional<int> EndStatus()
    {
        const std::optional<int> status = controller.waitForEnd(std::chrono::seconds(60));
        if (!status || !WIFEXITED(*status))
            return std::nullopt;
        return WEXITSTATUS(*status);
    }
    // The key lines, one a line, in one write: each is run once the
    // controller has taken the one before, as the panel simulator's
    // key-line port runs them.
    void Paste(const std::string& lines)
    {
        Platform::PanelLineReader reader;
        reader.feed(lines.data(), lines.size(), [this](const std::string& line) {
            std::string error;
            EXPECT_TRUE(pacing.run(line, error)) << line << ": " << error;
        });
    }

    ModelProgramRig model;
    const std::string root;
    // The panel's key lines, paced as the key-line port paces them.
    Platform::PanelLinePacing pacing{panel};
    Platform::test::ChildProcess controller;
    // What a failed wait reports (LastTexts), and a failed test keeps.
    UnitEvidence evidence;
};

} // namespace ControllerTest

#endif
