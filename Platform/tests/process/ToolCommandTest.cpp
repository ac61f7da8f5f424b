// Factory tools started without a shell from the tools folder, with a bounded
// wait and a system()-style result, what keeps one from starting, the
// signal mask the started programs get, and the free-memory amount the
// memory test reads.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "process/ToolCommand.h"
#include "settings/HostSettings.h"
#include "system/FreeMemory.h"
#include "system/SystemShutdown.h"

namespace {

// Each test gets a fresh root folder with an empty tools folder in it, which the host settings
// point to. The root itself takes what the scripts write, apart from the tools.
class ToolCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tool-command-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_root = folder;
        std::filesystem::create_directories(m_root + "/tools");
        Platform::setToolsFolder(m_root + "/tools");
    }
    void TearDown() override
    {
        // The settings outlive a single test, so a tools folder left set would point the next one
        // at a deleted path.
        Platform::resetHostSettings();
        std::filesystem::remove_all(m_root);
    }
    // Takes a full path, so a script can also be put outside the tools folder. The stream is a
    // temporary and closes at the end of its statement; a script still open for writing could fail
    // to start.
    void tool(const std::string& path, const std::string& body)
    {
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0700);
    }
    // A file that is not there reads as an empty text, so a tool that never ran shows up as a
    // failed comparison.
    std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_root;
};

TEST_F(ToolCommandTest, TheToolGetsItsArgumentsUnchangedAndItsExitCodeComesBackInTheSecondByte)
{
    // The script records its own path and each argument with a | after it, then ends with 3. The
    // space, the semicolon and $HOME would come out changed if a shell had parsed them.
    tool(m_root + "/tools/Plantcheck", "printf '%s|' \"$0\" \"$@\" > \"" + m_root + "/args\"\nexit 3");
    const int status = Platform::runToolCommand("Plantcheck", {"Unity", "a b;$HOME"});
    // The result is laid out as a wait status: exit code 3 gives 3 << 8, which is 768.
    EXPECT_EQ(3 << 8, status);
    EXPECT_EQ(m_root + "/tools/Plantcheck|Unity|a b;$HOME|", read(m_root + "/args"));
}

TEST_F(ToolCommandTest, WhatCannotBeStartedGivesMinusOne)
{
    // A script one folder up, reachable only through a path in the name.
    tool(m_root + "/Outside", "touch \"" + m_root + "/ran\"");
    tool(m_root + "/tools/NotExecutable", "exit 0");
    ::chmod((m_root + "/tools/NotExecutable").c_str(), 0600);
    struct Case {
        const char* name;
        const char* program;
    };
    const Case cases[] = {
        {"no such tool", "Dspramcheck"},
        {"not executable", "NotExecutable"},
        {"a path out of the folder", "../Outside"},
        {"the folder itself", "."},
        {"an empty name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(-1, Platform::runToolCommand(c.program, {}));
    }
    // The script outside would have left this file, so its absence shows that it did not run,
    // whatever was returned.
    EXPECT_FALSE(std::filesystem::exists(m_root + "/ran"));
}

TEST_F(ToolCommandTest, WhatKeepsAToolFromStartingNamesThePathLookedAt)
{
    const std::string tools = m_root + "/tools";
    tool(tools + "/NotExecutable", "exit 0");
    ::chmod((tools + "/NotExecutable").c_str(), 0600);
    std::filesystem::create_directories(tools + "/AFolder");
    // This one exists, is a regular file and gets its execute bit, so only the start itself can
    // fail, on the missing interpreter.
    std::ofstream(tools + "/NoInterpreter") << "#!/nonexistent/interpreter\n";
    ::chmod((tools + "/NoInterpreter").c_str(), 0700);
    struct Case {
        const char* program;
        std::string problem;
    };
    const Case cases[] = {
        {"Dspramcheck", tools + "/Dspramcheck is not there"},
        {"NotExecutable", tools + "/NotExecutable is not executable"},
        {"AFolder", tools + "/AFolder is not a file"},
        {"NoInterpreter", tools + "/NoInterpreter cannot be started"},
        {"../Outside", "\"../Outside\" is not a program name of the tools folder " + tools},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(-1, Platform::runToolCommand(c.program, {}));
        // The name is refused before any path is formed from it, so that message quotes the name
        // as given; the others give the full path.
        EXPECT_EQ(c.problem, Platform::toolStartProblem(c.program));
    }
}

// The stop signals are blocked in every thread of the model and the
// controller: a program they start must not inherit that, or SIGTERM and
// Ctrl-C would not end it.
TEST_F(ToolCommandTest, AToolAndTheShutdownCommandStartWithNoSignalBlocked)
{
    const std::string mask = m_root + "/mask";
    // exec: the mask the tool was started with, not the shell's while it waits.
    tool(m_root + "/tools/ShowMask", "exec grep SigBlk /proc/self/status > \"" + mask + "\"");
    struct Starter {
        const char* name;
        std::function<void()> run;
    };
    // Both starters run the same script, so one expected text serves for both.
    const Starter starters[] = {
        {"a factory tool", [] { Platform::runToolCommand("ShowMask", {}); }},
        {"the shutdown command", [&] {
             ::setenv("PELKO_SHUTDOWN_COMMAND", (m_root + "/tools/ShowMask").c_str(), 1);
             Platform::runSystemShutdownCommand();
             ::unsetenv("PELKO_SHUTDOWN_COMMAND");
         }},
    };
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigset_t before;
    // A started program inherits the mask of the thread that starts it, so the signals are blocked
    // here first; otherwise the mask would be empty anyway and the test would prove nothing.
    ASSERT_EQ(0, ::pthread_sigmask(SIG_BLOCK, &stops, &before));
    for (const Starter& starter : starters) {
        SCOPED_TRACE(starter.name);
        // Without this the second starter could pass on the file the first one left.
        std::filesystem::remove(mask);
        starter.run();
        // The mask is printed in hexadecimal with signal n at bit n - 1: an inherited block of
        // SIGINT (2) and SIGTERM (15) would read 0000000000004002.
        EXPECT_EQ("SigBlk:\t0000000000000000\n", read(mask));
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

TEST_F(ToolCommandTest, AToolThatDoesNotEndIsStoppedAfterTheTimeOut)
{
    // exec puts the sleep in the shell's place, so stopping the tool leaves no child behind.
    tool(m_root + "/tools/Hang", "exec sleep 600");
    Platform::setToolTimeoutMs(100);
    const int status = Platform::runToolCommand("Hang", {});
    // Checked first because -1 is no wait status and its bits must not be decoded as one.
    ASSERT_NE(-1, status);
    EXPECT_TRUE(WIFSIGNALED(status));
    // A status of a process ended by a signal holds the signal number in its low bits, so the
    // second byte stays 0.
    EXPECT_EQ(0, (status >> 8) & 0xFF) << "a stopped tool reports no exit code";
}

TEST_F(ToolCommandTest, TheDefaultToolsFolderIsTheBootFolderOfTheFlashRoot)
{
    // Drops the tools folder set by SetUp; with it still set, the flash root would not decide
    // where the tool is looked for.
    Platform::resetHostSettings();
    Platform::setFlashRoot(m_root);
    std::filesystem::create_directories(m_root + "/boot");
    tool(m_root + "/boot/Dspramcheck", "exit 1");
    // Exit code 1 comes back as 256, which cannot be confused with the -1 of a tool that was not
    // found.
    EXPECT_EQ(1 << 8, Platform::runToolCommand("Dspramcheck", {}));
}

TEST(FreeMemoryTest, TheAmountIsTheHostSettingAndAnUnreadableOneFails)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: the setting's default
        bool read;
        unsigned long long bytes;
    };
    const Case cases[] = {
        {"default 9 MiB", nullptr, true, 9ull * 1024 * 1024},
        {"a number", "2097152", true, 2097152},
        {"zero", "0", true, 0},
        {"empty", "", false, 0},
        {"words", "lots", false, 0},
        {"trailing text", "12k", false, 0},
        {"negative", "-5", false, 0},
        {"too large", "99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the defaults, so a text set by an earlier case cannot reach a
        // later one.
        Platform::resetHostSettings();
        if (c.text != nullptr)
            Platform::setRamTestFreeBytesText(c.text);
        // A marker no case expects as its amount: a failed read must leave it alone, while "0"
        // must replace it with 0.
        unsigned long long bytes = 7;
        EXPECT_EQ(c.read, Platform::freeMemoryBytes(bytes));
        EXPECT_EQ(c.read ? c.bytes : 7ull, bytes);
    }
    Platform::resetHostSettings();
}

} // namespace
