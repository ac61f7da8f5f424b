#ifndef CONTROLLER_TESTS_MENUS_PROXYTESTRIG_H
#define CONTROLLER_TESTS_MENUS_PROXYTESTRIG_H

#include <memory>
#include <string>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "net/JunctraConsoleDevice.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/support/FakeModelConsole.h"

namespace MenuTest {

// The recording fake model console behind a model mailbox published as the
// process's model driver, as the controller program sets it up.
struct ProxyRig {
    ControllerTest::FakeModelConsole fake;
    std::shared_ptr<ModelMailBox> mailbox = std::make_shared<ModelMailBox>(
        Junctra::JunctraConsoleDevice::IPC_HOST, static_cast<uint32_t>(Platform::consolePort()));

    ProxyRig() { publishModelDriver(mailbox); }
    ~ProxyRig()
    {
        publishModelDriver(nullptr);
        Platform::resetHostSettings();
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
};

} // namespace MenuTest

#endif
