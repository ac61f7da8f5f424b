#ifndef CONTROLLER_TESTS_UTILITYMENUS_UTILITYMENUSRIG_H
#define CONTROLLER_TESTS_UTILITYMENUS_UTILITYMENUSRIG_H

#include <cstring>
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
        mailbox = std::make_shared<ModelMailBox>(Junctra::JunctraConsoleDevice::IPC_HOST, 0);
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

} // namespace UtilityMenusTest

#endif
