// The model mailbox against the model program itself (nodsp) on its own flash
// root, free ports and shared-memory prefix, over the channel: the shipped
// chain arrives as a reconfiguration start and a done with its stereo mixer,
// stereo GEQ and three-way crossover.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mailbox/ModelMailBox.h"
#include "net/JunctraConsoleDevice.h"
#include "settings/HostSettings.h"
#include "tests/mailbox/MailboxListeners.h"
#include "tests/support/FakeModelConsole.h"

using ControllerTest::eventually;
using ControllerTest::RecordingModelListener;

namespace {

int freeModelPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

class ModelMailBoxOnModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/controller-mailbox-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        ASSERT_EQ(0, std::system(("cp -r '" PELKO_MODEL_USR_FOLDER "' '" + root + "/usr'").c_str()));
        consolePort = freeModelPort();
        do
            dspcmdPort = freeModelPort();
        while (dspcmdPort == consolePort);
        prefix = "mbx" + std::to_string(::getpid()) + "_";
        Platform::setSharedMemoryPrefix(prefix);
        Platform::setConsolePort(consolePort);
        Platform::setFlashRoot(root);
        program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            ::setenv("PELKO_FLASH_ROOT", root.c_str(), 1);
            ::setenv("PELKO_CONSOLE_PORT", std::to_string(consolePort).c_str(), 1);
            ::setenv("PELKO_DSPCMD_PORT", std::to_string(dspcmdPort).c_str(), 1);
            ::setenv("PELKO_SHM_PREFIX", prefix.c_str(), 1);
            ::setenv("PELKO_LCD_MIRROR_PORT", "0", 1);
            ::unsetenv("PELKO_SHUTDOWN_COMMAND");
            const std::string log = root + "/program.log";
            freopen(log.c_str(), "a", stdout);
            freopen(log.c_str(), "a", stderr);
            ::execl(PELKO_MODEL_PROGRAM, PELKO_MODEL_PROGRAM, "nodsp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    void TearDown() override
    {
        if (program > 0) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
        std::system(("rm -rf '" + root + "'").c_str());
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                std::filesystem::remove(entry.path(), ignored);
        Platform::resetHostSettings();
    }

    std::string root;
    std::string prefix;
    int consolePort = 0;
    int dspcmdPort = 0;
    pid_t program = 0;
};

TEST_F(ModelMailBoxOnModel, TheShippedChainIsAStereoThreeWayReconfiguration)
{
    RecordingModelListener listener;
    {
        ModelMailBox mailbox(Junctra::JunctraConsoleDevice::IPC_HOST, 19272);
        mailbox.addListener(&listener);
        mailbox.addListener(&listener);
        ::testing::internal::CaptureStdout();
        mailbox.startup();
        const bool done = eventually([&] { return listener.log.count("done 1 1 4 1") == 2; }, std::chrono::seconds(60));
        const std::string output = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(done) << output;
        EXPECT_EQ(listener.log.all(), (std::vector<std::string>{"start", "start", "done 1 1 4 1", "done 1 1 4 1"}));
        EXPECT_NE(output.find("Config changed : PRESET,"), std::string::npos) << output;
        EXPECT_NE(output.find("Crossover : slots    : 2\nCrossover : bands    : 3\nCrossover : mono sub : 0\n"),
                  std::string::npos)
            << output;
    }
}

} // namespace
