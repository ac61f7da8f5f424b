#ifndef CONTROLLER_TESTS_SUPPORT_TCPMODELCONSOLERIG_H
#define CONTROLLER_TESTS_SUPPORT_TCPMODELCONSOLERIG_H

#include <memory>

#include "mailbox/ModelMailBox.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/support/FakeModelConsole.h"

namespace ControllerTest {

// The recording fake model console reached over its TCP console by a model
// mailbox published as the process's model driver. A menu's burst of
// bindings goes out at once; TCP takes it without either side waiting on
// the other.
struct TcpModelConsoleRig {
    FakeModelConsole fake;
    std::shared_ptr<ModelMailBox> mailbox;

    TcpModelConsoleRig()
    {
        Platform::setConsolePort(fake.port());
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
        publishModelDriver(mailbox);
    }
    ~TcpModelConsoleRig()
    {
        publishModelDriver(nullptr);
        mailbox.reset();
        Platform::resetHostSettings();
    }
    TcpModelConsoleRig(TcpModelConsoleRig const&) = delete;
    TcpModelConsoleRig& operator=(TcpModelConsoleRig const&) = delete;
};

} // namespace ControllerTest

#endif
