#ifndef CONTROLLER_TESTS_WIZARDMENUS_WIZARDTESTRIG_H
#define CONTROLLER_TESTS_WIZARDMENUS_WIZARDTESTRIG_H

#include <any>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardMenuType.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/FakeModelConsole.h"

namespace WizardTest {

inline std::string WizardPath(std::string const& sv) { return "\\\\Node\\Wizard\\SV\\" + sv; }
inline std::string ChoicesPath(std::string const& sv) { return "\\\\Node\\SetupWizardCurrentChoices\\SV\\" + sv; }

// Stands for the main mode's wizard handlers: records each report as
// "<handler> <value>" and passes a new wizard state on to the wizard
// screen as its event 0, as the mode will.
class WizardRecordingHandler : public CModeEventHandler {
public:
    bool OnWizardStateChange(unsigned int v) override
    {
        Note("state", v);
        if (forwardStates)
            _WizardMenu.OnEvent(0, std::any(v));
        return true;
    }
    bool OnWizardEventChange(unsigned int v) override { return Note("event", v); }
    bool OnWizardRunAllChange(unsigned int v) override { return Note("runall", v); }
    bool OnWizardStartFromChange(unsigned int v) override { return Note("startfrom", v); }
    bool OnWizardChoiceChange(unsigned int v) override { return Note("choice", v); }
    bool OnWizardExitChange(unsigned int v) override { return Note("exit", v); }

    std::vector<std::string> Reports()
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return reports;
    }
    bool Saw(std::string const& report)
    {
        for (std::string const& r : Reports())
            if (r == report)
                return true;
        return false;
    }

    std::atomic<bool> forwardStates{false};

private:
    bool Note(const char* what, unsigned int v)
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        reports.push_back(std::string(what) + " " + std::to_string(v));
        return true;
    }
    std::vector<std::string> reports;
};

// The fake model console with the model's wizard variables, and the wizard
// screen (_WizardMenu, the program's own) initialised and bound to it with
// the recording handler. Each variable starts at its value here; a test
// changes them with pushChange.
struct WizardRig {
    MenuTest::ProxyRig proxies;
    WizardRecordingHandler handler;

    explicit WizardRig(unsigned int wizardState = 0)
    {
        using V = ControllerTest::FakeModelConsole::Variable;
        const std::string state = std::to_string(wizardState);
        Add(WizardPath("LastLoadStatus"), {"Load OK", 0, 0, "Load OK", {}});
        Add(WizardPath("WizardState"), {state, static_cast<double>(wizardState), 0, state, {}});
        Add(WizardPath("WizardEvent"), {"Idle", 0, 0, "0", {"Idle", "Next", "Previous", "Exit", "Cancel"}});
        Add(WizardPath("WizardRunAll"), {"None", 0, 0, "0", {"None", "Setup", "Wizards"}});
        for (const char* sv : {"WizardStartFrom", "WizardChoice", "TunoraChoice", "TunoraMeasurements",
                               "LevelAssistOutput", "CurrentMicPosition", "LevelAssistAutoTrim", "SetupAutoNaming",
                               "WizardExit"})
            Add(WizardPath(sv), {"No", 0, 0, "0", {"No", "Yes"}});
        Add(WizardPath("MicResponse"), {"Flat", 0, 0, "0", {"Flat", "Diffuse Field"}});
        Add(WizardPath("TargetCurve"), {"Flat", 0, 0, "0", {"Flat", "Rock", "Speech"}});
        for (const char* sv : {"InputMixing", "GEQSetup", "MainSpeakerMode", "UsingSubSpeaker", "SubSpeakerMode",
                               "HighAmplifierSensitivity", "MidAmplifierSensitivity", "LowAmplifierSensitivity",
                               "LowAmplifierBridgeMode"})
            Add(ChoicesPath(sv), V{"0", 0, 0, "0", {}});
        for (const char* sv : {"HighAmplifierLevel", "MidAmplifierLevel", "LowAmplifierLevel"})
            Add(ChoicesPath(sv), V{"0 %", 0, 0, "0", {}});
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            _WizardMenu.initialize(&handler);
            _WizardMenu.reconfig(nullptr);
        }
        // The bindings subscribe in order on one connection: once the last
        // one is in, every change pushed reaches its proxy.
        ControllerTest::eventually([this] {
            for (std::string const& line : proxies.fake.lines())
                if (line.rfind("sub ", 0) == 0 && line.find(ChoicesPath("LowAmplifierBridgeMode")) != std::string::npos)
                    return true;
            return false;
        });
        // A change pushed after them comes after every first report, so
        // the console's input is drained before a test holds the state
        // mutex for long.
        proxies.fake.pushChange(WizardPath("WizardExit"), "5");
        ControllerTest::eventually([this] { return handler.Saw("exit 5"); });
    }
    ~WizardRig()
    {
        // A write the model answers, after everything the test sent: once
        // its answer is back nothing is in flight when the console closes.
        static unsigned int drains = 100;
        const unsigned int marker = ++drains;
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            WizardExit.SetValue(static_cast<eWizardExit>(marker), Junctra::SV_ASPECT_UNITS);
        }
        ControllerTest::eventually([this, marker] { return handler.Saw("exit " + std::to_string(marker)); });
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // The screen outlives the handler: it must not report to it any more.
        _WizardMenu.initialize(nullptr);
    }
    void Add(std::string const& path, ControllerTest::FakeModelConsole::Variable const& v)
    {
        proxies.fake.addVariable(path, v);
    }
    // Waits until the wizard state proxy holds the value.
    bool WaitForState(unsigned int state)
    {
        return ControllerTest::eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return WizardState.GetValue() == state;
        });
    }
    bool WaitForText(std::function<std::string()> const& read, std::string const& text)
    {
        return ControllerTest::eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return read() == text;
        });
    }
    // The set and bump lines received for one path, in order.
    std::vector<std::string> Writes(std::string const& path)
    {
        std::vector<std::string> found;
        for (std::string const& line : proxies.LinesOf(path))
            if (line.rfind("set ", 0) == 0 || line.rfind("bump ", 0) == 0)
                found.push_back(line);
        return found;
    }
};

inline std::string SetLine(std::string const& path, std::string const& value, std::string const& aspect = "\\f")
{
    return "set \"" + path + aspect + "\" \"" + value + "\"\n";
}

} // namespace WizardTest

#endif
