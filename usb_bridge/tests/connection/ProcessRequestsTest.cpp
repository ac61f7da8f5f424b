#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "flash/UnitPath.h"
#include "tests/support/ConnectionRig.h"
#include "threads/BoardDelay.h"
#include "threads/ThreadStart.h"

#include <sys/wait.h>

namespace {

using ProcessRequestsTest = ConnectionRig;

std::vector<unsigned char> launch(int32_t id, const std::string& program, const std::vector<std::string>& arguments)
{
    VitrelFrameBuilder builder(23);
    builder.s32(id).string(program).s32(static_cast<int64_t>(arguments.size()));
    for (const std::string& argument : arguments) {
        builder.string(argument);
    }
    return builder.s8(1).frame();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The launch response's pid, and the terminated notification's pid and status.
int64_t launchedPid(const VitrelFrame& frame, int32_t id)
{
    EXPECT_EQ(24, frame.type);
    VitrelPayloadReader reader(frame.payload);
    EXPECT_EQ(id, reader.s32());
    const int64_t pid = reader.s64();
    EXPECT_TRUE(reader.atEnd());
    return pid;
}

void expectTerminated(const VitrelFrame& frame, int64_t pid, int status)
{
    EXPECT_EQ(0x8000, frame.type);
    VitrelPayloadReader reader(frame.payload);
    EXPECT_EQ(pid, reader.s64());
    EXPECT_EQ(status, reader.s32());
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(ProcessRequestsTest, AProgramInTheFlashRootRunsWithItsArgumentsAndItsEndIsReported)
{
    const std::string out = flashRoot + "/args.txt";
    makeFile("bin/tool", "#!/bin/sh\necho \"$0|$#|$1|$2\" > " + out + "\nexit 3\n", 0755);
    feed(launch(5, "/mnt/nandfs/bin/tool", {"one two", ""}));
    const int64_t pid = launchedPid(written(0), 5);
    EXPECT_GT(pid, 0);
    expectTerminated(written(1), pid, 3);
    EXPECT_EQ(std::string(flashRoot) + "/bin/tool|2|one two|\n", readFile(out)); // the shell's $0 is the script it runs

    makeFile("bin/bare", "#!/bin/sh\necho \"$#\" > " + out + "\n", 0755);
    feed(launch(6, "/mnt/nandfs/bin/bare", {}));
    const int64_t second = launchedPid(written(2), 6);
    expectTerminated(written(3), second, 0);
    EXPECT_EQ("0\n", readFile(out));
}

TEST_F(ProcessRequestsTest, ALaunchThatCannotStartGetsTheSystemsText)
{
    makeFile("bin/plain", "not a program", 0644);
    // A program that would leave a mark: a launch refused never starts it.
    const std::string mark = flashRoot + "/ran.txt";
    makeFile("bin/tool", "#!/bin/sh\necho ran > " + mark + "\n", 0755);
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        const char* text;
    };
    const Case cases[] = {
        {"/bin/sh", {}, "No such file or directory"}, // the host's shell is not the unit's
        {"/mnt/nandfs/missing", {}, "No such file or directory"},
        {"/mnt/nandfs/bin/plain", {}, "Permission denied"},
        {"bin/sh", {}, Platform::kUnitPathRefusedText},
        {"", {}, Platform::kUnitPathRefusedText},
        // A NUL byte would cut the path or the argument the program gets.
        {std::string("/mnt/nandfs/bin/tool\0x", 22), {}, Platform::kUnitPathRefusedText},
        {"/mnt/nandfs/bin/tool", {"one", std::string("two\0three", 9)}, "Invalid argument"},
    };
    std::size_t index = 0;
    for (const Case& c : cases) {
        feed(launch(9, c.program, c.arguments));
        expectFailure(index++, 9, c.text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(index, writtenCount()); // no launch response, no notification
    EXPECT_FALSE(std::ifstream(mark).good());
}

TEST_F(ProcessRequestsTest, ASignalEndsWithStatusZeroAndAStopIsReportedThenReaped)
{
    makeFile("bin/killed", "#!/bin/sh\nkill -9 $$\n", 0755);
    feed(launch(1, "/mnt/nandfs/bin/killed", {}));
    const int64_t killed = launchedPid(written(0), 1);
    expectTerminated(written(1), killed, 0);

    makeFile("bin/stopped", "#!/bin/sh\nkill -STOP $$\nexit 4\n", 0755);
    feed(launch(2, "/mnt/nandfs/bin/stopped", {}));
    const int64_t stopped = launchedPid(written(2), 2);
    expectTerminated(written(3), stopped, SIGSTOP);
    ::kill(static_cast<pid_t>(stopped), SIGCONT);
    const std::string proc = "/proc/" + std::to_string(stopped);
    EXPECT_TRUE(eventually([&] { return ::access(proc.c_str(), F_OK) != 0; })) << "left as a zombie";
    EXPECT_EQ(4u, writtenCount()); // the stop is the one report
}

TEST_F(ProcessRequestsTest, DisconnectIsAnsweredThenTheShutdownProgramRunsAfterThreePauses)
{
    const std::string marker = flashRoot + "/shutdown-ran";
    makeFile("boot/shutdown", "#!/bin/sh\necho \"$0\" > " + marker + "\n", 0755);
    std::mutex lock;
    std::vector<long long> pauses;
    Platform::setBoardDelayHook([&](std::chrono::microseconds pause) {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(driver.frames().size() == 1) << "the answer goes out before the countdown";
        pauses.push_back(pause.count());
    });
    const std::string output = capturedOutput([&] {
        feed(VitrelFrameBuilder(25).s32(31).frame());
        ASSERT_TRUE(eventually([&] { return ::access(marker.c_str(), F_OK) == 0; }));
        connection.reset(); // waits for the countdown thread
    });
    EXPECT_EQ("\nshutting down in 3 2 1 \nshutdown\n", output);
    EXPECT_EQ((std::vector<long long>{500000, 500000, 500000}), pauses);
    const VitrelFrame answer = parseFrame(driver.frames().at(0));
    EXPECT_EQ(2, answer.type);
    EXPECT_EQ((std::vector<unsigned char>{31, 0, 0, 0}), answer.payload);
}

TEST_F(ProcessRequestsTest, WithoutAShutdownProgramTheCountdownEndsQuietly)
{
    Platform::setBoardDelayHook([](std::chrono::microseconds) {});
    const std::string output = capturedOutput([&] {
        feed(VitrelFrameBuilder(25).s32(1).frame());
        written(0);
        connection.reset();
    });
    EXPECT_EQ("\nshutting down in 3 2 1 \nshutdown\n", output);
}

TEST_F(ProcessRequestsTest, HelperThreadsThatCannotStartAreReported)
{
    makeFile("bin/quick", "#!/bin/sh\nexit 0\n", 0755);
    // A handler answers before it starts its helper: the answer to a later
    // frame shows the handler, its report included, is done.
    const auto nextAnswered = [&](std::size_t index) {
        feed(VitrelFrameBuilder(1).s32(3).frame());
        written(index);
    };
    std::string output = capturedOutput([&] {
        Platform::failNextThreadStarts(1);
        feed(launch(1, "/mnt/nandfs/bin/quick", {}));
        written(0);
        nextAnswered(1);
    });
    const int64_t pid = launchedPid(written(0), 1);
    EXPECT_EQ("error starting ProcessMonitorThread for pid " + std::to_string(pid) + "\n", output);
    int status = 0;
    EXPECT_EQ(pid, ::waitpid(static_cast<pid_t>(pid), &status, 0)); // nobody else waits for it

    output = capturedOutput([&] {
        Platform::failNextThreadStarts(1);
        feed(VitrelFrameBuilder(25).s32(2).frame());
        written(2);
        nextAnswered(3);
    });
    EXPECT_EQ("error starting ShutdownThread\n", output);
    EXPECT_EQ(2, written(2).type);
    EXPECT_EQ(4u, writtenCount());
}

} // namespace
