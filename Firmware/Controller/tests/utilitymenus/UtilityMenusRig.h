#ifndef CONTROLLER_TESTS_UTILITYMENUS_UTILITYMENUSRIG_H
#define CONTROLLER_TESTS_UTILITYMENUS_UTILITYMENUSRIG_H

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/utility/DeviceNameEditor.h"
#include "menus/utility/PasswordEditor.h"
#include "modes/StateMutex.h"
#include "net/JunctraConsoleDevice.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "supervisor/Supervisor.h"
#include "tests/support/RecordingPanel.h"
#include "tests/support/FakeModelConsole.h"
#include "widgets/EncoderStringEditWindow.h"

namespace UtilityMenusTest {

// The recording fake model console behind a model mailbox published as the
// process's model driver, kept for the whole test program: the node's
// password and device-name pages bind their handles once per program run,
// as on the unit. Every line the console client traces is kept too.
class ModelRig {
public:
    static ModelRig& Get()
    {
        static ModelRig rig;
        return rig;
    }
    // Withdrawn before the fake console goes, the pages' handles first.
    ~ModelRig()
    {
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            DeviceNameEditor::_svDeviceName.registration.destroy();
            PasswordEditor::_svPassword.reset();
        }
        publishModelDriver(nullptr);
        mailbox.reset();
    }

    ControllerTest::FakeModelConsole fake;
    std::shared_ptr<ModelMailBox> mailbox;

    std::vector<std::string> Traces()
    {
        std::lock_guard<std::mutex> guard(traceMutex);
        return traces;
    }
    // The lines received that name the path, in arrival order.
    std::vector<std::string> LinesOf(std::string const& path)
    {
        std::vector<std::string> found;
        for (const std::string& line : fake.lines())
            if (line.find(path) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    ModelRig()
    {
        mailbox = std::make_shared<ModelMailBox>(Junctra::JunctraConsoleDevice::IPC_HOST,
                                                 static_cast<uint32_t>(Platform::consolePort()));
        mailbox->getControllerManager().trace = [this](std::string const& text) {
            std::lock_guard<std::mutex> guard(traceMutex);
            traces.push_back(text);
        };
        publishModelDriver(mailbox);
    }

    std::mutex traceMutex;
    std::vector<std::string> traces;
};

// The state mutex, held as every menu call holds it.
using StateLock = std::unique_lock<std::recursive_mutex>;
inline StateLock LockState() { return StateLock(getStateMutex()); }

// Sends a set of a path of its own after everything queued before it and
// waits until the model's answer to it has been taken in: whatever the pages
// sent before has reached the console, and its answers have come back.
inline bool FlushModelLines()
{
    static int markers = 0;
    const std::string name = "Marker" + std::to_string(++markers);
    ModelRig::Get().fake.addVariable("\\\\Node\\SV\\" + name, {"", 0, 0, "", {}});
    Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
    path.setVD("Node");
    path.setSV(name);
    std::shared_ptr<Junctra::GuiSV> marker;
    {
        auto lock = LockState();
        marker = ModelRig::Get().mailbox->getSV(path, false, OV2::PyxStringType);
        marker->setValue(Junctra::SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("flush")));
    }
    return ControllerTest::eventually([&] {
        auto lock = LockState();
        return marker->isCurrentValueValid(Junctra::SV_ASPECT_TEXT);
    });
}

// Types the text from the cursor on, as an operator does in the toggle
// cursor mode: SELECT to change the character, turn from the one there to
// the wanted one, SELECT back to moving, one step right.
inline void TypeText(EncoderStringEditWindow& entry, std::string const& text)
{
    const char* legal = StringEditWindow::_legalCharacters;
    for (char c : text) {
        const std::string now = entry.GetString();
        const auto pos = static_cast<std::size_t>(entry.GetCursorPos());
        const char there = pos < now.size() ? now[pos] : ' ';
        const long from = there == ' ' ? 0 : std::strchr(legal + 1, there) - legal;
        const long to = c == ' ' ? 0 : std::strchr(legal + 1, c) - legal;
        entry.OnSelect();
        entry.OnEncoderChanged(static_cast<int>(to - from));
        entry.OnSelect();
        entry.OnEncoderChanged(1);
    }
}

// The program's supervisor with its main mode started on the rig's model
// (its preset bindings made by its Initialize), on a flash root of its own,
// kept for the whole test program. The chart is then parked in its idle
// state, whose screen draws nothing, so only the test's pages draw.
// The fake model holds the presets "Name_1" to "Name_100" ("Preset <n>"),
// the current preset 1 and the store and recall requests.
class MainModeRig {
public:
    static MainModeRig& Get()
    {
        static MainModeRig rig;
        return rig;
    }
    ~MainModeRig()
    {
        Mode().CleanUp();
        publishSupervisor(nullptr);
        supervisor.reset();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    MainMode& Mode() { return supervisor->getMainModeInstance(); }
    ::Supervisor* Supervisor() { return supervisor.get(); }

    static std::string PresetsPath(std::string const& sv) { return "\\\\Storage\\Presets\\SV\\" + sv; }
    // Sets the model's current preset and waits until the main mode has it.
    void SetCurrentPreset(unsigned int n)
    {
        // The change goes out before the answer to the flush's line.
        ModelRig::Get().fake.pushChange(PresetsPath("CurrentPreset"), std::to_string(n));
        FlushModelLines();
    }
    void SetPresetName(unsigned int n, std::string const& name)
    {
        ModelRig::Get().fake.pushChange(PresetsPath("Name_" + std::to_string(n)), name);
        FlushModelLines();
    }

private:
    MainModeRig()
    {
        ModelRig& model = ModelRig::Get();
        for (unsigned int n = 1; n <= 100; ++n) {
            const std::string name = "Preset " + std::to_string(n);
            model.fake.addVariable(PresetsPath("Name_" + std::to_string(n)), {name, 0, 0, name, {}});
        }
        for (const char* sv : {"CurrentPreset", "Store", "Recall", "Changed"})
            model.fake.addVariable(PresetsPath(sv), {"1", 1, 1, "1", {}});
        char folder[] = "/tmp/controller-utilitymenus-XXXXXX";
        root = ::mkdtemp(folder) ? folder : "/tmp";
        Platform::setFlashRoot(root);
        panel = std::make_shared<ControllerTest::RecordingPanel>();
        publishFrontPanelDriver(panel);
        timer = std::make_shared<Timer>();
        publishHomeTimer(timer);
        supervisor = std::make_unique<::Supervisor>();
        publishSupervisor(supervisor.get());
        // As the model's first configuration does, so the start-up does not
        // wait for it.
        Mode().OnConfigurationChangeDone(false, false, 0, true);
        Mode().Initialize();
        Mode().setCMainState(MainMode::Main_Idle_Do_Nothing);
        // Every preset name and the current preset have come in.
        ControllerTest::eventually([&] {
            auto lock = LockState();
            return Mode().getPresetName(100) == "Preset 100";
        });
    }

    std::string root;
    std::shared_ptr<ControllerTest::RecordingPanel> panel;
    std::shared_ptr<Timer> timer;
    std::unique_ptr<::Supervisor> supervisor;
};

} // namespace UtilityMenusTest

#endif
