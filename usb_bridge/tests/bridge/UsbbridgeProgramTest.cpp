#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "tests/bridge/UsbbridgeProgram.h"
#include "tests/support/VitrelTestClient.h"

namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class UsbbridgeProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vitrel-program-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        folder = pattern;
        flashRoot = folder + "/flash";
        socketPath = folder + "/usb.sock";
        std::filesystem::create_directories(flashRoot + "/bin");
        std::filesystem::create_directories(flashRoot + "/boot");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void script(const std::string& relative, const std::string& text)
    {
        const std::string path = flashRoot + "/" + relative;
        std::ofstream(path) << text;
        ::chmod(path.c_str(), 0755);
    }
    VitrelFrame ask(VitrelTestClient& client, const std::vector<unsigned char>& frame)
    {
        VitrelFrame answer;
        EXPECT_TRUE(client.sendFrame(frame));
        EXPECT_TRUE(client.readAnswer(answer));
        return answer;
    }
    static void expectFailure(const VitrelFrame& frame, int32_t id, const std::string& text)
    {
        EXPECT_EQ(3, frame.type);
        VitrelPayloadReader reader(frame.payload);
        EXPECT_EQ(id, reader.s32());
        EXPECT_EQ(text, reader.string());
    }
    std::string folder;
    std::string flashRoot;
    std::string socketPath;
};

TEST_F(UsbbridgeProgramTest, AHostAttachesReadsLaunchesShutsDownAndLeaves)
{
    const std::string marker = flashRoot + "/shutdown-ran";
    script("boot/shutdown", "#!/bin/sh\ntouch " + marker + "\n");
    script("bin/three", "#!/bin/sh\nexit 3\n");
    UsbbridgeProgram program(flashRoot, socketPath);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForOutput("-- USB Device CDC Serial Project --\n-- Compiled: ")) << program.output();
    ASSERT_TRUE(program.waitForOutput(" --\n\n")) << program.output();
    EXPECT_EQ(std::string::npos, program.output().find("USB Inserted"));

    VitrelTestClient client;
    ASSERT_TRUE(client.attach(socketPath));
    ASSERT_TRUE(program.waitForOutput("USB Inserted\n")) << program.output();

    const VitrelFrame who = ask(client, VitrelFrameBuilder(0).s32(1).frame());
    EXPECT_EQ(1, who.type);

    const VitrelFrame all = ask(client, VitrelFrameBuilder(19).s32(2).s8(0).frame());
    ASSERT_EQ(20, all.type);
    VitrelPayloadReader reader(all.payload);
    EXPECT_EQ(2, reader.s32());
    EXPECT_EQ(10, reader.s16());
    for (int i = 0; i < 10; ++i) {
        reader.s16();
        reader.s32();
    }
    EXPECT_EQ(5, reader.s16());
    for (int i = 0; i < 5; ++i) {
        reader.s16();
        reader.string();
    }
    EXPECT_TRUE(reader.ok() && reader.atEnd());

    expectFailure(ask(client, VitrelFrameBuilder(26).s32(3).s8(0).s16(0x8019).frame()), 3, "invalid property id");
    expectFailure(ask(client, VitrelFrameBuilder(21).s32(4).s8(0).s16(1).s32(7).frame()), 4, "unable to set property");
    expectFailure(ask(client, VitrelFrameBuilder(6).s32(5).frame()), 5, "An unknown request was received.");
    ASSERT_TRUE(client.sendFrame(VitrelFrameBuilder(22).s32(6).s16(1).s64(2).frame()));
    EXPECT_EQ(7, VitrelPayloadReader(ask(client, VitrelFrameBuilder(0).s32(7).frame()).payload).s32());

    const VitrelFrame launched =
        ask(client, VitrelFrameBuilder(23).s32(8).string("/mnt/nandfs/bin/three").s32(0).s8(0).frame());
    ASSERT_EQ(24, launched.type);
    VitrelPayloadReader launch(launched.payload);
    EXPECT_EQ(8, launch.s32());
    const int64_t pid = launch.s64();
    VitrelFrame ended;
    ASSERT_TRUE(client.readAnswer(ended));
    EXPECT_EQ(0x8000, ended.type);
    VitrelPayloadReader end(ended.payload);
    EXPECT_EQ(pid, end.s64());
    EXPECT_EQ(3, end.s32());

    expectFailure(ask(client, VitrelFrameBuilder(23).s32(9).string("/bin/sh").s32(1).string("-c").s8(0).frame()), 9,
                  "No such file or directory");

    const VitrelFrame disconnect = ask(client, VitrelFrameBuilder(25).s32(10).frame());
    EXPECT_EQ(2, disconnect.type);
    EXPECT_NE(0, ::access(marker.c_str(), F_OK)) << "the shutdown program waits for the countdown";
    ASSERT_TRUE(program.waitForOutput("\nshutting down in 3 2 1 \nshutdown\n")) << program.output();
    // The shutdown program, started then, has its own start to make.
    for (int i = 0; i < 6000 && ::access(marker.c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(0, ::access(marker.c_str(), F_OK));

    client.suspend();
    client.detach();
    ASSERT_TRUE(program.waitForOutput("USB Removed\n")) << program.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(1u, occurrences(program.output(), "USB Inserted\n"));
    EXPECT_EQ(1u, occurrences(program.output(), "USB Removed\n"));
}

// The host attaches as soon as the bridge's USB port exists, before or while
// the bridge makes its connection the driver's listener: the link is seen
// all the same, once, and served.
TEST_F(UsbbridgeProgramTest, AHostAttachedWhileTheBridgeStartsIsSeenOnce)
{
    UsbbridgeProgram program(flashRoot, socketPath);
    ASSERT_TRUE(program.started());
    VitrelTestClient client;
    ASSERT_TRUE(client.attach(socketPath, false, 120000));
    ASSERT_TRUE(program.waitForOutput("USB Inserted\n")) << program.output();
    EXPECT_EQ(1, ask(client, VitrelFrameBuilder(0).s32(1).frame()).type);
    client.detach();
    ASSERT_TRUE(program.waitForOutput("USB Removed\n")) << program.output();
    EXPECT_EQ(1u, occurrences(program.output(), "USB Inserted\n"));
    EXPECT_EQ(1u, occurrences(program.output(), "USB Removed\n"));
}

} // namespace
