// Factory tools started without a shell from the tools folder, with a bounded
// wait and a system()-style result, and the free-memory amount the memory
// test reads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "process/ToolCommand.h"
#include "settings/HostSettings.h"
#include "system/FreeMemory.h"

namespace {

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
        Platform::resetHostSettings();
        std::filesystem::remove_all(m_root);
    }
    void tool(const std::string& path, const std::string& body)
    {
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0700);
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_root;
};

TEST_F(ToolCommandTest, TheToolGetsItsArgumentsUnchangedAndItsExitCodeComesBackInTheSecondByte)
{
    tool(m_root + "/tools/Plantcheck", "printf '%s|' \"$0\" \"$@\" > \"" + m_root + "/args\"\nexit 3");
    const int status = Platform::runToolCommand("Plantcheck", {"Unity", "a b;$HOME"});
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
    EXPECT_FALSE(std::filesystem::exists(m_root + "/ran"));
}

TEST_F(ToolCommandTest, AToolThatDoesNotEndIsStoppedAfterTheTimeOut)
{
    tool(m_root + "/tools/Hang", "exec sleep 600");
    Platform::setToolTimeoutMs(100);
    const int status = Platform::runToolCommand("Hang", {});
    ASSERT_NE(-1, status);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(0, (status >> 8) & 0xFF) << "a stopped tool reports no exit code";
}

TEST_F(ToolCommandTest, TheDefaultToolsFolderIsTheBootFolderOfTheFlashRoot)
{
    Platform::resetHostSettings();
    Platform::setFlashRoot(m_root);
    std::filesystem::create_directories(m_root + "/boot");
    tool(m_root + "/boot/Dspramcheck", "exit 1");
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
        Platform::resetHostSettings();
        if (c.text != nullptr)
            Platform::setRamTestFreeBytesText(c.text);
        unsigned long long bytes = 7;
        EXPECT_EQ(c.read, Platform::freeMemoryBytes(bytes));
        EXPECT_EQ(c.read ? c.bytes : 7ull, bytes);
    }
    Platform::resetHostSettings();
}

} // namespace
