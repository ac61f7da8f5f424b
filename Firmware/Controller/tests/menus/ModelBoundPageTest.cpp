// A parameter page over a record bound to a model state variable, against
// the real model program (nodsp) on its own flash root, free ports and
// shared-memory prefix: an encoder step reaches the model, whose own console
// then answers the new value, and the page shows the model's text.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "fonts/Fonts.h"
#include "mailbox/ModelMailBox.h"
#include "menus/framework/CMenuParam.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericParameterEditor.h"
#include "menus/framework/SVMenuParam.h"
#include "modes/StateMutex.h"
#include "net/JunctraConsoleDevice.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelProgramRig.h"

using ControllerTest::eventually;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;

namespace {

// Checks one mute value from both ends: a TCP console line sets and reads it in the model, while a
// mailbox-fed record shows it on a parameter page inside a TestHost. The console puts the model at
// 1, the page steps it to 0, and the test then waits for the console, the record and the drawn
// frame to agree. The state mutex guards the record and the page, and is let go during each wait
// so that reports can arrive. TearDown withdraws the mailbox even when a fatal assertion ends the
// test early.
const std::string kModelMutePath = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";

// The model's text console as a technician at a terminal uses it.
class ModelConsoleLine {
public:
    // Tries a fresh socket about every 100 ms for up to 60 seconds, since the port may not be
    // listening yet. Running out of time is not reported here: the caller must check connected().
    explicit ModelConsoleLine(int port)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                break;
            ::close(fd);
            // After the last failed try this leaves connected() false and keeps the destructor
            // from closing the same descriptor twice.
            fd = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Bounds each recv to 30 seconds, so a silent model fails the test instead of hanging it.
        timeval wait{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~ModelConsoleLine()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    ModelConsoleLine(const ModelConsoleLine&) = delete;
    ModelConsoleLine& operator=(const ModelConsoleLine&) = delete;

    bool connected() const { return fd >= 0; }
    // Reads byte by byte so nothing past the newline is consumed and the next call starts on the
    // next line. On a time-out, a closed connection or an error it returns what came so far,
    // perhaps nothing.
    std::string line()
    {
        std::string got;
        char c = 0;
        while (::recv(fd, &c, 1, 0) == 1) {
            got += c;
            if (c == '\n')
                break;
        }
        return got;
    }
    // Takes exactly one line as the answer. A line left unread would be taken for the answer to
    // the next command, and every later answer would be one behind.
    std::string ask(const std::string& command)
    {
        const std::string text = command + "\r\n";
        ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        return line();
    }

private:
    int fd = -1;
};

class ModelBoundPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.useInThisProcess();
        LcdSingletonRig::Get();
    }
    void TearDown() override
    {
        // The mailbox is still null when the test stopped before making it. The driver is
        // withdrawn before the fixture drops its own reference.
        if (mailbox) {
            publishModelDriver(nullptr);
            mailbox.reset();
        }
    }

    ControllerTest::ModelProgramRig model{"menus"};
    std::shared_ptr<ModelMailBox> mailbox;
};

class ModelMuteType : public SVMenuParam<CMenuParam<int>, int> {
public:
    using SVMenuParam::SVMenuParam;
};

TEST_F(ModelBoundPage, AnEncoderStepChangesTheModelAndThePageShowsTheModelsText)
{
    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ModelConsoleLine console(model.consolePort());
    ASSERT_TRUE(console.connected());
    // Left unread, it would come back as the answer to the connect command.
    console.line(); // the greeting
    ASSERT_EQ("connect logged in as admin\n", console.ask("connect admin \"\""));
    // Starts from 1, so a step down has somewhere to go.
    console.ask("set \"" + kModelMutePath + "\" 1");
    // Proves the 1 is in the model before the mailbox starts, so the 1 awaited later through the
    // record is the model's own.
    ASSERT_EQ("get \"" + kModelMutePath + "\" \"1\"\n", console.ask("get \"" + kModelMutePath + "\""));

    // The controller's side: the model mailbox on the shared-memory channel.
    mailbox = std::make_shared<ModelMailBox>(Junctra::JunctraConsoleDevice::IPC_HOST,
                                             static_cast<uint32_t>(Platform::consolePort()));
    publishModelDriver(mailbox);
    mailbox->startup();

    CSVParam<int> svModelMute;
    ModelMuteType modelMute(svModelMute);
    modelMute.label = "LOW LEFT";
    modelMute.min = 0;
    modelMute.max = 1;
    MenuTest::TestHost host;
    std::unique_lock<std::recursive_mutex> guard(getStateMutex());
    svModelMute.create("Preset", "OutputGains", "LowLeftOutputMute", false, [](int) { return true; },
                       Junctra::SV_ASPECT_UNITS);
    host.initialize(std::bind(EditorNew2<GenericParameterEditor<ModelMuteType>, ModelMuteType*>,
                              std::placeholders::_1, &modelMute));
    host.OnEntry();
    // The mutex is recursive, so the polling below would get in even with the guard held, but
    // other threads would be shut out for the whole wait.
    guard.unlock();
    ASSERT_TRUE(eventually(
        [&] {
            std::lock_guard<std::recursive_mutex> g(getStateMutex());
            return modelMute.GetValue() == 1;
        },
        std::chrono::seconds(30)));

    guard.lock();
    // From 1 a step of -1 lands on 0, the minimum set above.
    EXPECT_EQ(1, host.OnMainEncoder(-1, 0));
    guard.unlock();
    EXPECT_TRUE(eventually([&] {
        return console.ask("get \"" + kModelMutePath + "\"") == "get \"" + kModelMutePath + "\" \"0\"\n";
    })) << "the model took the step";
    // Lives outside the lambda because the last text read serves both the failure message and the
    // comparison with the page.
    std::string modelText;
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> g(getStateMutex());
        modelText = svModelMute.GetValue(Junctra::SV_ASPECT_TEXT, false).toString();
        return modelMute.GetValue() == 0 && modelText == "0";
    })) << "the model's echo reached the record: " << modelText;
    guard.lock();
    host.OnDraw();
    // The cast holds because host.initialize pushed just this one editor type; with another page
    // on top it would be undefined.
    auto& page = static_cast<GenericParameterEditor<ModelMuteType>&>(*host.stack.Top());
    page.Window().InvalidateAndFlush();
    const std::string shown = modelMute.Display();
    guard.unlock();
    EXPECT_EQ(CSVParamBase<int>::Uppercase(modelText), shown);
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    EXPECT_TRUE(reader.Find("LOW LEFT", Font7x13Font).has_value());
    EXPECT_TRUE(reader.Find(shown, Font7x13Font).has_value()) << "the model's text as the page shows it";
    // The page goes first, as it was built with the address of modelMute, which in turn is bound
    // to svModelMute.
    guard.lock();
    host.stack.Clear();
    svModelMute.registration.destroy();
    guard.unlock();
}

} // namespace
