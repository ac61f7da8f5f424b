// The model mailbox against the model program itself (nodsp) on its own flash
// root, free ports and shared-memory prefix, over the channel: the shipped
// chain arrives as a reconfiguration start and a done with its stereo mixer,
// stereo GEQ and three-way crossover.
#include <gtest/gtest.h>

#include "mailbox/ModelMailBox.h"
#include "net/JunctraConsoleDevice.h"
#include "tests/mailbox/MailboxListeners.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/ModelProgramRig.h"

using ControllerTest::eventually;
using ControllerTest::RecordingModelListener;

namespace {

class ModelMailBoxOnModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.useInThisProcess();
        ASSERT_TRUE(model.start());
    }

    ControllerTest::ModelProgramRig model{"mailbox"};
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
        ASSERT_TRUE(done) << output << model.log();
        EXPECT_EQ(listener.log.all(), (std::vector<std::string>{"start", "start", "done 1 1 4 1", "done 1 1 4 1"}));
        EXPECT_NE(output.find("Config changed : PRESET,"), std::string::npos) << output;
        EXPECT_NE(output.find("Crossover : slots    : 2\nCrossover : bands    : 3\nCrossover : mono sub : 0\n"),
                  std::string::npos)
            << output;
    }
}

} // namespace
