/*
 * Runs the display message with no program set, with a script that records its arguments, and with
 * one that outlasts its time limit. Scripts and their output live in a temporary folder of the
 * test, and the program setting is reset afterwards.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "process/DisplayMessage.h"
#include "settings/HostSettings.h"

namespace {

class DisplayMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/display-message-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
    }
    void TearDown() override
    {
        Platform::resetHostSettings();
        std::filesystem::remove_all(m_folder);
    }

    std::string script(const std::string& body)
    {
        const std::string path = m_folder + "/display.sh";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0700);
        return path;
    }
    std::string read(const std::string& name)
    {
        std::ifstream in(m_folder + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_folder;
};

TEST_F(DisplayMessageTest, WithoutAProgramTheLinesGoToStandardError)
{
    testing::internal::CaptureStderr();
    Platform::showDisplayMessage("Front Panel Update", "Required");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "IFSDisplay: Front Panel Update / Required\n");
}

TEST_F(DisplayMessageTest, TheProgramGetsEachLineAsOneArgumentWithoutAShell)
{
    // printf repeats its format for each argument, so every | marks where one argument ended.
    Platform::setDisplayProgram(script("printf '%s|' \"$@\" > " + m_folder + "/args"));
    Platform::showDisplayMessage("Version 7; rm -rf x", "\"quoted\" $HOME");
    EXPECT_EQ(read("args"), "5|0|Version 7; rm -rf x|\"quoted\" $HOME|");
}

TEST_F(DisplayMessageTest, AProgramThatDoesNotEndIsEndedAfterTheLimit)
{
    // exec keeps the process id, so the number the shell wrote is that of the sleep.
    Platform::setDisplayProgram(script("echo $$ > " + m_folder + "/pid\nexec sleep 600"));
    // The limit must leave the script time to write its id, since stol throws on an empty text.
    Platform::showDisplayMessage("a", "b", std::chrono::milliseconds(1000));
    const pid_t pid = static_cast<pid_t>(std::stol(read("pid")));
    EXPECT_EQ(::kill(pid, 0), -1); // ended and waited for
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
