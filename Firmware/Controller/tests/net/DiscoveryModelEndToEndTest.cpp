// The console discovery against the model program's UDP console (nodsp, its
// own flash root, free ports and shared-memory prefix): the model is reported
// once while it answers and gone once it has stopped.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/ControllerManager.h"
#include "net/JunctraConsoleDiscovery.h"
#include "settings/HostSettings.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/FakeModelConsole.h"

using namespace Junctra;

namespace {

class DiscoveryEventManager : public ControllerManager {
public:
    DiscoveryEventManager() : ControllerManager(nullptr) {}
    void deviceDiscoved(const NetPath& path, const DiscoveredDeviceInfo& info) override
    {
        {
            std::lock_guard<std::mutex> guard(eventMutex);
            found.push_back(path.getPath(NetPath::NP_CONSOLE, true) + " [" + info.className + "|" +
                            info.instanceName + "|" + info.softwareVersion + "]");
        }
        ControllerManager::deviceDiscoved(path, info);
    }
    void deviceHasGone(const NetPath& path) override
    {
        {
            std::lock_guard<std::mutex> guard(eventMutex);
            gone.push_back(path.getPath(NetPath::NP_CONSOLE, true));
        }
        ControllerManager::deviceHasGone(path);
    }
    std::vector<std::string> foundList()
    {
        std::lock_guard<std::mutex> guard(eventMutex);
        return found;
    }
    std::vector<std::string> goneList()
    {
        std::lock_guard<std::mutex> guard(eventMutex);
        return gone;
    }

private:
    std::mutex eventMutex;
    std::vector<std::string> found;
    std::vector<std::string> gone;
};

class DiscoveryModelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/controller-discovery-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        std::filesystem::copy(PELKO_MODEL_USR_FOLDER, root + "/usr", std::filesystem::copy_options::recursive);
        port = NetTest::freeTcpPort();
        do
            dspcmdPort = NetTest::freeTcpPort();
        while (dspcmdPort == port);
        prefix = "disc" + std::to_string(::getpid()) + "_";
        Platform::setConsolePort(port);
    }
    void TearDown() override
    {
        stopModel();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                std::filesystem::remove(entry.path(), ignored);
        Platform::resetHostSettings();
    }
    void startModel()
    {
        program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            ::setenv("PELKO_FLASH_ROOT", root.c_str(), 1);
            ::setenv("PELKO_CONSOLE_PORT", std::to_string(port).c_str(), 1);
            ::setenv("PELKO_DSPCMD_PORT", std::to_string(dspcmdPort).c_str(), 1);
            ::setenv("PELKO_SHM_PREFIX", prefix.c_str(), 1);
            ::setenv("PELKO_LCD_MIRROR_PORT", "0", 1);
            ::unsetenv("PELKO_SHUTDOWN_COMMAND");
            const std::string log = root + "/program.log";
            if (!freopen(log.c_str(), "a", stdout) || !freopen(log.c_str(), "a", stderr))
                ::_exit(126);
            ::execl(PELKO_MODEL_PROGRAM, PELKO_MODEL_PROGRAM, "nodsp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    void stopModel()
    {
        if (program > 0) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
            program = 0;
        }
    }

    std::string root;
    std::string prefix;
    unsigned short port = 0;
    unsigned short dspcmdPort = 0;
    pid_t program = 0;
    DiscoveryEventManager manager;
};

} // namespace

TEST_F(DiscoveryModelEndToEnd, TheModelIsReportedOnceAndGoneAfterItStops)
{
    // The model answers after a random delay below 1 s: a period of 1 s keeps
    // every gap between answers under three periods.
    JunctraConsoleDiscovery::Timings timings;
    timings.firstQuery = std::chrono::milliseconds(10);
    timings.period = std::chrono::milliseconds(1000);
    auto* discovery = new JunctraConsoleDiscovery(manager, timings);
    {
        std::lock_guard<std::recursive_mutex> guard(discovery->getMutex());
        discovery->getEndPoints().push_back(boost::asio::ip::address_v4::loopback());
    }
    manager.addDiscovery(discovery);
    startModel();
    manager.start("");
    ASSERT_TRUE(ControllerTest::eventually([&] { return !manager.foundList().empty(); }, std::chrono::seconds(60)))
        << "no answer from the model's UDP console";
    // Several more answers come; each only renews the record.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    // Without a login the console answers each get with an error line.
    EXPECT_EQ(std::vector<std::string>{"\\\\127.0.0.1 [||]"}, manager.foundList());
    EXPECT_TRUE(manager.goneList().empty());

    stopModel();
    ASSERT_TRUE(ControllerTest::eventually(
        [&] {
            manager.process();
            return !manager.goneList().empty();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(std::vector<std::string>{"\\\\127.0.0.1"}, manager.goneList());
    manager.stop();
    EXPECT_EQ(1u, manager.goneList().size()) << "nothing known is left to report gone";
}
