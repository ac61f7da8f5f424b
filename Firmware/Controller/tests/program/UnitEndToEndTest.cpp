// The controller program beside the model program (nodsp) and the simulated
// panel on a pseudo-terminal, each run on its own flash root, free ports and
// shared-memory prefix.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontpanel/FrontPanelIds.h"
#include "sim/panel/SimulatedPanel.h"

namespace {

int freeUnitPort()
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

class UnitEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/controller-unit-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        ASSERT_EQ(0, std::system(("cp -r '" PELKO_MODEL_USR_FOLDER "' '" + root + "/usr'").c_str()));
        // The tuning folders and their factory copies, laid by the test.
        for (const char* sub : {"pelkoftp/SpeakerTunings", "pelkoftp/AmplifierData", "usr/factorytunings",
                                "usr/factoryAmpData"}) {
            std::filesystem::create_directories(root + "/" + sub);
        }
        prefix = "unit" + std::to_string(::getpid()) + "_";
        consolePort = freeUnitPort();
        do {
            dspcmdPort = freeUnitPort();
        } while (dspcmdPort == consolePort);
    }
    void TearDown() override
    {
        for (pid_t pid : {controller, model}) {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored)) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    }

    void commonEnvironment()
    {
        ::setenv("PELKO_FLASH_ROOT", root.c_str(), 1);
        ::setenv("PELKO_CONSOLE_PORT", std::to_string(consolePort).c_str(), 1);
        ::setenv("PELKO_DSPCMD_PORT", std::to_string(dspcmdPort).c_str(), 1);
        ::setenv("PELKO_SHM_PREFIX", prefix.c_str(), 1);
        ::setenv("PELKO_LCD_MIRROR_PORT", "0", 1);
        ::unsetenv("PELKO_SHUTDOWN_COMMAND");
    }

    pid_t start(const std::vector<std::string>& arguments, const std::string& log)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            commonEnvironment();
            ::setenv("PELKO_PANEL_SERIAL", panel.devicePath().c_str(), 1);
            ::setenv("PELKO_MODEL_PID", std::to_string(model).c_str(), 1);
            std::freopen(log.c_str(), "a", stdout);
            std::freopen(log.c_str(), "a", stderr);
            std::vector<char*> argv;
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }
    void startModel() { model = start({PELKO_MODEL_PROGRAM, "nodsp"}, root + "/model.log"); }
    void startController(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), PELKO_CONTROLLER_PROGRAM);
        controller = start(arguments, root + "/controller.log");
    }
    std::string controllerLog() const
    {
        std::ifstream in(root + "/controller.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Bounded wait for a line of the controller (the model's start can take a while).
    bool controllerPrinted(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (controllerLog().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    Platform::SimulatedPanel panel;
    std::string root;
    std::string prefix;
    int consolePort = 0;
    int dspcmdPort = 0;
    pid_t model = 0;
    pid_t controller = 0;
};

TEST_F(UnitEndToEnd, NormalStartConnectsAndShowsTheStartUpPicture)
{
    startModel();
    startController({"127.0.0.1", "0", "JunctraIPC", "19272"});
    ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
    const std::string log = controllerLog();
    const auto mailbox = log.find("Mailbox started");
    const auto server = log.find("Starting Server");
    const auto mainMode = log.find("Enter Main Mode");
    EXPECT_LT(mailbox, server) << log;
    EXPECT_LT(server, mainMode) << log;
    EXPECT_EQ(std::string::npos, log.find("Enter LockOut Mode")) << log;
    // The six output-mute LEDs of the start-up picture.
    std::array<uint8_t, 12> expected{};
    expected[9] = 0xFC;
    EXPECT_EQ(expected, panel.ledImage());
    // The model program runs on.
    EXPECT_EQ(0, ::kill(model, 0));
}

TEST_F(UnitEndToEnd, OneArgumentGivesTheUsageLines)
{
    startController({"only"});
    int status = 0;
    ASSERT_EQ(controller, ::waitpid(controller, &status, 0));
    controller = 0;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_NE(std::string::npos,
              controllerLog().find("Useage: Pelko_Controller ViewHost ViewPort ModelHost ModelPort\nType exit to exit\n"))
        << controllerLog();
}

TEST_F(UnitEndToEnd, SelectAndBackEndTheModelAndEnterFactoryTest)
{
    startModel();
    panel.holdAtPowerUp(KEY_SELECT);
    panel.holdAtPowerUp(KEY_BACK);
    startController();
    int status = 0;
    ASSERT_EQ(model, ::waitpid(model, &status, 0)) << controllerLog();
    model = 0;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    ASSERT_TRUE(controllerPrinted("Starting Server")) << controllerLog();
    // Give the start-up a moment to reach its final mode; it must not be main.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(std::string::npos, controllerLog().find("Enter Main Mode")) << controllerLog();
}

TEST_F(UnitEndToEnd, ModelPortZeroRunsWithoutTheModel)
{
    // No model program at all: the start-up must not wait for one.
    startController({"127.0.0.1", "0", "JunctraIPC", "0"});
    ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
    EXPECT_NE(std::string::npos, controllerLog().find("Opening Model Client on JunctraIPC:0")) << controllerLog();
}

TEST_F(UnitEndToEnd, AControllerStartedBeforeTheModelWaitsAndThenConnects)
{
    startController({"127.0.0.1", "0", "JunctraIPC", "19272"});
    ASSERT_TRUE(controllerPrinted("Starting Server")) << controllerLog();
    // Still waiting for the model's console: no final mode yet.
    EXPECT_EQ(std::string::npos, controllerLog().find("Enter Main Mode")) << controllerLog();
    startModel();
    EXPECT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
}

TEST_F(UnitEndToEnd, ABadPortIsRefusedWithTheUsageLines)
{
    startController({"127.0.0.1", "12ab", "JunctraIPC", "19272"});
    int status = 0;
    ASSERT_EQ(controller, ::waitpid(controller, &status, 0));
    controller = 0;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_NE(std::string::npos, controllerLog().find("Useage: Pelko_Controller")) << controllerLog();
}

} // namespace
